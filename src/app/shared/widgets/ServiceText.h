#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// How a name or title from the service is shown: in a direction isolate of
// its own, so that an override inside it cannot reorder the text beside it
// and the name takes the direction of its own first strong character. Only
// for what is displayed; requests, editors and comparisons take the text as
// the service sent it. QML reaches it as `ServiceText`.
class ServiceText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // `text` between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE; an
    // empty text stays empty. Isolates the text opens are closed inside, and
    // a closing one it never opened is dropped, so nothing pairs with ours.
    Q_INVOKABLE static QString isolated(const QString &text);
};

} // namespace morvane
