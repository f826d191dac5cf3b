/*
 * Drives the password-reset page. Static checks validate the identifier, code and new password.
 * sendCodeAsync asks the auth notifier for a reset code and starts the resend countdown with the
 * cooldown it returns. submitAsync checks every field, asks the notifier to reset and then routes
 * to the login page. The countdown, the sending flag and the submitting flag together decide
 * canSendCode, and any change to them emits flagsChanged. A channel switch is refused while a
 * submission runs; otherwise it wipes the identifier, the code and the countdown.
 */
#include "features/auth/presentation/pages/ForgotPasswordPageState.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/auth/presentation/widgets/SmsCodeInputState.h"

#include <QPointer>
#include <QRegularExpression>

namespace morvane {

QString ForgotPasswordPageState::wireValue(ResetChannel channel)
{
    // Any channel other than Email maps to "sms".
    return channel == Email ? QStringLiteral("email") : QStringLiteral("sms");
}

QString ForgotPasswordPageState::validateIdentifier(ResetChannel channel, const QString &value)
{
    // Emptiness is checked before the channel's format, so an empty field gets the prompt rather
    // than the format message. Callers pass an already trimmed value.
    if (value.isEmpty())
        return channel == Sms ? QStringLiteral("请输入手机号") : QStringLiteral("请输入邮箱");
    if (channel == Sms)
        return SmsCodeInputState::validatePhone(value) ? QString() : QStringLiteral("手机号格式不正确");
    // Unicode blanks count as blanks (a no-break space is no address).
    static const QRegularExpression email(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+\\.[^@\\s]+")),
        QRegularExpression::UseUnicodePropertiesOption);
    return email.match(value).hasMatch() ? QString() : QStringLiteral("邮箱格式不正确");
}

bool ForgotPasswordPageState::isStrongPassword(const QString &value)
{
    // Only ASCII letters and digits set the flags, so a non-Latin letter counts as neither. For
    // example "abcdefghi1" passes at 10 characters, while "abcdefghij" fails for lack of a digit.
    bool letter = false;
    bool digit = false;
    for (const QChar c : value) {
        letter = letter || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        digit = digit || (c >= u'0' && c <= u'9');
    }
    // The length is counted in UTF-16 code units.
    return value.length() >= 10 && letter && digit;
}

bool ForgotPasswordPageState::Errors::valid() const
{
    // An empty string means the field passed; check fills a field only when it fails.
    return identifier.isEmpty() && code.isEmpty() && newPassword.isEmpty() && confirmation.isEmpty();
}

ForgotPasswordPageState::Errors ForgotPasswordPageState::check(ResetChannel channel, const QString &identifier,
                                                               const QString &code, const QString &newPassword,
                                                               const QString &confirmation)
{
    Errors errors;
    // The identifier and code are trimmed for checking, just as submitAsync trims them for
    // sending. Passwords are compared as typed.
    errors.identifier = validateIdentifier(channel, identifier.trimmed());
    const QString trimmedCode = code.trimmed();
    // Only the length of the trimmed code is checked, and it is fixed at 6 here. Its characters
    // are not required to be digits.
    if (trimmedCode.isEmpty())
        errors.code = QStringLiteral("请输入验证码");
    else if (trimmedCode.length() != 6)
        errors.code = QStringLiteral("请输入 6 位验证码");
    if (newPassword.isEmpty())
        errors.newPassword = QStringLiteral("请输入新密码");
    else if (!isStrongPassword(newPassword))
        errors.newPassword = QStringLiteral("密码至少 10 位，且必须包含字母和数字");
    // The confirmation is compared with the raw new password even when that password itself failed
    // its check.
    if (confirmation.isEmpty())
        errors.confirmation = QStringLiteral("请再次输入新密码");
    else if (confirmation != newPassword)
        errors.confirmation = QStringLiteral("两次输入的密码不一致");
    return errors;
}

ForgotPasswordPageState::ForgotPasswordPageState(QObject *parent)
    : SessionPageState(WhenSignedIn::Stay, parent)
{
    // Each countdown tick re-emits flagsChanged, so countdown, canSendCode and sendButtonText
    // refresh together.
    connect(&m_countdown, &Countdown::remainingChanged, this, &ForgotPasswordPageState::flagsChanged);
}

QString ForgotPasswordPageState::sendButtonText() const
{
    // For example, 42 seconds left gives "42s"; once it reaches 0 the send label comes back.
    return countdown() > 0 ? QString::number(countdown()) + u's' : QStringLiteral("发送验证码");
}

void ForgotPasswordPageState::switchChannel(ResetChannel channel)
{
    // Refused during a submission so the fields being sent are not wiped. Choosing the current
    // channel again keeps the typed values.
    if (m_submitting || channel == m_channel)
        return;
    // The countdown belonged to the old channel's code, so it is cancelled.
    m_countdown.cancel();
    m_channel = channel;
    m_identifier.clear();
    m_code.clear();
    emit channelChanged();
    emit fieldsChanged();
}

void ForgotPasswordPageState::sendCode()
{
    // The returned task is not awaited; results reach the page only through its properties and
    // messages.
    sendCodeAsync();
}

QCoro::Task<void> ForgotPasswordPageState::sendCodeAsync()
{
    if (!canSendCode())
        co_return;
    // The channel and identifier are captured before the await, so the success message names the
    // channel that was asked for even if the user switches meanwhile.
    const ResetChannel channel = m_channel;
    const QString identifier = m_identifier.trimmed();
    if (const QString problem = validateIdentifier(channel, identifier); !problem.isEmpty()) {
        MessageService::instance().showError(problem);
        co_return;
    }
    setSendingCode(true);
    // The page may be destroyed while the request is pending. The guard then turns null and every
    // later member access is skipped.
    QPointer<ForgotPasswordPageState> self(this);
    // The notifier returns the cooldown in seconds, or 0 after a failure it has already turned
    // into an error state.
    const int cooldown = co_await authProvider().sendPasswordResetCode(wireValue(channel), identifier);
    if (!self)
        co_return;
    setSendingCode(false);
    // A zero or negative cooldown is treated as no code sent, so neither a countdown nor a success
    // message follows.
    if (cooldown <= 0)
        co_return;
    // The code went where it was asked for; a channel switched meanwhile
    // gets no countdown of the other one.
    if (channel == m_channel)
        startCountdown(cooldown);
    MessageService::instance().show(channel == Sms ? QStringLiteral("短信验证码已发送")
                                                   : QStringLiteral("邮箱验证码已发送"));
}

void ForgotPasswordPageState::startCountdown(int seconds)
{
    m_countdown.start(seconds);
}

void ForgotPasswordPageState::submit()
{
    submitAsync();
}

QCoro::Task<void> ForgotPasswordPageState::submitAsync()
{
    if (m_submitting)
        co_return;
    // The raw fields are passed because check trims the identifier and code itself. errorsChanged
    // is emitted even when the messages are unchanged.
    m_errors = check(m_channel, m_identifier, m_code, m_newPassword, m_confirmation);
    emit errorsChanged();
    if (!m_errors.valid())
        co_return;
    setSubmitting(true);
    QPointer<ForgotPasswordPageState> self(this);
    // The channel cannot change during the await, because switchChannel is refused while
    // submitting.
    const bool reset = co_await authProvider().resetPassword(wireValue(m_channel), m_identifier.trimmed(),
                                                             m_code.trimmed(), m_newPassword);
    if (!self)
        co_return;
    setSubmitting(false);
    // On failure the notifier has already set an error state, which SessionPageState shows while
    // this page is active; the page stays as it is.
    if (!reset)
        co_return;
    MessageService::instance().show(QStringLiteral("密码重置成功，请重新登录"));
    appRouterProvider().go(QStringLiteral("/login"));
}

void ForgotPasswordPageState::backToLogin()
{
    if (!m_submitting)
        appRouterProvider().go(QStringLiteral("/login"));
}

void ForgotPasswordPageState::setSendingCode(bool sending)
{
    // The signal is emitted only on a real change, and both setters feed the same flagsChanged
    // signal.
    if (m_sendingCode == sending)
        return;
    m_sendingCode = sending;
    emit flagsChanged();
}

void ForgotPasswordPageState::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    emit flagsChanged();
}

} // namespace morvane
