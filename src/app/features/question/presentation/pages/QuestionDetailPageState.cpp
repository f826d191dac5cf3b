#include "features/question/presentation/pages/QuestionDetailPageState.h"

#include "features/question/presentation/providers/QuestionDetailNotifier.h"
#include "features/question/presentation/providers/QuestionProviders.h"
#include "features/question/presentation/providers/RunNotifier.h"

#include <QClipboard>
#include <QGuiApplication>

namespace morvane {

QuestionDetailPageState::QuestionDetailPageState(QObject *parent)
    : QObject(parent)
{
    connect(this, &QuestionDetailPageState::questionChanged, this, &QuestionDetailPageState::layoutChanged);
}

QuestionDetailPageState::~QuestionDetailPageState()
{
    if (m_run)
        m_run->release();
}

void QuestionDetailPageState::componentComplete()
{
    m_complete = true;
    watchRun();
    watchDetail();
}

void QuestionDetailPageState::setQuestionId(int id)
{
    if (id == m_questionId)
        return;
    m_questionId = id;
    emit questionIdChanged();
    if (m_complete)
        watchDetail();
}

void QuestionDetailPageState::setQsetId(const QVariant &qsetId)
{
    std::optional<int> next;
    if (qsetId.isValid() && !qsetId.isNull()) {
        bool ok = false;
        const int value = qsetId.toInt(&ok);
        if (ok)
            next = value;
    }
    if (next == m_qsetId)
        return;
    m_qsetId = next;
    emit qsetIdChanged();
}

void QuestionDetailPageState::watchDetail()
{
    QObject::disconnect(m_detailConnection);
    m_detail = &questionDetailProvider(m_questionId);
    m_detailConnection = connect(m_detail, &Holder::stateChanged, this, &QuestionDetailPageState::questionChanged);
    // A holder rebuilt since its last load (sign-out) loads again here.
    m_detail->ensureLoaded();
    emit detailChanged();
    emit questionChanged();
}

void QuestionDetailPageState::watchRun()
{
    m_run = &runStateProvider();
    m_run->retain();
    // A newly opened page never shows another question's run or verdict.
    m_run->reset();
    emit runChanged();
}

AsyncHolder *QuestionDetailPageState::languages() const
{
    return &languagesProvider();
}

bool QuestionDetailPageState::isLoaded() const
{
    return m_detail && m_detail->isLoaded();
}

PageVariant QuestionDetailPageState::variant() const
{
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
    emit layoutChanged();
}

void QuestionDetailPageState::retry()
{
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
    QGuiApplication::clipboard()->setText(questionCopyText(m_detail->question()));
    emit snackBarRequested(QStringLiteral("题目内容已复制"), false, 4000);
}

void QuestionDetailPageState::onRun(const QString &code, const QString &input, const QString &language)
{
    if (m_run)
        m_run->runCode(code, input, language);
}

bool QuestionDetailPageState::performIntent(Intent intent)
{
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
        emit aiAssistantRequested();
        break;
    case SubmitIntent:
        emit submitRequested();
        break;
    case PrevQuestionIntent:
    case NextQuestionIntent:
        emit adjacentQuestionRequested(intent == NextQuestionIntent);
        break;
    default:
        break;
    }
    return true;
}

} // namespace morvane
