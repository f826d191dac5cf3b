/*
 * Drives one question page by following a per-question detail holder and the shared run-state
 * holder. It turns their states into the header, layout and run-panel properties, and answers run
 * and judge outcomes with messages and dialogs. Nothing is watched until QML calls
 * componentComplete. After that, a new question id rewatches the detail holder, while the run
 * holder is retained once and released in the destructor. Shortcut intents, submissions and the AI
 * opening pass through here, and signals hand the visible work back to the page.
 */
#include "features/question/presentation/pages/QuestionDetailPageState.h"

#include "core/messages/MessageService.h"
#include "core/utils/Ids.h"
#include "features/ai/presentation/providers/AiProviders.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/question/presentation/providers/QuestionDetailNotifier.h"
#include "features/question/presentation/providers/QuestionProviders.h"
#include "features/question/presentation/providers/RunNotifier.h"

#include <QClipboard>
#include <QGuiApplication>

namespace morvane {

QuestionDetailPageState::QuestionDetailPageState(QObject *parent)
    : QObject(parent)
{
    // The layout comes from the variant, which comes from the loaded question, so every question
    // change may also change the layout.
    connect(this, &QuestionDetailPageState::questionChanged, this, &QuestionDetailPageState::layoutChanged);
}

QuestionDetailPageState::~QuestionDetailPageState()
{
    // Balances the retain in watchRun; m_run is only set there, so it stays null for a page that
    // never completed.
    if (m_run)
        m_run->release();
}

void QuestionDetailPageState::componentComplete()
{
    m_complete = true;
    languagesProvider().reloadIfFailed();
    watchRun();
    watchDetail();
}

void QuestionDetailPageState::setQuestionId(qint64 id)
{
    // Repeating the same id does nothing. Before componentComplete the id is only stored, and the
    // first watchDetail uses it.
    if (id == m_questionId)
        return;
    m_questionId = id;
    emit questionIdChanged();
    if (m_complete)
        watchDetail();
}

void QuestionDetailPageState::setQsetId(const QVariant &qsetId)
{
    const std::optional<qint64> next = idFromVariant(qsetId);
    // Compared as optionals, so going from no set to a set, or between two sets, both notify.
    if (next == m_qsetId)
        return;
    m_qsetId = next;
    emit qsetIdChanged();
}

void QuestionDetailPageState::watchDetail()
{
    // Drops the link to the previous question's holder so that its later changes no longer reach
    // this page.
    QObject::disconnect(m_detailConnection);
    // Holders are keyed by question id in the root scope, so pages on the same question share one
    // holder.
    m_detail = &questionDetailProvider(m_questionId);
    m_detailConnection = connect(m_detail, &Holder::stateChanged, this, &QuestionDetailPageState::questionChanged);
    // A holder rebuilt since its last load (sign-out) loads again here.
    m_detail->ensureLoaded();
    // Both signals fire even when the holder is unchanged, so QML rereads detail and every header
    // property.
    emit detailChanged();
    emit questionChanged();
}

void QuestionDetailPageState::watchRun()
{
    // One run holder serves every page; retain keeps it alive while this page exists.
    m_run = &runStateProvider();
    m_run->retain();
    // A newly opened page never shows another question's run or verdict.
    m_run->reset();
    // Connected after the reset: the page reacts to what happens while it
    // is open, never to the state it found.
    connect(m_run, &Holder::stateChanged, this, &QuestionDetailPageState::onRunStateChanged);
    emit runChanged();
    emit runViewChanged();
}

void QuestionDetailPageState::onRunStateChanged()
{
    // The run panel follows every change, whether the page is active or not.
    emit runViewChanged();
    // The run state is shared: a page under another one, or hidden, keeps
    // quiet, or one run would speak once per open page.
    if (!m_active)
        return;
    const RunState &state = m_run->state();
    if (const auto *error = std::get_if<RunError>(&state)) {
        MessageService::instance().showError(error->message);
    } else if (const auto *judged = std::get_if<RunJudgeComplete>(&state)) {
        if (judged->result.correct) {
            // The reward is read from the loaded question, and passed as nullopt while none is
            // loaded.
            const std::optional<int> rewardPoints = isLoaded() ? m_detail->question().rewardPoints : std::nullopt;
            // User stats reload only when the earned points, with none counted as 0, are above
            // zero.
            if (earnedPoints(judged->result, rewardPoints).value_or(0) > 0)
                reloadUserStats(); // the rail's score shows the new total
            showJudgeSuccessDialog(judged->result, rewardPoints);
        } else {
            MessageService::instance().showError(wrongAnswerMessage(judged->result));
        }
    }
}

QString QuestionDetailPageState::wrongAnswerMessage(const JudgeResult &result)
{
    // Whitespace-only messages count as empty; for example, "  " falls back to the default text.
    const QString message = result.msg.trimmed();
    return message.isEmpty() ? QStringLiteral("答案不正确") : message;
}

void QuestionDetailPageState::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

AsyncHolder *QuestionDetailPageState::languages() const
{
    return &languagesProvider();
}

bool QuestionDetailPageState::isLoaded() const
{
    // m_detail is null before componentComplete, so every header getter falls back to its
    // placeholder until then.
    return m_detail && m_detail->isLoaded();
}

PageVariant QuestionDetailPageState::variant() const
{
    // Until the question loads, the page uses the classic variant.
    return isLoaded() ? morvane::resolveVariant(m_detail->question().style) : PageVariant::Classic;
}

QString QuestionDetailPageState::title() const
{
    return isLoaded() ? m_detail->question().title : QStringLiteral("题目详情");
}

int QuestionDetailPageState::difficultyStars() const
{
    return isLoaded() ? morvane::resolveDifficultyStars(m_detail->question().difficulty) : 0;
}

QString QuestionDetailPageState::styleBadge() const
{
    return isLoaded() ? morvane::styleBadgeText(m_detail->question().style) : QString();
}

// For example, (News, true) and (News, false) both give Reading; otherwise (Shell, false) gives
// Workspace, any other wide variant gives Split, and any mobile one gives Tabs.
QuestionDetailPageState::Layout QuestionDetailPageState::layoutFor(PageVariant variant, bool mobile)
{
    if (variant == PageVariant::News)
        return Reading;
    if (mobile)
        return Tabs;
    return variant == PageVariant::Shell ? Workspace : Split;
}

void QuestionDetailPageState::setMobile(bool mobile)
{
    if (mobile == m_mobile)
        return;
    m_mobile = mobile;
    // Only the layout depends on width; the variant is left as it was.
    emit layoutChanged();
}

void QuestionDetailPageState::retry()
{
    // Retries both sources the page needs: a failed languages load and the question detail.
    languagesProvider().reloadIfFailed();
    if (m_detail)
        m_detail->loadDetail();
}

void QuestionDetailPageState::toggleFavorite()
{
    if (m_detail)
        m_detail->toggleFavorite();
}

void QuestionDetailPageState::copyQuestionContent()
{
    if (!isLoaded())
        return;
    // questionCopyText builds the text from the loaded question, and a short message confirms the
    // copy.
    QGuiApplication::clipboard()->setText(questionCopyText(m_detail->question()));
    MessageService::instance().show(QStringLiteral("题目内容已复制"));
}

RunPanelView QuestionDetailPageState::runView() const
{
    // Before watchRun the panel shows an idle state.
    return m_run ? RunPanelView::of(m_run->state()) : RunPanelView::of(RunState(RunIdle{}));
}

void QuestionDetailPageState::setAnswerText(const QString &text)
{
    if (text == m_answerText)
        return;
    m_answerText = text;
    emit answerTextChanged();
}

void QuestionDetailPageState::setRunInputText(const QString &text)
{
    if (text == m_runInputText)
        return;
    m_runInputText = text;
    emit runInputTextChanged();
}

void QuestionDetailPageState::onRun(const QString &code, const QString &language)
{
    // The run input is taken from the page's stored text, not passed in by the caller.
    if (m_run)
        m_run->runCode(code, m_runInputText, language);
}

bool QuestionDetailPageState::onSubmit()
{
    // Trimmed first, so an answer of only spaces counts as empty.
    const QString answer = m_answerText.trimmed();
    if (answer.isEmpty()) {
        MessageService::instance().show(QStringLiteral("请输入答案后再提交"));
        return false;
    }
    // Without a run holder, which is the case before componentComplete, nothing is sent and false
    // is returned.
    if (!m_run)
        return false;
    // Only the answer is judged, never the editor's code.
    m_run->submitCode(answer, isLoaded() ? m_detail->question().id : m_questionId);
    return true;
}

bool QuestionDetailPageState::submitRunOutputAsAnswer()
{
    if (!m_run)
        return false;
    // Only a finished run has output to submit; a running, failed or judged state returns false.
    const auto *complete = std::get_if<RunComplete>(&m_run->state());
    if (!complete)
        return false;
    const QString output = complete->status.outputText().trimmed();
    if (output.isEmpty()) {
        MessageService::instance().show(QStringLiteral("暂无可提交的输出内容"));
        return false;
    }
    // Goes through setAnswerText so the answer box shows what is sent; onSubmit then repeats the
    // trim and the empty check.
    setAnswerText(output);
    return onSubmit();
}

void QuestionDetailPageState::resetRun()
{
    if (m_run)
        m_run->reset();
}

void QuestionDetailPageState::showJudgeSuccessDialog(const JudgeResult &result, std::optional<int> rewardPoints)
{
    // A second correct verdict while the dialog is open shows nothing more.
    if (m_successDialogShown)
        return;
    m_successDialogShown = true;
    emit successDialogShownChanged();
    // The points line is built from the same earned points that decided the stats reload.
    emit judgeSuccessDialogRequested(result.msg, pointsLine(earnedPoints(result, rewardPoints)), result.completedSet);
}

void QuestionDetailPageState::successDialogClosed()
{
    if (!m_successDialogShown)
        return;
    m_successDialogShown = false;
    emit successDialogShownChanged();
}

bool QuestionDetailPageState::performIntent(Intent intent)
{
    // Run and shortcut help work without a loaded question; every other intent needs one.
    switch (intent) {
    case RunIntent:
        emit runRequested();
        return true;
    case OpenShortcutHelpIntent:
        emit shortcutHelpRequested();
        return true;
    default:
        break;
    }
    if (!isLoaded())
        return false;
    switch (intent) {
    case OpenAiIntent:
        openAiAssistant();
        break;
    case SubmitIntent:
        emit submitRequested();
        break;
    case PrevQuestionIntent:
    case NextQuestionIntent:
        // One signal serves both directions: true for the next question, false for the previous
        // one.
        emit adjacentQuestionRequested(intent == NextQuestionIntent);
        break;
    default:
        break;
    }
    // True for a loaded question even when the intent matched no case.
    return true;
}

void QuestionDetailPageState::openAiAssistant()
{
    // The task is started and not awaited; openAi guards itself against a second opening and
    // against the page being destroyed.
    openAi();
}

QCoro::Task<void> QuestionDetailPageState::openAi()
{
    if (m_openingAi || !isLoaded())
        co_return;
    m_openingAi = true;
    emit isOpeningAiChanged();
    // Lets the code after the await tell whether the page was destroyed meanwhile.
    QPointer<QuestionDetailPageState> self(this);
    // A copy is taken before the await, so the request uses this question's id and title whatever
    // the holder does later.
    const Question question = m_detail->question();
    const std::optional<QString> conversationId = co_await conversationForQuestion(question.id, question.title);
    // The page is gone, so none of its members may be touched.
    if (!self)
        co_return;
    // Another page covered this one meanwhile: it opens nothing and says
    // nothing; the conversation is kept for the next opening.
    if (!m_active) {
        // Clears the opening flag so that a later request can start again.
        aiAssistantClosed();
        co_return;
    }
    if (!conversationId) {
        MessageService::instance().showError(QStringLiteral("打开 AI 助手失败"));
        aiAssistantClosed();
        co_return;
    }
    // m_openingAi stays true until the chat dialog reports that it closed through
    // aiAssistantClosed.
    emit aiChatReady(*conversationId);
}

void QuestionDetailPageState::aiAssistantClosed()
{
    // A close with no opening in progress is ignored, so the signal fires only on a real change.
    if (!m_openingAi)
        return;
    m_openingAi = false;
    emit isOpeningAiChanged();
}

} // namespace morvane
