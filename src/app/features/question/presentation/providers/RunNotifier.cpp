/*
 * Drives the run state machine. runCode and submitCode move the state to Submitting and start a
 * coroutine on the repository; a current reply moves it to Error, JudgeComplete or Polling. While
 * polling, the PollTicker fires every pollIntervalMs and each tick asks for the task's status
 * until it stops running or pollLimitUs passes. Every public action goes through beginOperation,
 * which stops any poll and starts a new LatestCall generation. Each coroutine keeps its generation
 * and a Ticket across its await, and isCurrent drops stale replies. After dispose, later calls and
 * replies change nothing.
 */
#include "features/question/presentation/providers/RunNotifier.h"

#include "core/network/ApiException.h"
#include "features/question/data/RunRepository.h"

#include <QElapsedTimer>

namespace morvane {

namespace {

// One shared immutable idle state, so build and reset set the same pointer instead of making a new
// RunIdle each time.
const StateCell<RunState>::Ptr &idleState()
{
    static const StateCell<RunState>::Ptr idle = std::make_shared<const RunState>(RunIdle{});
    return idle;
}

qint64 monotonicMicros()
{
    // The clock starts on first use. Only differences between readings are compared, so the
    // starting moment does not matter.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Dividing by 1000 gives microseconds, the unit of Clock and pollLimitUs.
    return clock.nsecsElapsed() / 1000;
}

} // namespace

void TimerPollTicker::start(int intervalMs, std::function<void()> onTick)
{
    // Dropping earlier connections keeps a restarted ticker from calling an old callback along
    // with the new one.
    m_timer.disconnect();
    QObject::connect(&m_timer, &QTimer::timeout, std::move(onTick));
    m_timer.start(intervalMs);
}

void TimerPollTicker::stop()
{
    m_timer.stop();
    // Disconnecting as well leaves a stopped ticker holding no callback that captures the
    // notifier.
    m_timer.disconnect();
}

// An empty clock or ticker falls back to monotonicMicros and a QTimer-driven ticker; tests pass
// their own.
RunNotifier::RunNotifier(RunRepository &repository, Clock clock, std::unique_ptr<PollTicker> ticker)
    : m_repository(repository)
    , m_clock(clock ? std::move(clock) : Clock(monotonicMicros))
    , m_ticker(ticker ? std::move(ticker) : std::make_unique<TimerPollTicker>())
    , m_state(this, idleState())
{
}

RunNotifier::~RunNotifier()
{
    dispose();
}

void RunNotifier::build()
{
    // The new generation makes replies of anything in flight drop before the state returns to
    // idle.
    beginOperation();
    m_state.set(idleState());
}

RunNotifier::Kind RunNotifier::kind() const
{
    // Kind is read from the variant's index, so Kind's enumerators must keep the order of
    // RunState's alternatives.
    return Kind(m_state->index());
}

bool RunNotifier::isJudge() const
{
    const auto *submitting = std::get_if<RunSubmitting>(&*m_state);
    return submitting && submitting->isJudge;
}

bool RunNotifier::isBusy() const
{
    return std::holds_alternative<RunSubmitting>(*m_state) || std::holds_alternative<RunPolling>(*m_state);
}

RunStatus RunNotifier::status() const
{
    const auto *complete = std::get_if<RunComplete>(&*m_state);
    return complete ? complete->status : RunStatus{};
}

JudgeResult RunNotifier::judgeResult() const
{
    const auto *judged = std::get_if<RunJudgeComplete>(&*m_state);
    return judged ? judged->result : JudgeResult{};
}

QString RunNotifier::message() const
{
    const auto *error = std::get_if<RunError>(&*m_state);
    return error ? error->message : QString();
}

LatestCall::Id RunNotifier::beginOperation()
{
    // The ticker stops before the new generation begins, so no tick polls under it.
    endPoll();
    return m_operation.begin();
}

bool RunNotifier::isCurrent(const Ticket &ticket, LatestCall::Id operation) const
{
    // The ticket first: it also tells whether this object still lives.
    return ticket.valid() && !m_disposed && m_operation.isLatest(operation);
}

void RunNotifier::runCode(const QString &code, const QString &input, const QString &language)
{
    if (m_disposed)
        return;
    // submitRun is started and not awaited: it runs to its first co_await and returns here.
    const LatestCall::Id generation = beginOperation();
    m_state.set(RunState(RunSubmitting{false}));
    submitRun(generation, code, input, language);
}

void RunNotifier::submitCode(const QString &answer, qint64 questionId)
{
    if (m_disposed)
        return;
    const LatestCall::Id generation = beginOperation();
    m_state.set(RunState(RunSubmitting{true}));
    submitJudge(generation, answer, questionId);
}

void RunNotifier::reset()
{
    if (m_disposed)
        return;
    beginOperation();
    m_state.set(idleState());
}

void RunNotifier::dispose()
{
    if (m_disposed)
        return;
    beginOperation();
    // beginOperation comes first so polls and open replies end. m_disposed then makes runCode,
    // submitCode, reset and onTick return at once.
    m_disposed = true;
}

// Parameters are taken by value because the coroutine frame must keep them across the await, after
// the caller's references are gone.
QCoro::Task<void> RunNotifier::submitRun(LatestCall::Id generation, QString code, QString input, QString language)
{
    const Ticket ticket = this->ticket();
    QString taskId;
    std::optional<QString> failure;
    try {
        taskId = co_await m_repository.runCode(code, input, language);
    } catch (...) {
        // Any exception becomes a message, so it ends in RunError instead of escaping the
        // coroutine.
        failure = errorMessage(std::current_exception());
    }
    // A reset, new operation or dispose during the wait makes the reply stale, and it is dropped
    // without touching the state.
    if (!isCurrent(ticket, generation))
        co_return;
    if (failure) {
        m_state.set(RunState(RunError{*failure}));
        co_return;
    }
    m_state.set(RunState(RunPolling{}));
    startPolling(taskId);
}

QCoro::Task<void> RunNotifier::submitJudge(LatestCall::Id generation, QString answer, qint64 questionId)
{
    const Ticket ticket = this->ticket();
    std::optional<JudgeResult> result;
    QString failure;
    try {
        result = co_await m_repository.judgeAnswer(answer, questionId);
    } catch (...) {
        failure = errorMessage(std::current_exception());
    }
    if (!isCurrent(ticket, generation))
        co_return;
    // An empty result means the await threw, and failure holds its message.
    if (result)
        m_state.set(RunState(RunJudgeComplete{*result}));
    else
        m_state.set(RunState(RunError{failure}));
}

void RunNotifier::startPolling(const QString &taskId)
{
    m_ticker->stop();
    // The limit counts from the start of polling, not from the submit.
    m_pollStartUs = m_clock();
    m_taskId = taskId;
    m_polling = true;
    m_ticker->start(pollIntervalMs, [this] { onTick(); });
}

void RunNotifier::endPoll()
{
    m_ticker->stop();
    if (m_polling) {
        m_polling = false;
        // Replies still open for the poll that ended are dropped.
        m_operation.supersede();
    }
}

void RunNotifier::onTick()
{
    if (!m_polling || m_disposed)
        return;
    // With exact 1500 ms ticks, the tick at 60 s equals pollLimitUs and does not exceed it. The
    // 41st tick, at 61.5 s, ends the poll with the timeout error.
    if (m_clock() - m_pollStartUs > pollLimitUs) {
        endPoll();
        m_state.set(RunState(RunError{QStringLiteral("运行超时")}));
        return;
    }
    // If status replies overlap, the first one that is not running ends the poll and supersedes
    // the generation, so the later reply is dropped.
    pollStatus(m_operation.latest(), m_taskId);
}

QCoro::Task<void> RunNotifier::pollStatus(LatestCall::Id generation, QString taskId)
{
    const Ticket ticket = this->ticket();
    std::optional<RunStatus> status;
    QString failure;
    try {
        status = co_await m_repository.getRunStatus(taskId);
    } catch (...) {
        failure = errorMessage(std::current_exception());
    }
    if (!isCurrent(ticket, generation) || !m_polling)
        co_return;
    // A running status leaves the state Polling for the next tick.
    if (status && status->isRunning())
        co_return;
    endPoll();
    // A failed status request ends polling with RunError and is not retried.
    if (status)
        m_state.set(RunState(RunComplete{*status}));
    else
        m_state.set(RunState(RunError{failure}));
}

} // namespace morvane
