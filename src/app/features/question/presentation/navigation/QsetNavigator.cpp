#include "features/question/presentation/navigation/QsetNavigator.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "core/network/ApiException.h"
#include "core/router/AppRouter.h"
#include "core/router/RouteNames.h"
#include "features/qset/presentation/providers/QSetProviders.h"
#include "features/question/data/QuestionRepository.h"
#include "features/question/presentation/providers/QuestionProviders.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace morvane {

namespace {

Q_LOGGING_CATEGORY(lcQsetNavigation, "morvane.qset.navigation")

// A whole number names a set; null, undefined and anything else do not.
std::optional<int> setIdFrom(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

QVariant valueOf(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

} // namespace

QsetNavigator::QsetNavigator(QObject *parent)
    : QObject(parent)
{
}

QsetNavigator::~QsetNavigator() = default;

void QsetNavigator::componentComplete()
{
    m_complete = true;
    watchQset();
    loadAdjacentQuestionIds();
}

void QsetNavigator::setQuestionId(int id)
{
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
    return valueOf(m_qsetId);
}

void QsetNavigator::setQsetId(const QVariant &qsetId)
{
    const std::optional<int> next = setIdFrom(qsetId);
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
    return m_router ? *m_router : appRouterProvider();
}

void QsetNavigator::moveTo(int id, int qsetId)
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
    QObject::disconnect(m_qsetDetailConnection);
    m_qsetDetail = nullptr;
    if (m_qsetId) {
        // Reading the holder creates it, and its first read loads the set.
        m_qsetDetail = &qsetDetailProvider(*m_qsetId);
        m_qsetDetailConnection
            = connect(m_qsetDetail, &Holder::stateChanged, this, &QsetNavigator::updateHeader);
    }
    updateHeader();
}

void QsetNavigator::updateHeader()
{
    std::optional<QsetHeaderData> next;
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
    return m_header ? buildQsetAppBarTitle(*m_header, questionTitle.trimmed()) : QString();
}

// --- neighbours ------------------------------------------------------------

QVariant QsetNavigator::previousQuestionIdValue() const
{
    return valueOf(m_previousQuestionId);
}

QVariant QsetNavigator::nextQuestionIdValue() const
{
    return valueOf(m_nextQuestionId);
}

QVariant QsetNavigator::currentOrderValue() const
{
    return valueOf(m_currentOrder);
}

void QsetNavigator::setAdjacent(std::optional<int> previous, std::optional<int> next, std::optional<int> order)
{
    if (previous == m_previousQuestionId && next == m_nextQuestionId && order == m_currentOrder)
        return;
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
    loadAdjacentQuestionIdsAsync();
}

QCoro::Task<void> QsetNavigator::loadAdjacentQuestionIdsAsync()
{
    // Taken before any wait: a lookup that is no longer the latest when it
    // ends changes nothing, its loading flag included.
    const LatestCall::Id serial = m_adjacentRequest.begin();
    if (!m_qsetId) {
        setAdjacent(std::nullopt, std::nullopt, std::nullopt);
        setBusy(m_isLoadingAdjacent, false);
        co_return;
    }
    setBusy(m_isLoadingAdjacent, true);
    setAdjacent(std::nullopt, std::nullopt, std::nullopt);

    QPointer<QsetNavigator> self(this);
    QuestionRepository &repository = questionRepositoryProvider();
    const int questionId = m_questionId;
    const int setId = *m_qsetId;
    // Both requests leave before either is awaited.
    QCoro::Task<AdjacentQuestionResponse> previousLookup = repository.getPreviousQuestion(questionId, setId);
    QCoro::Task<AdjacentQuestionResponse> nextLookup = repository.getNextQuestion(questionId, setId);
    std::optional<AdjacentQuestionResponse> previous;
    std::optional<AdjacentQuestionResponse> next;
    try {
        previous = co_await previousLookup;
    } catch (...) {
        qCDebug(lcQsetNavigation) << "previous question lookup failed";
    }
    try {
        next = co_await nextLookup;
    } catch (...) {
        qCDebug(lcQsetNavigation) << "next question lookup failed";
    }

    if (!self || !m_adjacentRequest.isLatest(serial))
        co_return;
    if (previous && next)
        setAdjacent(previous->questionId, next->questionId,
                    previous->currentOrder ? previous->currentOrder : next->currentOrder);
    else
        setAdjacent(std::nullopt, std::nullopt, std::nullopt);
    setBusy(m_isLoadingAdjacent, false);
}

// --- moves -----------------------------------------------------------------

void QsetNavigator::jumpToQuestionById(int id, const QVariant &qsetId)
{
    jumpToQuestionById(id, setIdFrom(qsetId));
}

void QsetNavigator::jumpToQuestionById(int id, std::optional<int> qsetId)
{
    const std::optional<int> set = qsetId ? qsetId : m_qsetId;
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
    if (!m_qsetId || m_isLoadingAdjacent)
        co_return;
    if (const std::optional<int> known = next ? m_nextQuestionId : m_previousQuestionId) {
        jumpToQuestionById(*known, std::nullopt);
        co_return;
    }

    // Unknown (the lookup at page open may have failed): ask again now.
    QPointer<QsetNavigator> self(this);
    QuestionRepository &repository = questionRepositoryProvider();
    const int questionId = m_questionId;
    const int setId = *m_qsetId;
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
    if (!m_qsetId || m_isGoingToNextQuestion)
        co_return;
    setBusy(m_isGoingToNextQuestion, true);

    QPointer<QsetNavigator> self(this);
    QuestionRepository &repository = questionRepositoryProvider();
    const int questionId = m_questionId;
    const int setId = *m_qsetId;
    std::optional<AdjacentQuestionResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.getNextQuestion(questionId, setId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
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

void QsetNavigator::jumpToQsetResumeQuestion(int qsetId)
{
    jumpToQsetResumeQuestionAsync(qsetId);
}

QCoro::Task<void> QsetNavigator::jumpToQsetResumeQuestionAsync(int qsetId)
{
    if (!m_qsetId || m_isResumingQset)
        co_return;
    setBusy(m_isResumingQset, true);

    QPointer<QsetNavigator> self(this);
    QSetRepository &repository = qsetRepositoryProvider();
    const int setId = qsetId;
    std::optional<ResumeQSetResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.resumeQSet(setId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (!error) {
        if (!reply->questionId) {
            showMessage(u"当前题表暂无可继续学习的题目"_qs);
        } else if (*reply->questionId != m_questionId || reply->qsetId != m_qsetId) {
            // The reply's set is authoritative: resuming may lead elsewhere.
            try {
                moveTo(int(*reply->questionId), int(reply->qsetId));
            } catch (...) {
                error = std::current_exception();
            }
        }
    }
    if (error)
        showMessage(u"进入题表继续学习失败: "_qs + errorMessage(error));
    if (self)
        setBusy(m_isResumingQset, false);
}

} // namespace morvane
