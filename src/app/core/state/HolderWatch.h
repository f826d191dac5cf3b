#pragma once

#include <QVariant>

#include "core/state/Holder.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// A page showing a holder: while active it watches it, so the holder's
// waiting load starts, and a holder rebuilt meanwhile (another learner)
// loads again without the page reading it anew.
class HolderWatch : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Any notifier: QML's tools do not see the pages' notifier types as
    // holders, so the property takes a value and keeps it when it is one.
    Q_PROPERTY(QVariant holder READ holderValue WRITE setHolderValue NOTIFY holderChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit HolderWatch(QObject *parent = nullptr);
    ~HolderWatch() override;

    Holder *holder() const { return m_holder; }
    void setHolder(Holder *holder);
    QVariant holderValue() const { return QVariant::fromValue<QObject *>(m_holder.data()); }
    void setHolderValue(const QVariant &holder) { setHolder(qobject_cast<Holder *>(holder.value<QObject *>())); }
    bool active() const { return m_active; }
    void setActive(bool active);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void holderChanged();
    void activeChanged();

private:
    void follow();

    QPointer<Holder> m_holder;
    QPointer<Holder> m_watched;
    bool m_active = true;
    bool m_complete = false;
};

} // namespace morvane
