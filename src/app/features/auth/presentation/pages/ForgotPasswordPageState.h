/*
 * Declares the reset page's QML-facing state. QML writes the text fields and visibility toggles
 * straight into members. The busy flags, the countdown, the button text and the per-field messages
 * from the last submit are read-only. Properties are grouped by notify signal: fieldsChanged
 * covers all inputs, flagsChanged the countdown and busy flags, and errorsChanged the four
 * messages. The static helpers hold the validation so it can run without an instance.
 */
#pragma once

#include "core/utils/Countdown.h"
#include "features/auth/presentation/pages/SessionPageState.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace morvane {

// The password-reset page: a code by SMS or e-mail, then the new password.
// The session state does not change on a reset; the page keeps its own busy
// flags.
class ForgotPasswordPageState : public morvane::SessionPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ResetChannel channel READ channel NOTIFY channelChanged)
    Q_PROPERTY(QString identifier MEMBER m_identifier NOTIFY fieldsChanged)
    Q_PROPERTY(QString code MEMBER m_code NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword MEMBER m_newPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY fieldsChanged)
    Q_PROPERTY(bool hideNewPassword MEMBER m_hideNewPassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool hideConfirmation MEMBER m_hideConfirmation NOTIFY fieldsChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY flagsChanged)
    Q_PROPERTY(bool sendingCode READ sendingCode NOTIFY flagsChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY flagsChanged)
    Q_PROPERTY(bool canSendCode READ canSendCode NOTIFY flagsChanged)
    Q_PROPERTY(QString sendButtonText READ sendButtonText NOTIFY flagsChanged)
    Q_PROPERTY(QString identifierError READ identifierError NOTIFY errorsChanged)
    Q_PROPERTY(QString codeError READ codeError NOTIFY errorsChanged)
    Q_PROPERTY(QString newPasswordError READ newPasswordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY errorsChanged)
public:
    // Sms is the default channel; wireValue gives the string sent to the server for each one.
    enum ResetChannel { Sms, Email };
    Q_ENUM(ResetChannel)

    static QString wireValue(ResetChannel channel);
    // The message for an unusable identifier, or an empty text.
    static QString validateIdentifier(ResetChannel channel, const QString &value);
    // True for at least 10 characters that include an ASCII letter and an ASCII digit.
    static bool isStrongPassword(const QString &value);

    // One message per field, empty where the field passed.
    struct Errors
    {
        QString identifier, code, newPassword, confirmation;
        bool valid() const;
    };
    // Depends only on its arguments and returns every field's message at once instead of stopping
    // at the first failure.
    static Errors check(ResetChannel channel, const QString &identifier, const QString &code,
                        const QString &newPassword, const QString &confirmation);

    explicit ForgotPasswordPageState(QObject *parent = nullptr);

    ResetChannel channel() const { return m_channel; }
    int countdown() const { return m_countdown.remaining(); }
    bool sendingCode() const { return m_sendingCode; }
    bool submitting() const { return m_submitting; }
    // A code can be sent only once the countdown has ended and no send or submit is in flight.
    bool canSendCode() const { return countdown() <= 0 && !m_sendingCode && !m_submitting; }
    QString sendButtonText() const;
    QString identifierError() const { return m_errors.identifier; }
    QString codeError() const { return m_errors.code; }
    QString newPasswordError() const { return m_errors.newPassword; }
    QString confirmationError() const { return m_errors.confirmation; }
    // Gives direct access to the timer; its changes still reach QML through the remainingChanged
    // connection made in the constructor.
    Countdown &countdownTimer() { return m_countdown; }

    Q_INVOKABLE void switchChannel(morvane::ForgotPasswordPageState::ResetChannel channel);
    Q_INVOKABLE void sendCode();
    QCoro::Task<void> sendCodeAsync();
    // Only starts the timer; it does not check canSendCode.
    void startCountdown(int seconds);
    Q_INVOKABLE void submit();
    QCoro::Task<void> submitAsync();
    Q_INVOKABLE void backToLogin();

signals:
    void channelChanged();
    // Emitted by switchChannel, and also when QML writes any of the MEMBER properties that name
    // it.
    void fieldsChanged();
    void flagsChanged();
    void errorsChanged();

private:
    void setSendingCode(bool sending);
    void setSubmitting(bool submitting);

    ResetChannel m_channel = Sms;
    QString m_identifier, m_code, m_newPassword, m_confirmation;
    bool m_hideNewPassword = true;
    bool m_hideConfirmation = true;
    bool m_sendingCode = false;
    bool m_submitting = false;
    Errors m_errors;
    // Its remaining seconds back both countdown and sendButtonText.
    Countdown m_countdown;
};

} // namespace morvane
