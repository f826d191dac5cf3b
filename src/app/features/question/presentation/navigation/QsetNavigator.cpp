/*
 * Implements the per-page set navigator: it watches the set's detail holder to keep the header
 * data current, looks up the neighbours of the open question, and makes moves through the router.
 * Property setters only store values until componentComplete, which starts the set watch and the
 * neighbour lookup; after that, a new question id or set id restarts both. Each coroutine copies
 * the ids before its first wait and checks a QPointer to itself afterwards, so a reply that
 * arrives after the page is gone changes nothing. Three busy flags, all signalled through
 * busyChanged, guard the lookup, the next-question move and the resume.
 */
#include "features/question/presentation/navigation/QsetNavigator.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "core/network/ApiException.h"
#include "core/router/AppRouter.h"
#include "core/router/RouteNames.h"
#include "core/utils/Ids.h"
#include "features/qset/presentation/providers/QSetProviders.h"
#include "features/question/data/QuestionRepository.h"
#include "features/question/presentation/providers/QuestionProviders.h"
#include "shared/widgets/ServiceText.h"

#include <QLoggingCategory>

namespace morvane {

namespace {

Q_LOGGING_CATEGORY(lcQsetNavigation, "morvane.qset.navigation")

QVariant valueOf(const std::optional<int> &value)
{
    // A missing value becomes a QVariant holding nullptr, which QML reads as null rather than
    // undefined.
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

} // namespace

QsetNavigator::QsetNavigator(QObject *parent)
    : QObject(parent)
{
}

QsetNavigator::~QsetNavigator() = default;

// QML sets properties before this call, so deferring the work to here watches the set and looks up
// neighbours once, with the final ids, instead of once per property.
void QsetNavigator::componentComplete()
{
    m_complete = true;
    watchQset();
    loadAdjacentQuestionIds();
}

void QsetNavigator::setQuestionId(qint64 id)
{
    // An unchanged id returns early, so binding the same value again starts no new lookup.
    if (id == m_questionId)
        return;
    m_questionId = id;
    emit questionIdChanged();
    if (!m_complete)
        return;
    updateHeader();
    loadAdjacentQuestionIds();
}

QVariant QsetNavigator::qsetIdValue() const
{
    return idVariant(m_qsetId);
}

void QsetNavigator::setQsetId(const QVariant &qsetId)
{
    const std::optional<qint64> next = idFromVariant(qsetId);
    // Comparing optionals means a change from no set to no set does nothing.
    if (next == m_qsetId)
        return;
    m_qsetId = next;
    emit qsetIdChanged();
    if (!m_complete)
        return;
    watchQset();
    loadAdjacentQuestionIds();
}

void QsetNavigator::setRouter(AppRouter *router)
{
    if (router == m_router)
        return;
    m_router = router;
    emit routerChanged();
}

AppRouter &QsetNavigator::activeRouter() const
{
    // A router given through the property wins. When it is unset, or its object is gone and the
    // QPointer has cleared, the app's router is used.
    return m_router ? *m_router : appRouterProvider();
}

void QsetNavigator::moveTo(qint64 id, qint64 qsetId)
{
    activeRouter().go(RouteNames::questionDetail(id, qsetId));
}

void QsetNavigator::showMessage(const QString &text)
{
    MessageService::instance().show(text);
}

// --- header ----------------------------------------------------------------

void QsetNavigator::watchQset()
{
    // The old holder's connection is dropped first, so a set the page has switched away from no
    // longer updates this page's header.
    QObject::disconnect(m_qsetDetailConnection);
    m_qsetDetail = nullptr;
    if (m_qsetId) {
        // Reading the holder creates it, and its first read loads the set.
        m_qsetDetail = &qsetDetailProvider(*m_qsetId);
        m_qsetDetailConnection = connect(m_qsetDetail, &Holder::stateChanged, this, &QsetNavigator::updateHeader);
        // A failed set loads again on the next page of the set.
        m_qsetDetail->reloadIfFailed();
    }
    // Runs even without a set id, so leaving a set clears the header.
    updateHeader();
}

void QsetNavigator::retry()
{
    if (m_qsetDetail)
        m_qsetDetail->reloadIfFailed();
    loadAdjacentQuestionIds();
}

void QsetNavigator::updateHeader()
{
    std::optional<QsetHeaderData> next;
    // Without a watched holder the header becomes nullopt. The comparison keeps headerChanged from
    // firing when the figures are equal.
    if (m_qsetDetail)
        next = resolveQsetHeaderData(m_qsetId, m_qsetDetail->state(), m_questionId, m_currentOrder);
    if (next == m_header)
        return;
    m_header = std::move(next);
    emit headerChanged();
}

QString QsetNavigator::progressTooltip() const
{
    return m_header ? buildQsetProgressTooltip(*m_header) : QString();
}

QString QsetNavigator::appBarTitle(const QString &questionTitle) const
{
    if (!m_header)
        return {};
    // Each name in its own isolate, so neither reorders the other.
    QsetHeaderData shown = *m_header;
    shown.title = ServiceText::isolated(shown.title);
    return buildQsetAppBarTitle(shown, ServiceText::isolated(questionTitle.trimmed()));
}

// --- neighbours ------------------------------------------------------------

QVariant QsetNavigator::previousQuestionIdValue() const
{
    return idVariant(m_previousQuestionId);
}

QVariant QsetNavigator::nextQuestionIdValue() const
{
    return idVariant(m_nextQuestionId);
}

QVariant QsetNavigator::currentOrderValue() const
{
    return valueOf(m_currentOrder);
}

void QsetNavigator::setAdjacent(std::optional<qint64> previous, std::optional<qint64> next, std::optional<int> order)
{
    if (previous == m_previousQuestionId && next == m_nextQuestionId && order == m_currentOrder)
        return;
    // The order is compared before the fields are overwritten, because the difference is lost
    // afterwards.
    const bool orderChanged = order != m_currentOrder;
    m_previousQuestionId = previous;
    m_nextQuestionId = next;
    m_currentOrder = order;
    emit adjacentChanged();
    // The header falls back to the lookup's order for a question not listed.
    if (orderChanged)
        updateHeader();
}

void QsetNavigator::setBusy(bool &flag, bool value)
{
    if (flag == value)
        return;
    flag = value;
    emit busyChanged();
}

void QsetNavigator::loadAdjacentQuestionIds()
{
    // The returned task is dropped; the coroutine runs on its own from its start until its first
    // wait and resumes when the replies come.
    loadAdjacentQuestionIdsAsync();
}

QCoro::Task<void> QsetNavigator::loadAdjacentQuestionIdsAsync()
{
    // Taken before any wait: a lookup that is no longer the latest when it
    // ends changes nothing, its loading flag included.
    const LatestCall::Id serial = m_adjacentRequest.begin();
    // Without a set, the neighbours clear at once and the loading flag drops. A lookup still in
    // flight then lands nowhere, because its serial is no longer the latest.
    if (!m_qsetId) {
        setAdjacent(std::nullopt, std::nullopt, std::nullopt);
        setBusy(m_isLoadingAdjacent, false);
        co_return;
    }
    setBusy(m_isLoadingAdjacent, true);
    // Old neighbours are cleared while the new lookup runs, and jumpToAdjacentQuestion refuses to
    // act in the meantime, so a neighbour of the previous question cannot be used.
    setAdjacent(std::nullopt, std::nullopt, std::nullopt);

    QPointer<QsetNavigator> self(this);
    QuestionRepository &repository = questionRepositoryProvider();
    // The ids are copied because m_questionId and m_qsetId may change while the requests are out.
    const qint64 questionId = m_questionId;
    const qint64 setId = *m_qsetId;
    // Both requests leave before either is awaited.
    QCoro::Task<AdjacentQuestionResponse> previousLookup = repository.getPreviousQuestion(questionId, setId);
    QCoro::Task<AdjacentQuestionResponse> nextLookup = repository.getNextQuestion(questionId, setId);
    std::optional<AdjacentQuestionResponse> previous;
    std::optional<AdjacentQuestionResponse> next;
    try {
        // A failure of either lookup is only logged and leaves its optional empty, and the second
        // lookup is still awaited.
        previous = co_await previousLookup;
    } catch (...) {
        qCDebug(lcQsetNavigation) << "previous question lookup failed";
    }
    try {
        next = co_await nextLookup;
    } catch (...) {
        qCDebug(lcQsetNavigation) << "next question lookup failed";
    }

    // The QPointer check comes first, because m_adjacentRequest must not be read after the page is
    // gone.
    if (!self || !m_adjacentRequest.isLatest(serial))
        co_return;
    // Neighbours are kept only when both lookups succeeded; one failure clears all three values.
    // The order comes from the previous reply, else from the next one, so no order before and 4
    // after gives 4.
    if (previous && next)
        setAdjacent(previous->questionId, next->questionId,
                    previous->currentOrder ? previous->currentOrder : next->currentOrder);
    else
        setAdjacent(std::nullopt, std::nullopt, std::nullopt);
    setBusy(m_isLoadingAdjacent, false);
}

// --- moves -----------------------------------------------------------------

void QsetNavigator::jumpToQuestionById(double id, const QVariant &qsetId)
{
    jumpToQuestionById(idFromQml(id), idFromVariant(qsetId));
}

void QsetNavigator::jumpToQuestionById(qint64 id, std::optional<qint64> qsetId)
{
    // An explicit set id wins over the page's. With neither, or when id is the open question,
    // nothing moves.
    const std::optional<qint64> set = qsetId ? qsetId : m_qsetId;
    if (!set || id == m_questionId)
        return;
    moveTo(id, *set);
}

void QsetNavigator::jumpToAdjacentQuestion(bool next)
{
    jumpToAdjacentQuestionAsync(next);
}

QCoro::Task<void> QsetNavigator::jumpToAdjacentQuestionAsync(bool next)
{
    // Nothing happens while the neighbour lookup runs, because the ids are cleared during it.
    if (!m_qsetId || m_isLoadingAdjacent)
        co_return;
    // A known neighbour is moved to at once, with no request.
    if (const std::optional<qint64> known = next ? m_nextQuestionId : m_previousQuestionId) {
        jumpToQuestionById(*known, std::nullopt);
        co_return;
    }

    // Unknown (the lookup at page open may have failed): ask again now.
    QPointer<QsetNavigator> self(this);
    QuestionRepository &repository = questionRepositoryProvider();
    const qint64 questionId = m_questionId;
    const qint64 setId = *m_qsetId;
    std::optional<AdjacentQuestionResponse> reply;
    std::exception_ptr error;
    try {
        if (next)
            reply = co_await repository.getNextQuestion(questionId, setId);
        else
            reply = co_await repository.getPreviousQuestion(questionId, setId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        showMessage((next ? u"进入下一题"_qs : u"进入上一题"_qs) + u"失败: "_qs + errorMessage(error));
        co_return;
    }
    // A reply that names no question, or names this same question, means there is no neighbour in
    // that direction. A move uses the reply's set id when it has one, else the page's.
    if (reply->questionId && *reply->questionId != m_questionId) {
        jumpToQuestionById(*reply->questionId, reply->questionSetId ? reply->questionSetId : m_qsetId);
        co_return;
    }
    showMessage(next ? u"已经是最后一题"_qs : u"已经是第一题"_qs);
}

void QsetNavigator::goToNextQuestion()
{
    goToNextQuestionAsync();
}

QCoro::Task<void> QsetNavigator::goToNextQuestionAsync()
{
    // The flag guards against a second call while the request is out, such as a double-clicked
    // button; that call returns at once.
    if (!m_qsetId || m_isGoingToNextQuestion)
        co_return;
    setBusy(m_isGoingToNextQuestion, true);

    QPointer<QsetNavigator> self(this);
    QuestionRepository &repository = questionRepositoryProvider();
    const qint64 questionId = m_questionId;
    const qint64 setId = *m_qsetId;
    std::optional<AdjacentQuestionResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.getNextQuestion(questionId, setId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // A move uses the reply's set id when given, else the set copied at the start rather than the
    // current m_qsetId.
    if (error)
        showMessage(u"进入下一题失败: "_qs + errorMessage(error));
    else if (reply->questionId && *reply->questionId != m_questionId)
        moveTo(*reply->questionId, reply->questionSetId.value_or(setId));
    else
        showMessage(u"暂时没有可进入的下一题"_qs);
    // A move only schedules the page's end; the flag clears while it lasts.
    if (self)
        setBusy(m_isGoingToNextQuestion, false);
}

void QsetNavigator::jumpToQsetResumeQuestion(double qsetId)
{
    jumpToQsetResumeQuestionAsync(idFromQml(qsetId));
}

QCoro::Task<void> QsetNavigator::jumpToQsetResumeQuestionAsync(qint64 qsetId)
{
    // Runs only on a page inside a set, and one call at a time. The set that is asked for is the
    // argument, not the page's set.
    if (!m_qsetId || m_isResumingQset)
        co_return;
    setBusy(m_isResumingQset, true);

    QPointer<QsetNavigator> self(this);
    QSetRepository &repository = qsetRepositoryProvider();
    const qint64 setId = qsetId;
    std::optional<ResumeQSetResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.resumeQSet(setId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // When the resume target is already this page in this set, nothing moves and no message is
    // shown.
    if (!error) {
        // No question id means the set has nothing left to resume.
        if (!reply->questionId) {
            showMessage(u"当前题表暂无可继续学习的题目"_qs);
        } else if (*reply->questionId != m_questionId || reply->qsetId != m_qsetId) {
            // The reply's set is authoritative: resuming may lead elsewhere.
            try {
                // moveTo sits in its own try, so a router failure is reported through the same
                // message as a failed request.
                moveTo(*reply->questionId, reply->qsetId);
            } catch (...) {
                error = std::current_exception();
            }
        }
    }
    if (error)
        showMessage(u"进入题表继续学习失败: "_qs + errorMessage(error));
    // The flag clears after every outcome (a move, an empty set or a failure), so the action can
    // be used again.
    if (self)
        setBusy(m_isResumingQset, false);
}

} // namespace morvane
