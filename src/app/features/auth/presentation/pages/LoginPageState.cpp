/*
 * Implements the login page. The field setters notify only on a change. The submit path checks
 * consent, validates the fields, stores or clears the remembered account and then hands the
 * credentials to the auth notifier. The remembered account is loaded once QML has finished
 * building the object. Navigation to the privacy, reset and register pages is ignored while the
 * session is busy, and the sign-in result arrives through SessionPageState rather than here.
 */
#include "features/auth/presentation/pages/LoginPageState.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "core/network/Logging.h"
#include "core/storage/SecureStorage.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "l10n/AppLocalizations.h"

#include <QPointer>

namespace morvane {

namespace {

const QString kForgotPassword = QStringLiteral("/forgot-password");
const QString kRegister = QStringLiteral("/register");

// Remembering the name is a convenience: a store that fails must not stop
// the sign-in, and the name itself is never logged.
QCoro::Task<void> rememberQuietly(QCoro::Task<void> task)
{
    // Every exception from the storage task is swallowed after a warning, so awaiting this never
    // throws.
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(lcAuth) << "Could not update the remembered account:" << error.what();
    } catch (...) {
        qCWarning(lcAuth) << "Could not update the remembered account";
    }
}

} // namespace

const QString LoginPageState::privacyAgreementLocation = QStringLiteral("/news/1047");
const QString LoginPageState::consentRequiredText = QStringLiteral("请先同意隐私协议");

LoginPageState::LoginPageState(QObject *parent)
    : SessionPageState(WhenSignedIn::GoHome, parent)
{
}

void LoginPageState::componentComplete()
{
    // Runs after QML has set the initial property values, so a remembered account, once read,
    // overrides an account set in QML. The returned task is not awaited.
    loadRememberedAccount();
}

void LoginPageState::setAccount(const QString &account)
{
    // Equal values return early so bindings see no spurious change signal; the other setters
    // follow the same rule.
    if (m_account == account)
        return;
    m_account = account;
    emit accountChanged();
}

void LoginPageState::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
}

void LoginPageState::setHidePassword(bool hide)
{
    if (m_hidePassword == hide)
        return;
    m_hidePassword = hide;
    emit hidePasswordChanged();
}

void LoginPageState::setRememberAccount(bool remember)
{
    if (m_rememberAccount == remember)
        return;
    m_rememberAccount = remember;
    emit rememberAccountChanged();
}

void LoginPageState::setConsent(bool consent)
{
    if (m_consent == consent)
        return;
    m_consent = consent;
    emit consentChanged();
}

void LoginPageState::toggleRememberAccount(bool checked)
{
    // Only unticking touches storage; a ticked box is saved by the next submit that passes
    // validation.
    setRememberAccount(checked);
    if (!checked)
        rememberQuietly(SecureStorage::clearRememberedAccount());
}

void LoginPageState::submit()
{
    submitAsync();
}

QCoro::Task<void> LoginPageState::submitAsync()
{
    // Refused while a session operation runs or a previous submit is still storing the account.
    if (busy() || m_submitting)
        co_return;
    if (!ensurePrivacyAgreementAccepted())
        co_return;
    if (!validate())
        co_return;

    // The account and password are copied before the await, so edits made during the store do not
    // change what is sent.
    const QString account = m_account.trimmed();
    const QString password = m_password;
    // Set without a signal, because it only guards against re-entry and is not a property.
    m_submitting = true;
    QPointer<LoginPageState> self(this);
    // The store finishes, or fails quietly, before login starts.
    co_await persistRememberedAccount();
    if (!self)
        co_return;
    m_submitting = false;
    // login only starts the request; busy and the result come back through the session state.
    authProvider().login(account, password);
}

bool LoginPageState::ensurePrivacyAgreementAccepted()
{
    if (m_consent)
        return true;
    MessageService::instance().show(consentRequiredText);
    return false;
}

bool LoginPageState::validate()
{
    const AppLocalizations texts;
    const QString accountError = m_account.trimmed().isEmpty() ? texts.enterAccount() : QString();
    // The password counts as typed: spaces are a password.
    const QString passwordError = m_password.isEmpty() ? texts.enterPassword() : QString();
    // errorsChanged is signalled only when either message differs from the last check.
    if (accountError != m_accountError || passwordError != m_passwordError) {
        m_accountError = accountError;
        m_passwordError = passwordError;
        emit errorsChanged();
    }
    return m_accountError.isEmpty() && m_passwordError.isEmpty();
}

QCoro::Task<void> LoginPageState::persistRememberedAccount()
{
    // Saves the trimmed account, which is the same text login sends.
    if (m_rememberAccount)
        co_await rememberQuietly(SecureStorage::saveRememberedAccount(m_account.trimmed()));
    else
        co_await rememberQuietly(SecureStorage::clearRememberedAccount());
}

QCoro::Task<void> LoginPageState::loadRememberedAccount()
{
    QPointer<LoginPageState> self(this);
    std::optional<QString> remembered;
    // A failed read is treated as no remembered account, silently.
    try {
        remembered = co_await SecureStorage::getRememberedAccount();
    } catch (...) {
        co_return;
    }
    // The guard covers the page closing while storage was read. An empty optional leaves the
    // fields untouched.
    if (!self || !remembered)
        co_return;
    setAccount(*remembered);
    // The box is ticked because an account was found; storage is not written here.
    setRememberAccount(true);
}

void LoginPageState::openPrivacyAgreement()
{
    // A sign-in in progress would send any other location to the splash
    // screen and lose the typed fields.
    if (busy())
        return;
    appRouterProvider().push(privacyAgreementLocation);
}

void LoginPageState::openForgotPassword()
{
    if (!busy())
        appRouterProvider().push(kForgotPassword);
}

void LoginPageState::openRegister()
{
    // Register replaces the login page, while the privacy and reset pages are pushed on top of it.
    if (!busy())
        appRouterProvider().replace(kRegister);
}

} // namespace morvane
