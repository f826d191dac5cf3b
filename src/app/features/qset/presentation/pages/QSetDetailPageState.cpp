/*
 * Drives one set detail page. It watches the shared detail holder for its set id, rebuilds the
 * ordered question list on each state change, and runs the join, resume and open-time marking
 * coroutines through that holder. The holder is watched only after componentComplete; before that,
 * setQsetId just records the id. Each coroutine keeps QPointers to the page and the holder and
 * rechecks them and m_open after every await, so a closed or destroyed page ignores late replies.
 * Marking a set current updates the list provider, the current-learning provider and secure
 * storage together.
 */
#include "features/qset/presentation/pages/QSetDetailPageState.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "core/router/RouteNames.h"
#include "core/storage/SecureStorage.h"
#include "features/qset/domain/QSetQuestionOrder.h"
#include "features/qset/presentation/providers/QSetProviders.h"

#include <QTimer>

#include <algorithm>

namespace morvane {

namespace {

// The value is taken by value so the coroutine owns it across the await.
QCoro::Task<void> saveCurrentLearningQSetId(QString value)
{
    try {
        co_await SecureStorage::saveLocalValue(SecureStorage::currentLearningQsetIdKey, value);
    } catch (...) {
        // Best effort: the marking on screen stands without it.
    }
}

} // namespace

QSetDetailPageState::QSetDetailPageState(QObject *parent)
    : QObject(parent)
{
    m_breathController.setStartValue(0.0);
    m_breathController.setEndValue(1.0);
    m_breathController.setDuration(breathPeriodMs);
    // A loop count of -1 repeats the 0-to-1 sweep without end, one sweep per breathPeriodMs.
    m_breathController.setLoopCount(-1);
    connect(&m_breathController, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_breath = value.toReal();
        emit breathChanged();
    });
}

QSetDetailPageState::~QSetDetailPageState()
{
    m_open = false;
    m_breathController.stop();
}

void QSetDetailPageState::componentComplete()
{
    m_complete = true;
    // Watching starts only here, so the id set by QML bindings before completion is used once.
    watchDetail();
    // The animation is started and then paused rather than left stopped, because setBreathing only
    // resumes from the Paused state.
    m_breathController.start();
    if (!m_breathing)
        m_breathController.pause();
    // A set still holding what an earlier visit loaded is reloaded after the
    // first frame; a first visit's read has just started its one load.
    if (m_detail->kind() == QSetDetailNotifier::Loading)
        return;
    // The deferred reload rechecks m_open, since the page may close before the next event-loop
    // turn.
    QTimer::singleShot(0, this, [this] {
        if (m_open)
            refreshDetail();
    });
}

void QSetDetailPageState::setBreathing(bool breathing)
{
    if (m_breathing == breathing)
        return;
    m_breathing = breathing;
    emit breathingChanged();
    // Before completion or after closing, only the flag changes. componentComplete applies it
    // later through its pause.
    if (!m_open || !m_complete)
        return;
    // The state checks matter because resume acts only on a Paused animation and pause only on a
    // Running one.
    if (breathing && m_breathController.state() == QAbstractAnimation::Paused)
        m_breathController.resume();
    else if (!breathing && m_breathController.state() == QAbstractAnimation::Running)
        m_breathController.pause();
}

void QSetDetailPageState::setQsetId(qint64 id)
{
    // The same id is skipped while a holder is watched, or before completion, when
    // componentComplete will watch anyway. If the watched holder has been destroyed, the same id
    // re-watches.
    if (m_qsetId == id && (m_detail || !m_complete))
        return;
    m_qsetId = id;
    // Clearing this lets the new set be auto-marked once.
    m_lastAutoMarked.reset();
    if (m_complete)
        watchDetail();
    emit qsetIdChanged();
}

AppRouter *QSetDetailPageState::router() const
{
    // The QPointer becomes null if the given router is destroyed, and the app router then takes
    // over.
    return m_router ? m_router.data() : &appRouterProvider();
}

void QSetDetailPageState::setRouter(AppRouter *router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

QVariant QSetDetailPageState::lastAutoMarkedQsetIdValue() const
{
    return m_lastAutoMarked ? QVariant(*m_lastAutoMarked) : QVariant::fromValue(nullptr);
}

void QSetDetailPageState::watchDetail()
{
    // Dropping the old connection keeps the previous set's changes from reaching this page.
    disconnect(m_detailConnection);
    // Reading the holder creates it on the first visit, which starts a load.
    m_detail = &qsetDetailProvider(m_qsetId);
    m_detailConnection = connect(m_detail, &Holder::stateChanged, this, &QSetDetailPageState::onDetailChanged);
    // The detail property shares this signal, so QML rereads the new holder.
    emit qsetIdChanged();
    // Syncs the questions and the marking with the holder's current state at once.
    onDetailChanged();
}

const QSetDetailLoaded *QSetDetailPageState::loaded() const
{
    return m_detail ? std::get_if<QSetDetailLoaded>(&m_detail->state()) : nullptr;
}

void QSetDetailPageState::onDetailChanged()
{
    // A closed page neither rebuilds its list nor schedules marking.
    if (!m_open)
        return;
    QVariantList questions;
    if (const QSetDetailLoaded *state = loaded()) {
        const QList<QSetQuestion> ordered = orderQuestions(state->questions);
        questions.reserve(ordered.size());
        for (const QSetQuestion &question : ordered)
            questions.append(QVariant::fromValue(question));
    }
    // The list is compared with the previous one so that an unchanged reload does not emit.
    if (questions != m_questions) {
        m_questions = std::move(questions);
        emit questionsChanged();
    }
    // Every state change rechecks the open-time marking; that method returns early unless the set
    // is loaded and joined.
    scheduleMarkCurrentLearningOnOpen();
}

QList<QSetQuestion> QSetDetailPageState::orderQuestions(const QList<QSetQuestion> &questions)
{
    return orderQsetQuestions(questions);
}

void QSetDetailPageState::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_breathController.stop();
    emit openChanged();
}

void QSetDetailPageState::refreshDetail()
{
    refreshDetailAsync();
}

QCoro::Task<void> QSetDetailPageState::refreshDetailAsync()
{
    if (!m_open || !m_detail)
        co_return;
    // The QPointer is copied before the await.
    QPointer<QSetDetailNotifier> detail = m_detail;
    co_await detail->fetchDetail();
}

void QSetDetailPageState::setJoining(bool joining)
{
    if (m_joining == joining)
        return;
    m_joining = joining;
    emit flagsChanged();
}

void QSetDetailPageState::setResuming(bool resuming)
{
    if (m_resuming == resuming)
        return;
    m_resuming = resuming;
    emit flagsChanged();
}

void QSetDetailPageState::setMarking(bool marking)
{
    if (m_marking == marking)
        return;
    m_marking = marking;
    emit flagsChanged();
    // The page rebuilds on its flags; the open-time check runs with it.
    if (!marking)
        scheduleMarkCurrentLearningOnOpen();
}

void QSetDetailPageState::onJoin()
{
    const QSetDetailLoaded *state = loaded();
    // The m_joining check stops a second tap from starting a parallel join.
    if (!m_open || !state || m_joining)
        return;
    if (state->qset.needsInviteCode()) {
        emit inviteCodeRequested();
        return;
    }
    std::optional<QString> noCode;
    join(std::move(noCode));
}

void QSetDetailPageState::onJoinWithInviteCode(const QString &code)
{
    if (!m_open || m_joining)
        return;
    std::optional<QString> inviteCode = code;
    join(std::move(inviteCode));
}

QCoro::Task<void> QSetDetailPageState::join(std::optional<QString> inviteCode)
{
    if (!m_open || !m_detail)
        co_return;
    // Both the page and the holder can be destroyed while the join is awaited, hence the guarded
    // pointers.
    QPointer<QSetDetailPageState> self(this);
    QPointer<QSetDetailNotifier> detail = m_detail;
    setJoining(true);
    const JoinResult result = co_await detail->join(std::move(inviteCode));
    // On a closed or destroyed page, the result is dropped before any flag or message changes.
    if (!self || !m_open)
        co_return;
    setJoining(false);
    handleJoinResult(result);
}

void QSetDetailPageState::handleJoinResult(const JoinResult &result)
{
    if (!m_open)
        return;
    switch (result.kind()) {
    case JoinResult::JoinSuccess:
        // The set is marked current locally first. resumeAfterJoin then asks the service which
        // question to open.
        markAsCurrentLearningQSet(m_qsetId);
        if (m_detail)
            m_detail->markCurrentLearning();
        resumeAfterJoin();
        break;
    case JoinResult::JoinNeedInviteCode:
        emit inviteCodeRequested();
        break;
    case JoinResult::JoinFailed:
        MessageService::instance().showError(result.msg());
        break;
    }
}

QCoro::Task<void> QSetDetailPageState::resumeAfterJoin()
{
    // The first text is shown when the resume fails, the second when the reply has no question.
    QString failed = QStringLiteral("加入成功，但置为当前学习题表失败，请稍后重试");
    QString noQuestion = QStringLiteral("加入成功，但暂时无法定位当前题目");
    return resumeAndOpen(std::move(failed), std::move(noQuestion));
}

void QSetDetailPageState::onResume()
{
    if (m_open && !m_resuming)
        resume();
}

QCoro::Task<void> QSetDetailPageState::resume()
{
    QString failed = QStringLiteral("置为当前学习题表失败，请稍后重试");
    QString noQuestion = QStringLiteral("无法获取当前题目");
    return resumeAndOpen(std::move(failed), std::move(noQuestion));
}

QCoro::Task<void> QSetDetailPageState::resumeAndOpen(QString failedText, QString noQuestionText)
{
    if (!m_open || !m_detail)
        co_return;
    QPointer<QSetDetailPageState> self(this);
    QPointer<QSetDetailNotifier> detail = m_detail;
    setResuming(true);
    // An empty reply means the resume failed.
    const std::optional<ResumeQSetResponse> reply = co_await detail->resume();
    if (!self || !m_open)
        co_return;
    setResuming(false);
    if (!reply) {
        MessageService::instance().showError(failedText, resumeMessageMs);
        co_return;
    }
    // Marks the set id that the reply names.
    markAsCurrentLearningQSet(reply->qsetId);
    if (const auto location = questionLocation(*reply))
        openAndRefreshOnReturn(*location);
    else
        MessageService::instance().showError(noQuestionText, resumeMessageMs);
}

void QSetDetailPageState::scheduleMarkCurrentLearningOnOpen()
{
    const QSetDetailLoaded *state = loaded();
    // Only a loaded, joined set qualifies. While a marking runs this returns, and
    // setMarking(false) calls it again.
    if (!m_open || !state || !state->qset.joined() || m_marking)
        return;
    const qint64 setId = state->qset.id();
    // Once per page and set id: for example, a reload of set 5 after set 5 was marked returns
    // here.
    if (m_lastAutoMarked == setId)
        return;
    // The id is recorded before deferring, so several state changes in one turn schedule a single
    // marking.
    m_lastAutoMarked = setId;
    emit flagsChanged();
    QTimer::singleShot(0, this, [this, setId] {
        if (m_open)
            markCurrentLearningOnOpen(setId);
    });
}

QCoro::Task<void> QSetDetailPageState::markCurrentLearningOnOpen(qint64 setId)
{
    // The m_marking check keeps marking runs from overlapping.
    if (m_marking || !m_detail)
        co_return;
    QPointer<QSetDetailPageState> self(this);
    QPointer<QSetDetailNotifier> detail = m_detail;
    setMarking(true);
    // Marks locally before the service replies, so the screen shows the set as current straight
    // away.
    markAsCurrentLearningQSet(setId);
    detail->markCurrentLearning();
    // The service makes the set current too; nothing is opened.
    const std::optional<ResumeQSetResponse> reply = co_await detail->resume();
    if (!self || !m_open)
        co_return;
    // The holder is rechecked because it may have been destroyed during the await; a failed reply
    // keeps only the local marking.
    if (reply && detail) {
        markAsCurrentLearningQSet(reply->qsetId);
        detail->markCurrentLearning();
    }
    setMarking(false);
}

void QSetDetailPageState::markAsCurrentLearningQSet(qint64 setId)
{
    // Read, not watched: reading creates the list notifier when none exists.
    qsetListProvider().markCurrentLearning(setId);
    // Home marks its own sets when it is there.
    currentLearningQSetProvider().mark(setId);
    // The save is started without waiting, and a failure is ignored.
    saveCurrentLearningQSetId(QString::number(setId));
}

bool QSetDetailPageState::canOpenQuestion(const QSetQuestion &question) const
{
    const QSetDetailLoaded *state = loaded();
    // A dot opens only on an open page, in a loaded and joined set, for an unlocked question.
    return m_open && state && state->qset.joined() && !question.locked();
}

void QSetDetailPageState::onQuestionDotTap(const QSetQuestion &question)
{
    if (canOpenQuestion(question))
        openAndRefreshOnReturn(RouteNames::questionDetail(question.id(), m_qsetId));
}

void QSetDetailPageState::openAndRefreshOnReturn(const QString &location)
{
    QPointer<QSetDetailPageState> self(this);
    // The callback runs when the pushed screen closes, and reloads only if the page still exists
    // and is open.
    router()->push(location, [self](const QVariant &) {
        if (self && self->m_open)
            self->refreshDetail();
    });
}

std::optional<QString> QSetDetailPageState::questionLocation(const ResumeQSetResponse &reply)
{
    // A reply without a question id gives none, and the caller then shows its no-question text.
    if (!reply.questionId)
        return std::nullopt;
    return RouteNames::questionDetail(*reply.questionId, reply.qsetId);
}

} // namespace morvane
