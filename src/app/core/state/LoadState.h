#pragma once

#include "core/state/Holder.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <utility>

namespace morvane {
namespace loadkind {
Q_NAMESPACE
QML_NAMED_ELEMENT(LoadKind)

// Where a load stands; every notifier that loads shows it as `kind`, and QML
// reads it as `LoadKind.Loaded`.
enum Kind { Initial, Loading, Loaded, Error };
Q_ENUM_NS(Kind)

} // namespace loadkind

using LoadKind = loadkind::Kind;

// A value that loads: not asked for yet, on its way, its payload, or an error
// with the text to show. Only a loaded value has a payload.
template<typename T>
class Loadable
{
public:
    using Ptr = std::shared_ptr<const Loadable>;

    // One object each for the payload-less states, so setting one twice
    // notifies once.
    static const Ptr &initial()
    {
        static const Ptr state(new Loadable(LoadKind::Initial));
        return state;
    }
    static const Ptr &loading()
    {
        static const Ptr state(new Loadable(LoadKind::Loading));
        return state;
    }
    static Ptr loaded(T payload)
    {
        Ptr state(new Loadable(LoadKind::Loaded));
        const_cast<Loadable &>(*state).m_payload.emplace(std::move(payload));
        return state;
    }
    static Ptr failed(QString message)
    {
        Ptr state(new Loadable(LoadKind::Error));
        const_cast<Loadable &>(*state).m_message = std::move(message);
        return state;
    }

    LoadKind kind() const { return m_kind; }
    const T *payload() const { return m_payload ? &*m_payload : nullptr; }
    // Empty unless failed.
    const QString &message() const { return m_message; }

private:
    explicit Loadable(LoadKind kind)
        : m_kind(kind)
    {
    }

    LoadKind m_kind;
    std::optional<T> m_payload;
    QString m_message;
};

// The payload of a list whose rows its model holds: loaded says no more.
struct RowsInModel
{
};

// A notifier's loadable state: the only place its kind, payload and message
// live.
template<typename T>
class LoadCell : public StateCell<Loadable<T>>
{
public:
    using Value = Loadable<T>;

    explicit LoadCell(Holder *owner)
        : StateCell<Value>(owner, Value::initial())
    {
    }

    LoadKind kind() const { return this->get().kind(); }
    const T *payload() const { return this->get().payload(); }
    const QString &message() const { return this->get().message(); }

    void setInitial() { this->set(Value::initial()); }
    void setLoading() { this->set(Value::loading()); }
    void setLoaded(T payload) { this->set(Value::loaded(std::move(payload))); }
    void setFailed(QString message) { this->set(Value::failed(std::move(message))); }
};

} // namespace morvane
