/*
 * Caps how many coroutines hold a place at once and queues the rest in arrival order. An Entry
 * from enter() takes a place at once or queues itself; resuming it yields a Pass, and dropping the
 * Pass calls State::release, which posts admit() to resume waiters. Gate, entries and passes share
 * one State through shared_ptr, so a Pass that outlives the gate still has a counter to release.
 */
#include "core/network/RequestGate.h"

#include "core/network/ApiException.h"

#include <QMetaObject>

#include <algorithm>

namespace morvane {

RequestGate::RequestGate(int limit)
    : m_state(std::make_shared<State>())
{
    // A limit of 0 or below becomes 1, so work still goes through one at a time.
    m_state->limit = std::max(1, limit);
}

RequestGate::~RequestGate()
{
    // Set first, so a later await returns at once as cancelled; m_queued is cleared before
    // resuming so the entry's destructor leaves the queue alone.
    m_state->closed = true;
    while (!m_state->queue.empty()) {
        Entry *entry = m_state->queue.front();
        m_state->queue.pop_front();
        entry->m_queued = false;
        entry->m_cancelled = true;
        entry->m_waiting.resume();
    }
}

int RequestGate::running() const
{
    return m_state->running;
}

int RequestGate::waiting() const
{
    return int(m_state->queue.size());
}

void RequestGate::State::release()
{
    --running;
    // While admit() is already posted, a second release only lowers the count; that one admit then
    // fills every free place.
    if (closed || queue.empty() || admitting)
        return;
    admitting = true;
    // The context lives in this state: a state gone takes the call with it.
    QMetaObject::invokeMethod(
        &context, [this] { admit(); }, Qt::QueuedConnection);
}

void RequestGate::State::admit()
{
    admitting = false;
    // Example: limit 2, running 2, three queued; one release gives running 1, admit resumes one
    // waiter and stops at 2.
    while (!closed && running < limit && !queue.empty()) {
        Entry *entry = queue.front();
        queue.pop_front();
        entry->m_queued = false;
        ++running;
        entry->m_waiting.resume();
    }
}

RequestGate::Pass::Pass(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

RequestGate::Pass &RequestGate::Pass::operator=(Pass &&other) noexcept
{
    if (this != &other) {
        if (m_state)
            m_state->release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

RequestGate::Pass::~Pass()
{
    if (m_state)
        m_state->release();
}

RequestGate::Entry::Entry(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

RequestGate::Entry::Entry(Entry &&other) noexcept
    : m_state(std::move(other.m_state))
{
}

RequestGate::Entry::~Entry()
{
    if (m_queued)
        m_state->queue.remove(this);
}

bool RequestGate::Entry::await_ready()
{
    if (m_state->closed) {
        m_cancelled = true;
        return true;
    }
    // The empty-queue test keeps order: between a release and its posted admit, a newcomer waits
    // behind the queued entries rather than taking the free place.
    if (m_state->running < m_state->limit && m_state->queue.empty()) {
        ++m_state->running;
        return true;
    }
    return false;
}

void RequestGate::Entry::await_suspend(std::coroutine_handle<> waiting)
{
    m_waiting = waiting;
    m_state->queue.push_back(this);
    m_queued = true;
}

RequestGate::Pass RequestGate::Entry::await_resume()
{
    if (m_cancelled)
        throw ApiException(ApiException::noResponseCode, QStringLiteral("请求已取消"));
    return Pass(m_state);
}

} // namespace morvane
