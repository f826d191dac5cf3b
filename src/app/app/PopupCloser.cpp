#include "app/PopupCloser.h"

#include <QVariant>

namespace morvane {

int PopupCloser::closeAll(QObject *window, QObject *except)
{
    if (!window)
        return 0;
    int closed = 0;
    const auto objects = window->findChildren<QObject *>();
    for (QObject *object : objects) {
        if (object == except || !object->metaObject()->inherits(&QObject::staticMetaObject))
            continue;
        bool isPopup = false;
        for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
            if (qstrcmp(meta->className(), "QQuickPopup") == 0) {
                isPopup = true;
                break;
            }
        }
        if (isPopup && object->property("opened").toBool()) {
            QMetaObject::invokeMethod(object, "close");
            ++closed;
        }
    }
    return closed;
}

} // namespace morvane
