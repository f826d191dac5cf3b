/*
 * Finds a window's popups by searching all its descendants with the recursive findChildren. An
 * object counts when its class, or any base class, is QQuickPopup. Only objects whose "opened"
 * property is true are returned, and closeAll and anyOpen both build on that list.
 */
#include "app/PopupCloser.h"

#include <QVariant>

namespace morvane {

QList<QObject *> PopupCloser::openPopups(QObject *window, QObject *except)
{
    QList<QObject *> open;
    if (!window)
        return open;
    const auto objects = window->findChildren<QObject *>();
    for (QObject *object : objects) {
        if (object == except)
            continue;
        // The superclass chain is walked so that types derived from Popup in QML, which have their
        // own class names, are matched too.
        for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
            if (qstrcmp(meta->className(), "QQuickPopup") == 0) {
                if (object->property("opened").toBool())
                    open.append(object);
                break;
            }
        }
    }
    return open;
}

int PopupCloser::closeAll(QObject *window, QObject *except)
{
    const QList<QObject *> open = openPopups(window, except);
    for (QObject *popup : open)
        QMetaObject::invokeMethod(popup, "close");
    // The count is of popups that close was invoked on, taken before any of them closed.
    return int(open.size());
}

bool PopupCloser::anyOpen(QObject *window, QObject *except) const
{
    return !openPopups(window, except).isEmpty();
}

} // namespace morvane
