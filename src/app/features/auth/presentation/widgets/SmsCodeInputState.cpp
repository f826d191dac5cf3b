/*
 * Drives the send button of an SMS code field from the phone getter and the send callback given at
 * construction. sendCodeAsync refuses while a request or a countdown is running, checks the
 * trimmed number, raises the sending flag, awaits the callback and starts the countdown from the
 * cooldown it returns. Every tick of the countdown and every change of the flag emit `changed`, so
 * QML re-reads countdown, canSend and buttonText together. sendCode is the entry that starts the
 * work without waiting for it and logs any exception instead of passing it on.
 */
#include "features/auth/presentation/widgets/SmsCodeInputState.h"

#include "core/messages/MessageService.h"
#include "core/network/Logging.h"

#include <QPointer>
#include <QRegularExpression>

namespace morvane {

SmsCodeInputState::SmsCodeInputState(std::function<QString()> phone, SendCode sendCode, QObject *parent, int codeLength,
                                     int countdownSeconds)
    : QObject(parent)
    , m_phone(std::move(phone))
    , m_sendCode(std::move(sendCode))
    , m_codeLength(codeLength)
    , m_countdownSeconds(countdownSeconds)
{
    // Forwarding each tick keeps countdown, canSend and buttonText notified, since all three read
    // the remaining seconds.
    connect(&m_countdown, &Countdown::remainingChanged, this, &SmsCodeInputState::changed);
}

bool SmsCodeInputState::validatePhone(const QString &phone)
{
    // ASCII digits only, and no line break before the end.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("1[3-9][0-9]{9}")));
    // The anchored pattern must cover the whole string: "13812345678" matches, while "12812345678"
    // fails on its second digit and a twelve-digit number fails on its length.
    return pattern.match(phone).hasMatch();
}

QString SmsCodeInputState::buttonText() const
{
    // With 42 seconds left the button reads "42s".
    return countdown() > 0 ? QString::number(countdown()) + u's' : QStringLiteral("获取验证码");
}

QString SmsCodeInputState::codeHint() const
{
    return QStringLiteral("请输入%1位验证码").arg(m_codeLength);
}

void SmsCodeInputState::sendCode()
{
    // The task is not kept; the catch inside it stops an exception from escaping a task nobody
    // awaits.
    [](QPointer<SmsCodeInputState> self) -> QCoro::Task<void> {
        try {
            co_await self->sendCodeAsync();
        } catch (...) {
            qCWarning(lcAuth) << "Sending an SMS code failed";
        }
    }(this);
}

QCoro::Task<void> SmsCodeInputState::sendCodeAsync()
{
    // A second tap while sending or counting down sends nothing.
    if (!canSend())
        co_return;
    const QString phone = m_phone().trimmed();
    if (phone.isEmpty()) {
        MessageService::instance().showError(QStringLiteral("请输入手机号"));
        co_return;
    }
    if (!validatePhone(phone)) {
        MessageService::instance().showError(QStringLiteral("手机号格式不正确"));
        co_return;
    }
    // Raising the flag before the await makes canSend false, which disables the button for the
    // whole request.
    setSending(true);
    // Tells whether the object was destroyed while the request was awaited; if it was, no member
    // is touched afterwards.
    QPointer<SmsCodeInputState> self(this);
    int cooldown = 0;
    try {
        cooldown = co_await m_sendCode(phone);
    } catch (...) {
        // The flag is lowered before rethrowing so the button works again after a failed request;
        // sendCode logs the rethrown exception.
        if (self)
            setSending(false);
        throw;
    }
    if (!self)
        co_return;
    // By the SendCode contract a cooldown below 1 means the send failed, so no countdown starts.
    if (cooldown < 1) {
        MessageService::instance().showError(QStringLiteral("验证码发送失败"));
    } else {
        startCountdown(cooldown);
        MessageService::instance().showSuccess(QStringLiteral("验证码已发送"));
    }
    setSending(false);
}

void SmsCodeInputState::startCountdown(int seconds)
{
    // A value below 1 falls back to the default from the constructor, 60 seconds unless another
    // was given.
    m_countdown.start(seconds < 1 ? m_countdownSeconds : seconds);
}

void SmsCodeInputState::setSending(bool sending)
{
    // An unchanged value emits nothing, which avoids needless property refreshes.
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit changed();
}

} // namespace morvane
