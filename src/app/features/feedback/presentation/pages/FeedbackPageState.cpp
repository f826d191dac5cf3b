/*
 * Holds the feedback page's title and content and sends them once through the feedback repository.
 * A submitting flag blocks a second send while one is pending. After the await, the outcome picks
 * one of three messages: possibly sent, failed with its reason, or sent. Only the last clears both
 * texts.
 */
#include "features/feedback/presentation/pages/FeedbackPageState.h"

#include "core/messages/MessageService.h"
#include "core/network/ApiException.h"
#include "core/network/RequestError.h"
#include "features/feedback/presentation/providers/FeedbackProviders.h"

#include <QPointer>

namespace morvane {

FeedbackPageState::FeedbackPageState(QObject *parent)
    : QObject(parent)
{
}

void FeedbackPageState::setTitle(const QString &title)
{
    // Equal text emits nothing, so writing back the same value leaves fieldsChanged quiet.
    if (m_title == title)
        return;
    m_title = title;
    emit fieldsChanged();
}

void FeedbackPageState::setContent(const QString &content)
{
    if (m_content == content)
        return;
    m_content = content;
    emit fieldsChanged();
}

void FeedbackPageState::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    emit submittingChanged();
}

void FeedbackPageState::submit()
{
    submitAsync();
}

QCoro::Task<void> FeedbackPageState::submitAsync()
{
    const QString title = m_title.trimmed();
    const QString content = m_content.trimmed();
    if (m_submitting || title.isEmpty() || content.isEmpty())
        co_return;
    setSubmitting(true);
    // The page may be destroyed during the await; the QPointer then turns null, and nothing after
    // the check touches members.
    QPointer<FeedbackPageState> self(this);
    std::exception_ptr failure;
    try {
        co_await feedbackRepositoryProvider().submit(content, title);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && outcomeUnknown(failure)) {
        // It may have arrived: not called a failure, not sent again by
        // itself; the texts stay, so nothing is lost either way.
        MessageService::instance().show(
            QStringLiteral("网络异常，反馈可能已经提交成功，请勿重复提交；如需补充，可稍后再次提交"));
    } else if (failure) {
        // The texts stay for another try; the learner learns why it failed.
        MessageService::instance().showError(QStringLiteral("反馈提交失败：") + errorMessage(failure));
    } else {
        // Both fields are cleared first and then announced with a single fieldsChanged.
        m_title.clear();
        m_content.clear();
        emit fieldsChanged();
        MessageService::instance().show(QStringLiteral("反馈已提交"));
    }
    // Reached on all three outcomes, so submitting is false again whichever message was shown.
    setSubmitting(false);
}

} // namespace morvane
