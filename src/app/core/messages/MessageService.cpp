/*
 * Keeps one message service for the whole app, handed to both C++ and QML, and turns each show
 * call into a requested signal with a positive duration.
 */
#include "core/messages/MessageService.h"

#include <QQmlEngine>

namespace morvane {

MessageService &MessageService::instance()
{
    static MessageService service;
    return service;
}

MessageService *MessageService::create(QQmlEngine *, QJSEngine *)
{
    MessageService &service = instance();
    // CppOwnership stops the QML engine from deleting this function-local static.
    QQmlEngine::setObjectOwnership(&service, QQmlEngine::CppOwnership);
    return &service;
}

void MessageService::show(const QString &text, Kind kind, int durationMs)
{
    // A zero or negative duration falls back to the default, so 0 becomes 4000 ms.
    emit requested(text, kind, durationMs > 0 ? durationMs : defaultDurationMs);
}

} // namespace morvane
