#pragma once

#include "core/state/AsyncValue.h"
#include "core/utils/Ids.h"
#include "features/question/presentation/providers/QuestionDetailNotifier.h"
#include "features/question/presentation/providers/RunNotifier.h"
#include "features/question/presentation/utils/QuestionPageRules.h"
#include "features/question/presentation/widgets/run/RunPanelRules.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The logic of one open question page: which holders it watches, the
// variant and layout it shows, the header's texts, copying, running and
// judging with the feedback on run state changes, and the page's keyboard
// intents. It lives exactly as long as its page, so work that ends after
// the page closed finds it gone.
class QuestionDetailPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double questionId READ questionIdValue WRITE setQuestionIdValue NOTIFY questionIdChanged)
    // A set id, or null / undefined outside a set.
    Q_PROPERTY(QVariant qsetId READ qsetIdValue WRITE setQsetId NOTIFY qsetIdChanged)
    Q_PROPERTY(bool hasQset READ hasQset NOTIFY qsetIdChanged)
    Q_PROPERTY(morvane::QuestionDetailNotifier *detail READ detail NOTIFY detailChanged)
    Q_PROPERTY(morvane::RunNotifier *run READ run NOTIFY runChanged)
    Q_PROPERTY(morvane::AsyncHolder *languages READ languages CONSTANT)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY questionChanged)
    Q_PROPERTY(morvane::QuestionPageVariant::Variant variant READ variant NOTIFY questionChanged)
    Q_PROPERTY(QString title READ title NOTIFY questionChanged)
    Q_PROPERTY(int difficultyStars READ difficultyStars NOTIFY questionChanged)
    Q_PROPERTY(QString styleBadge READ styleBadge NOTIFY questionChanged)
    // The page's width class: phones get tabs.
    Q_PROPERTY(bool mobile READ isMobile WRITE setMobile NOTIFY layoutChanged)
    Q_PROPERTY(morvane::QuestionDetailPageState::Layout layout READ layout NOTIFY layoutChanged)
    // The run panel: what the output box shows, and the texts of the answer
    // box and the run input, which outlive a change of layout.
    Q_PROPERTY(morvane::RunPanelView runView READ runView NOTIFY runViewChanged)
    Q_PROPERTY(QString answerText READ answerText WRITE setAnswerText NOTIFY answerTextChanged)
    Q_PROPERTY(QString runInputText READ runInputText WRITE setRunInputText NOTIFY runInputTextChanged)
    Q_PROPERTY(bool isSuccessDialogShown READ isSuccessDialogShown NOTIFY successDialogShownChanged)
    // Whether the page is the visible top page: only then does it answer the
    // shared run state with messages and dialogs.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // From asking for the AI assistant until its dialog closes.
    Q_PROPERTY(bool isOpeningAi READ isOpeningAi NOTIFY isOpeningAiChanged)

public:
    enum Layout { Tabs, Split, Workspace, Reading };
    Q_ENUM(Layout)

    // The page's keyboard actions.
    enum Intent {
        OpenAiIntent,
        RunIntent,
        SubmitIntent,
        OpenShortcutHelpIntent,
        PrevQuestionIntent,
        NextQuestionIntent
    };
    Q_ENUM(Intent)

    explicit QuestionDetailPageState(QObject *parent = nullptr);
    ~QuestionDetailPageState() override;

    void classBegin() override {}
    void componentComplete() override;

    qint64 questionId() const { return m_questionId; }
    void setQuestionId(qint64 id);
    double questionIdValue() const { return double(m_questionId); }
    void setQuestionIdValue(double id) { setQuestionId(idFromQml(id)); }
    std::optional<qint64> qsetId() const { return m_qsetId; }
    QVariant qsetIdValue() const { return m_qsetId ? QVariant(*m_qsetId) : QVariant(); }
    void setQsetId(const QVariant &qsetId);
    bool hasQset() const { return m_qsetId.has_value(); }

    QuestionDetailNotifier *detail() const { return m_detail; }
    RunNotifier *run() const { return m_run; }
    AsyncHolder *languages() const;
    bool isLoaded() const;
    PageVariant variant() const;
    // The header title: the question's own once loaded, "题目详情" before.
    QString title() const;
    int difficultyStars() const;
    // The badge text of the question's style, empty for the classic page.
    QString styleBadge() const;

    bool isMobile() const { return m_mobile; }
    void setMobile(bool mobile);
    Layout layout() const { return layoutFor(variant(), m_mobile); }
    // Tabs on phones, side by side wider up; news reads the same at every width.
    static Layout layoutFor(PageVariant variant, bool mobile);

    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void copyQuestionContent();
    RunPanelView runView() const;
    QString answerText() const { return m_answerText; }
    void setAnswerText(const QString &text);
    QString runInputText() const { return m_runInputText; }
    void setRunInputText(const QString &text);
    bool isSuccessDialogShown() const { return m_successDialogShown; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // What a wrong verdict says: the service's message, or "答案不正确".
    static QString wrongAnswerMessage(const JudgeResult &result);

    // Runs `code` in `language` with the run input as typed.
    Q_INVOKABLE void onRun(const QString &code, const QString &language);
    // Sends the trimmed answer for judging; false, with a message, when it
    // is empty.
    Q_INVOKABLE bool onSubmit();
    // Puts a finished run's trimmed output into the answer box and submits
    // it; false when nothing was sent.
    Q_INVOKABLE bool submitRunOutputAsAnswer();
    // "清空": back to an idle run state; the texts stay.
    Q_INVOKABLE void resetRun();
    // Opens the success dialog unless one is open already.
    void showJudgeSuccessDialog(const JudgeResult &result, std::optional<int> rewardPoints);
    // The dialog closed, whichever way.
    Q_INVOKABLE void successDialogClosed();
    // Acts on a shortcut; false when the intent needs a loaded question and
    // there is none yet.
    Q_INVOKABLE bool performIntent(morvane::QuestionDetailPageState::Intent intent);
    bool isOpeningAi() const { return m_openingAi; }
    // The question's one conversation, made at the first opening; the page
    // then shows the chat (aiChatReady). Ignored while one opening runs.
    Q_INVOKABLE void openAiAssistant();
    QCoro::Task<void> openAi();
    // The chat's dialog closed.
    Q_INVOKABLE void aiAssistantClosed();

signals:
    void questionIdChanged();
    void qsetIdChanged();
    void detailChanged();
    void runChanged();
    void questionChanged();
    void layoutChanged();
    // Actions that belong to the page's panels (run, submit, set navigation,
    // AI tutor) and to its dialogs.
    void runRequested();
    void submitRequested();
    void adjacentQuestionRequested(bool next);
    void shortcutHelpRequested();
    void runViewChanged();
    void answerTextChanged();
    void runInputTextChanged();
    void successDialogShownChanged();
    void activeChanged();
    void isOpeningAiChanged();
    void aiChatReady(const QString &conversationId);
    // `pointsLine` is empty when no points were earned.
    void judgeSuccessDialogRequested(const QString &message, const QString &pointsLine, bool completedSet);

private:
    void watchDetail();
    void watchRun();
    void onRunStateChanged();

    qint64 m_questionId = 0;
    std::optional<qint64> m_qsetId;
    bool m_complete = false;
    bool m_mobile = false;
    bool m_active = true;
    QPointer<QuestionDetailNotifier> m_detail;
    QPointer<RunNotifier> m_run;
    QMetaObject::Connection m_detailConnection;
    QString m_answerText;
    QString m_runInputText;
    bool m_successDialogShown = false;
    bool m_openingAi = false;
};

} // namespace morvane
