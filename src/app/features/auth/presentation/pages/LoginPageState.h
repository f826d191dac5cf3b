#pragma once

#include "features/auth/presentation/pages/SessionPageState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The state and steps of the login page: the typed fields, its three flags,
// the field errors of the last submission; while a sign-in runs (`busy`)
// every control of the page is disabled. It lives exactly as long as its page, so work that ends after the
// page closed finds it gone.
class LoginPageState : public morvane::SessionPageState, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString account READ account WRITE setAccount NOTIFY accountChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool hidePassword READ hidePassword WRITE setHidePassword NOTIFY hidePasswordChanged)
    Q_PROPERTY(bool rememberAccount READ rememberAccount NOTIFY rememberAccountChanged)
    Q_PROPERTY(bool consent READ consent WRITE setConsent NOTIFY consentChanged)
    Q_PROPERTY(QString accountError READ accountError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)

public:
    static const QString privacyAgreementLocation;
    static const QString consentRequiredText;

    explicit LoginPageState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    QString account() const { return m_account; }
    void setAccount(const QString &account);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool hidePassword() const { return m_hidePassword; }
    void setHidePassword(bool hide);
    bool rememberAccount() const { return m_rememberAccount; }
    bool consent() const { return m_consent; }
    void setConsent(bool consent);
    QString accountError() const { return m_accountError; }
    QString passwordError() const { return m_passwordError; }

    // The user's tick: unticking forgets the remembered account at once.
    Q_INVOKABLE void toggleRememberAccount(bool checked);

    // By the main button or Enter in the password field.
    Q_INVOKABLE void submit();
    QCoro::Task<void> submitAsync();
    // Tells the learner to consent first; false when the consent is missing.
    Q_INVOKABLE bool ensurePrivacyAgreementAccepted();
    // Sets the field errors; true when both fields pass.
    Q_INVOKABLE bool validate();
    QCoro::Task<void> persistRememberedAccount();
    QCoro::Task<void> loadRememberedAccount();

    Q_INVOKABLE void openPrivacyAgreement();
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void openRegister();

signals:
    void accountChanged();
    void passwordChanged();
    void hidePasswordChanged();
    void rememberAccountChanged();
    void consentChanged();
    void errorsChanged();

private:
    void setRememberAccount(bool remember);

    QString m_account;
    QString m_password;
    bool m_hidePassword = true;
    bool m_rememberAccount = false;
    bool m_consent = false;
    QString m_accountError;
    QString m_passwordError;
    // Between a valid submission and the sign-in call; a second press is ignored.
    bool m_submitting = false;
};

} // namespace morvane
