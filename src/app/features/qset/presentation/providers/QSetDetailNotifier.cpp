/*
 * Holds one set's detail page state as an immutable value in a state cell, moving from initial
 * through loading to loaded or error as fetchDetail runs, and joins or resumes the set through the
 * repository. Each coroutine copies the repository reference and set id before it suspends, and
 * after resuming touches the notifier only once its ticket is valid. A successful join awaits
 * fetchDetail, so the reloaded detail is in place before the result reaches the caller.
 */
#include "features/qset/presentation/providers/QSetDetailNotifier.h"

#include "core/network/RequestError.h"
#include "features/qset/presentation/providers/QSetListNotifier.h"

namespace morvane {

namespace {

const std::shared_ptr<const QSetDetailState> &initialState()
{
    return sharedState<QSetDetailState, QSetDetailInitial>();
}

const std::shared_ptr<const QSetDetailState> &loadingState()
{
    return sharedState<QSetDetailState, QSetDetailLoading>();
}

// A service that refuses a join with `ok` false asks for a code in the
// refused body: data.needInviteCode is the JSON boolean true.
bool refusalAsksForInviteCode(const std::exception_ptr &error)
{
    // Rethrowing is how the exception's type is inspected; anything but a RequestError that
    // carries a response counts as an ordinary failure.
    try {
        std::rethrow_exception(error);
    } catch (const RequestError &refused) {
        if (!refused.response())
            return false;
        const json::object *data = json::objectField(refused.response()->body, "data");
        return data && json::asBool(json::field(*data, "needInviteCode")) == true;
    } catch (...) {
        return false;
    }
}

} // namespace

QSetDetailNotifier::QSetDetailNotifier(QSetRepository &repository, qint64 setId)
    : m_repository(repository)
    , m_setId(setId)
    , m_state(this, initialState())
{
}

void QSetDetailNotifier::build()
{
    // Each build resets to the initial state without requesting anything.
    m_state.set(initialState());
    waitForReader();
}

void QSetDetailNotifier::loadDetail()
{
    fetchDetail();
}

QCoro::Task<void> QSetDetailNotifier::fetchDetail()
{
    loadStarted();
    // A reply is applied only if the ticket is still valid and no later fetchDetail has begun.
    // E.g. calls 1 and 2 overlap; if reply 1 lands last, it is dropped.
    const Ticket ticket = this->ticket();
    const LatestCall::Id load = m_load.begin();
    QSetRepository &repository = m_repository;
    const qint64 setId = m_setId;
    m_state.set(loadingState());

    std::optional<QSetDetailResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.getQSetDetail(setId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket || !m_load.isLatest(load))
        co_return;
    if (reply)
        m_state.set(QSetDetailLoaded{std::move(reply->qset), std::move(reply->questions)});
    else
        m_state.set(QSetDetailError{QSetListNotifier::extractErrorMessage(error)});
}

QCoro::Task<JoinResult> QSetDetailNotifier::join(std::optional<QString> inviteCode)
{
    // Moved into the coroutine: GCC 12 can destroy a temporary argument of a
    // coroutine twice.
    return runJoin(std::move(inviteCode));
}

QCoro::Task<JoinResult> QSetDetailNotifier::runJoin(std::optional<QString> inviteCode)
{
    const Ticket ticket = this->ticket();
    QSetRepository &repository = m_repository;
    const qint64 setId = m_setId;

    std::optional<JoinQSetResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.joinQSet(setId, std::move(inviteCode));
    } catch (...) {
        error = std::current_exception();
    }
    if (reply) {
        if (reply->ok) {
            // Without a valid ticket the reload is skipped, but success is still reported.
            if (ticket)
                co_await fetchDetail();
            co_return JoinResult::success();
        }
        if (reply->needInviteCode)
            co_return JoinResult::needInviteCode();
        // An empty message would show an empty snack bar.
        const QString msg = reply->msg.value_or(QString());
        co_return JoinResult::failed(msg.trimmed().isEmpty() ? QStringLiteral("加入失败") : msg);
    }
    // A thrown refusal whose body asks for a code is reported like the ok-false case above.
    if (refusalAsksForInviteCode(error))
        co_return JoinResult::needInviteCode();
    co_return JoinResult::failed(QSetListNotifier::extractErrorMessage(error));
}

QCoro::Task<std::optional<ResumeQSetResponse>> QSetDetailNotifier::resume()
{
    QSetRepository &repository = m_repository;
    const qint64 setId = m_setId;
    try {
        co_return co_await repository.resumeQSet(setId);
    } catch (...) {
        co_return std::nullopt;
    }
}

void QSetDetailNotifier::markCurrentLearning()
{
    // Only a loaded state is marked; in any other state the call does nothing. A new value is set
    // because the cell's state is const.
    if (const auto *loaded = std::get_if<QSetDetailLoaded>(&m_state.get()))
        m_state.set(QSetDetailLoaded{loaded->qset.copyWith({.joined = true, .isCurrent = true}), loaded->questions});
}

QSet QSetDetailNotifier::qset() const
{
    const auto *loaded = std::get_if<QSetDetailLoaded>(&m_state.get());
    return loaded ? loaded->qset : QSet();
}

QString QSetDetailNotifier::message() const
{
    const auto *error = std::get_if<QSetDetailError>(&m_state.get());
    return error ? error->message : QString();
}

} // namespace morvane
