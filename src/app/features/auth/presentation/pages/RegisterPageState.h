/*
 * Declares the registration page's QML state. QML writes five text fields and two visibility
 * toggles directly, five error messages are refreshed on each submit, and the SMS code input is
 * exposed as a constant sub-object. Validation lives in the static check so it can run without a
 * page.
 */
#pragma once

#include "features/auth/presentation/pages/SessionPageState.h"
#include "features/auth/presentation/widgets/SmsCodeInputState.h"

#include <QString>

namespace morvane {

// The registration page: five fields checked on submit only, the code
// input, and the hand-over to the session, which signs the new account in.
class RegisterPageState : public morvane::SessionPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY fieldsChanged)
    Q_PROPERTY(QString code MEMBER m_code NOTIFY fieldsChanged)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY fieldsChanged)
    Q_PROPERTY(bool hidePassword MEMBER m_hidePassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool hideConfirmation MEMBER m_hideConfirmation NOTIFY fieldsChanged)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY errorsChanged)
    Q_PROPERTY(QString codeError READ codeError NOTIFY errorsChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY errorsChanged)
    Q_PROPERTY(morvane::SmsCodeInputState *smsCode READ smsCode CONSTANT)
public:
    // The messages under the fields; empty where a field passes.
    struct Errors
    {
        QString phone, code, username, password, confirmation;
        bool valid() const;
    };
    // Each field is checked independently. codeLength defaults to 6 for callers that have no code
    // input at hand.
    static Errors check(const QString &phone, const QString &code, const QString &username, const QString &password,
                        const QString &confirmation, int codeLength = 6);

    explicit RegisterPageState(QObject *parent = nullptr);

    QString phoneError() const { return m_errors.phone; }
    QString codeError() const { return m_errors.code; }
    QString usernameError() const { return m_errors.username; }
    QString passwordError() const { return m_errors.password; }
    QString confirmationError() const { return m_errors.confirmation; }
    // Returns the owned member, which lives exactly as long as the page; that is why the property
    // is CONSTANT.
    SmsCodeInputState *smsCode() { return &m_smsCode; }

    Q_INVOKABLE void submit();
    Q_INVOKABLE void onLogin();

signals:
    // Emitted for QML writes to any of the MEMBER fields.
    void fieldsChanged();
    void errorsChanged();

private:
    QString m_phone, m_code, m_username, m_password, m_confirmation;
    bool m_hidePassword = true;
    bool m_hideConfirmation = true;
    Errors m_errors;
    // Constructed after m_phone, which its phone getter reads.
    SmsCodeInputState m_smsCode;
};

} // namespace morvane
