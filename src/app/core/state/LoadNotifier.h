#pragma once

#include "core/state/Holder.h"
#include "core/state/LoadState.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace morvane {

// A holder that loads: `kind` and `message` for QML, each signalled only when
// its own value changed. Subclasses say where both come from and watch their
// other properties the same way (`notifyOnChange`).
class LoadNotifier : public morvane::Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(morvane::loadkind::Kind kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    using Kind = LoadKind;
    static constexpr Kind Initial = LoadKind::Initial;
    static constexpr Kind Loading = LoadKind::Loading;
    static constexpr Kind Loaded = LoadKind::Loaded;
    static constexpr Kind Error = LoadKind::Error;

    explicit LoadNotifier(QObject *parent = nullptr);

    virtual Kind kind() const = 0;
    // The text a failed load shows; empty otherwise.
    virtual QString message() const { return {}; }

signals:
    void kindChanged();
    void messageChanged();

protected:
    // A failed load is loaded again for the next watcher or reader (through
    // the subclass's startLoad()).
    bool loadFailed() const override { return kind() == LoadKind::Error; }
    bool loadUnderWay() const override { return kind() == LoadKind::Loading; }

    // After every state change, `signal` is emitted if `read()` gives a value
    // other than the last one (at first, a default-made one).
    template<typename Read, typename Owner>
    void notifyOnChange(Read read, void (Owner::*signal)())
    {
        using Value = std::decay_t<std::invoke_result_t<Read>>;
        m_checks.push_back(
            [owner = static_cast<Owner *>(this), read = std::move(read), signal, last = Value{}]() mutable {
                Value now = read();
                if (now == last)
                    return;
                last = std::move(now);
                (owner->*signal)();
            });
    }

    // While one is held, state changes check nothing; letting go of the last
    // one checks once. For a notifier that must signal in an order of its own
    // (its models filled before its kind moves).
    class ChangeHold
    {
    public:
        explicit ChangeHold(LoadNotifier *owner)
            : m_owner(owner)
        {
            ++m_owner->m_holds;
        }
        ChangeHold(const ChangeHold &) = delete;
        ChangeHold &operator=(const ChangeHold &) = delete;
        ~ChangeHold()
        {
            if (--m_owner->m_holds == 0)
                m_owner->checkChanges();
        }

    private:
        LoadNotifier *m_owner;
    };
    [[nodiscard]] ChangeHold holdChanges() { return ChangeHold(this); }

private:
    void checkChanges();

    std::vector<std::function<void()>> m_checks;
    int m_holds = 0;
};

} // namespace morvane
