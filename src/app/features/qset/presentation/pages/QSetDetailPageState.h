#pragma once

#include "core/router/AppRouter.h"
#include "core/utils/Ids.h"
#include "features/qset/domain/QSetState.h"
#include "features/qset/presentation/providers/QSetDetailNotifier.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// The logic of one open set detail page: its flags, joining (with the
// invite code the page asks for), resuming, the open-time marking of the
// current learning set and the breathing of the question dots. It lives as
// long as its page; once closed, late replies change nothing, show nothing
// and navigate nowhere.
class QSetDetailPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double qsetId READ qsetIdValue WRITE setQsetIdValue NOTIFY qsetIdChanged)
    Q_PROPERTY(morvane::QSetDetailNotifier *detail READ detail NOTIFY qsetIdChanged)
    // The app's router unless a test gives its own.
    Q_PROPERTY(morvane::AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(bool joining READ joining NOTIFY flagsChanged)
    Q_PROPERTY(bool resuming READ resuming NOTIFY flagsChanged)
    Q_PROPERTY(bool marking READ marking NOTIFY flagsChanged)
    // A set id, or null before the first open-time marking.
    Q_PROPERTY(QVariant lastAutoMarkedQsetId READ lastAutoMarkedQsetIdValue NOTIFY flagsChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // The loaded set's questions in dot order; empty unless loaded.
    Q_PROPERTY(QVariantList questions READ questions NOTIFY questionsChanged)
    // The breathing controller's value, 0 to 1, repeating every 1600 ms.
    Q_PROPERTY(qreal breath READ breath NOTIFY breathChanged)
    // Whether the dots are on screen: the breathing pauses while they are
    // not (another page on top, the window hidden, no questions).
    Q_PROPERTY(bool breathing READ breathing WRITE setBreathing NOTIFY breathingChanged)

public:
    static constexpr int breathPeriodMs = 1600;
    static constexpr int resumeMessageMs = 4000;

    explicit QSetDetailPageState(QObject *parent = nullptr);
    ~QSetDetailPageState() override;

    void classBegin() override {}
    void componentComplete() override;

    qint64 qsetId() const { return m_qsetId; }
    void setQsetId(qint64 id);
    double qsetIdValue() const { return double(m_qsetId); }
    void setQsetIdValue(double id) { setQsetId(idFromQml(id)); }
    QSetDetailNotifier *detail() const { return m_detail; }
    AppRouter *router() const;
    void setRouter(AppRouter *router);
    bool joining() const { return m_joining; }
    bool resuming() const { return m_resuming; }
    bool marking() const { return m_marking; }
    std::optional<qint64> lastAutoMarkedQsetId() const { return m_lastAutoMarked; }
    QVariant lastAutoMarkedQsetIdValue() const;
    bool isOpen() const { return m_open; }
    QVariantList questions() const { return m_questions; }
    qreal breath() const { return m_breath; }
    bool breathing() const { return m_breathing; }
    void setBreathing(bool breathing);
    const QVariantAnimation &breathController() const { return m_breathController; }

    // Questions with an order first, ascending; the others after them in the
    // order the set delivered them.
    static QList<QSetQuestion> orderQuestions(const QList<QSetQuestion> &questions);

    // The page has closed: the breathing stops and nothing that is still
    // running reaches the page any more.
    Q_INVOKABLE void close();

    Q_INVOKABLE void refreshDetail();
    QCoro::Task<void> refreshDetailAsync();

    // The action button of a set that is not joined; an invite-only set asks
    // for the code first.
    Q_INVOKABLE void onJoin();
    // The code the invite-code dialog gave.
    Q_INVOKABLE void onJoinWithInviteCode(const QString &code);
    QCoro::Task<void> join(std::optional<QString> inviteCode);
    void handleJoinResult(const JoinResult &result);
    QCoro::Task<void> resumeAfterJoin();

    // "继续学习".
    Q_INVOKABLE void onResume();
    QCoro::Task<void> resume();

    // Runs on every change of the loaded state; marks a joined set at most
    // once per page and set id.
    void scheduleMarkCurrentLearningOnOpen();
    QCoro::Task<void> markCurrentLearningOnOpen(qint64 setId);

    // The set becomes the current learning set in the list, on the home
    // dashboard and in the local value the dashboard resumes from.
    void markAsCurrentLearningQSet(qint64 setId);

    // Whether a dot opens its question: only in a joined set, never a locked one.
    Q_INVOKABLE bool canOpenQuestion(const morvane::QSetQuestion &question) const;
    // Opens the question and reloads the set when the learner comes back.
    Q_INVOKABLE void onQuestionDotTap(const morvane::QSetQuestion &question);

signals:
    void qsetIdChanged();
    void routerChanged();
    void flagsChanged();
    void openChanged();
    void questionsChanged();
    void breathChanged();
    void breathingChanged();
    // A red snack bar for the page to show.
    // The page opens the invite-code dialog; a code it gives comes back
    // through onJoinWithInviteCode.
    void inviteCodeRequested();

private:
    void watchDetail();
    void onDetailChanged();
    const QSetDetailLoaded *loaded() const;
    void setJoining(bool joining);
    void setResuming(bool resuming);
    void setMarking(bool marking);
    // Both resume paths: the flag, the reply's set marked current, then its
    // question opened, or a red snack bar with the matching text.
    QCoro::Task<void> resumeAndOpen(QString failedText, QString noQuestionText);
    // Pushes `location` and reloads the set once that screen has closed.
    void openAndRefreshOnReturn(const QString &location);
    // Where a resume reply sends the learner; none without a usable question.
    static std::optional<QString> questionLocation(const ResumeQSetResponse &reply);

    qint64 m_qsetId = 0;
    bool m_complete = false;
    bool m_open = true;
    bool m_joining = false;
    bool m_resuming = false;
    bool m_marking = false;
    std::optional<qint64> m_lastAutoMarked;
    QPointer<QSetDetailNotifier> m_detail;
    QPointer<AppRouter> m_router;
    QMetaObject::Connection m_detailConnection;
    QVariantList m_questions;
    QVariantAnimation m_breathController;
    qreal m_breath = 0;
    bool m_breathing = true;
};

} // namespace morvane
