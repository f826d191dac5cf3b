#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

// The one way a page tells the learner something in passing: the root
// window's snack-bar host shows every request, above dialogs, one at a time.
class MessageService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Kind { Plain, Error, Success };
    Q_ENUM(Kind)

    static constexpr int defaultDurationMs = 4000;

    static MessageService &instance();
    // QML gets the app's one instance; C++ keeps it.
    static MessageService *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void show(const QString &text, morvane::MessageService::Kind kind = Plain,
                          int durationMs = defaultDurationMs);
    Q_INVOKABLE void showError(const QString &text, int durationMs = defaultDurationMs)
    {
        show(text, Error, durationMs);
    }
    Q_INVOKABLE void showSuccess(const QString &text, int durationMs = defaultDurationMs)
    {
        show(text, Success, durationMs);
    }

signals:
    void requested(const QString &text, morvane::MessageService::Kind kind, int durationMs);

private:
    MessageService() = default;
};

} // namespace morvane
