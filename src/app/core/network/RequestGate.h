#pragma once

#include <QObject>

#include <coroutine>
#include <list>
#include <memory>

namespace morvane {

// Lets at most `limit` pieces of work run at once; the others wait their
// turn in the order they came. `co_await gate.enter()` gives a pass that
// frees the place when it goes. A waiter whose coroutine is destroyed leaves
// the queue; when the gate goes, every waiter ends as cancelled.
class RequestGate
{
    struct State;

public:
    explicit RequestGate(int limit);
    ~RequestGate();
    RequestGate(const RequestGate &) = delete;
    RequestGate &operator=(const RequestGate &) = delete;

    class Pass
    {
    public:
        Pass() = default;
        explicit Pass(std::shared_ptr<State> state);
        Pass(Pass &&other) noexcept = default;
        Pass &operator=(Pass &&other) noexcept;
        ~Pass();

    private:
        std::shared_ptr<State> m_state;
    };

    class Entry
    {
    public:
        explicit Entry(std::shared_ptr<State> state);
        // Moved only before it waits (the compiler keeps it in the frame).
        Entry(Entry &&other) noexcept;
        ~Entry();
        Entry &operator=(const Entry &) = delete;

        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiting);
        // Throws the client's cancellation when the gate went first.
        Pass await_resume();

    private:
        friend class RequestGate;
        std::shared_ptr<State> m_state;
        std::coroutine_handle<> m_waiting;
        bool m_queued = false;
        bool m_cancelled = false;
    };

    [[nodiscard]] Entry enter() { return Entry(m_state); }
    int running() const;
    int waiting() const;

private:
    struct State
    {
        int limit = 1;
        int running = 0;
        bool closed = false;
        bool admitting = false;
        std::list<Entry *> queue;
        // Turns are handed out from the event loop, never inside the code
        // that freed the place: no resumption nests in another.
        QObject context;

        void release();
        void admit();
    };

    std::shared_ptr<State> m_state;
};

} // namespace morvane
