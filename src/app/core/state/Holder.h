#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace morvane {

// A state holder of the root scope. Invalidation rebuilds it in place (the
// object stays, so QML bindings to it stay valid) and bumps its generation,
// so work started before cannot land afterwards.
//
// A build may wait for its reader before it loads (`waitForReader()`): the
// first `ensureStarted()` or watcher starts it. A holder rebuilt while a
// watcher (a page showing it) is there starts its load itself.
//
// A failed load is never kept as the answer: a holder that says its last
// load failed (`loadFailed()`) loads again for its next watcher, or when a
// reader asks (`reloadIfFailed()`). A load still under way (`loadUnderWay()`)
// when the learner moves to other screens was sent for the ones before,
// perhaps while the service was out of reach: should it fail, it loads once
// more for a reader or watcher of the new screens.
class Holder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
public:
    explicit Holder(QObject *parent = nullptr);

    quint64 generation() const { return m_generation; }
    void invalidate();

    // Taken before a wait; still valid afterwards only when the holder lives
    // and has not been invalidated in between.
    class Ticket
    {
    public:
        Ticket() = default;
        explicit Ticket(const Holder *holder)
            : m_holder(holder)
            , m_generation(holder->generation())
        {
        }
        bool valid() const { return m_holder && m_holder->generation() == m_generation; }
        explicit operator bool() const { return valid(); }

    private:
        QPointer<const Holder> m_holder;
        quint64 m_generation = 0;
    };
    Ticket ticket() const { return Ticket(this); }

    // Called once by the scope after construction, and after each invalidation.
    void start() { build(); }
    // Starts a build's load that waits for its reader; once per build.
    Q_INVOKABLE void ensureStarted();
    // Loads again when the last load failed; a load that came is left alone,
    // and so is one under way unless it was sent for earlier screens.
    Q_INVOKABLE void reloadIfFailed();
    // The learner moves to other screens.
    void screensChanged();

    // Watchers: the pages showing the holder. A watcher starts a waiting
    // load; a holder that ends when nothing watches it counts on them.
    void retain();
    void release();
    int watchers() const { return m_watchers; }

signals:
    void stateChanged();
    void unwatched();

protected:
    // Returns to the first state and starts its first work, if any.
    virtual void build() {}
    // The load of a build that waits for its reader.
    virtual void startLoad() {}
    // From build(): its load waits for the first reader or watcher.
    void waitForReader() { m_waitingForReader = true; }
    // From every load: however it was started, the build no longer waits.
    void loadStarted() { m_waitingForReader = false; }
    // Whether the holder shows a failed load; startLoad() then loads again.
    virtual bool loadFailed() const { return false; }
    // Whether a load is on its way; a failure then arrives with stateChanged.
    virtual bool loadUnderWay() const { return false; }

private:
    void startIfWatched();
    void loadNow();
    void loadEnded();

    quint64 m_generation = 0;
    int m_watchers = 0;
    bool m_waitingForReader = false;
    bool m_restartQueued = false;
    bool m_loadForEarlierScreens = false;
    bool m_reloadIfItFails = false;
};

// The sealed state of a notifier behind a shared pointer to const: setting
// the same pointer again notifies nobody, a new one always notifies.
template<typename State>
class StateCell
{
public:
    using Ptr = std::shared_ptr<const State>;

    StateCell(Holder *owner, Ptr initial)
        : m_owner(owner)
        , m_ptr(std::move(initial))
    {
    }

    const Ptr &ptr() const { return m_ptr; }
    const State &get() const { return *m_ptr; }
    const State &operator*() const { return *m_ptr; }
    const State *operator->() const { return m_ptr.get(); }

    void set(Ptr next)
    {
        if (next == m_ptr)
            return;
        m_ptr = std::move(next);
        emit m_owner->stateChanged();
    }
    void set(State next) { set(std::make_shared<const State>(std::move(next))); }

private:
    Holder *m_owner;
    Ptr m_ptr;
};

} // namespace morvane
