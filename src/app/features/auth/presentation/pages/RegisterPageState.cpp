/*
 * Validates the registration form on submit. When every field passes, it hands the trimmed phone,
 * username and code, with the raw password, to the auth notifier, whose success signs the user in;
 * SessionPageState then sends the page home. The embedded SMS code input reads the phone field
 * through a getter and sends codes through the notifier.
 */
#include "features/auth/presentation/pages/RegisterPageState.h"

#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "l10n/AppLocalizations.h"

namespace morvane {

bool RegisterPageState::Errors::valid() const
{
    return phone.isEmpty() && code.isEmpty() && username.isEmpty() && password.isEmpty() && confirmation.isEmpty();
}

RegisterPageState::Errors RegisterPageState::check(const QString &phone, const QString &code, const QString &username,
                                                   const QString &password, const QString &confirmation, int codeLength)
{
    Errors errors;
    const QString trimmedPhone = phone.trimmed();
    if (trimmedPhone.isEmpty())
        errors.phone = QStringLiteral("请输入手机号");
    else if (!SmsCodeInputState::validatePhone(trimmedPhone))
        errors.phone = QStringLiteral("手机号格式不正确");

    // The code is checked untrimmed here, while submit sends it trimmed. Its length must equal
    // codeLength, which is 6 by default.
    if (code.isEmpty())
        errors.code = QStringLiteral("请输入验证码");
    else if (code.length() != codeLength)
        errors.code = QStringLiteral("请输入%1位验证码").arg(codeLength);

    const QString trimmedName = username.trimmed();
    // Username length counts the trimmed text, so "  ab  " fails as too short at 2 characters.
    if (trimmedName.isEmpty())
        errors.username = QStringLiteral("请输入用户名");
    else if (trimmedName.length() < 3)
        errors.username = QStringLiteral("用户名至少3个字符");
    else if (trimmedName.length() > 20)
        errors.username = QStringLiteral("用户名最多20个字符");

    // Passwords count as typed: blanks are part of a password.
    if (password.isEmpty())
        errors.password = AppLocalizations().enterPassword();
    else if (password.length() < 6)
        errors.password = QStringLiteral("密码至少6位");

    if (confirmation.isEmpty())
        errors.confirmation = QStringLiteral("请确认密码");
    else if (confirmation != password)
        errors.confirmation = QStringLiteral("两次密码输入不一致");
    return errors;
}

// The phone getter is a lambda over the member, so the code input always reads the field's current
// value.
RegisterPageState::RegisterPageState(QObject *parent)
    : SessionPageState(WhenSignedIn::GoHome, parent)
    , m_smsCode([this] { return m_phone; }, [](QString phone) { return authProvider().sendSmsCode(std::move(phone)); },
                this)
{
}

void RegisterPageState::submit()
{
    if (busy())
        return;
    // The expected code length comes from the SMS input, so check follows whatever length that
    // input reports.
    m_errors = check(m_phone, m_code, m_username, m_password, m_confirmation, m_smsCode.codeLength());
    emit errorsChanged();
    if (!m_errors.valid())
        return;
    authProvider().registerUser(m_phone.trimmed(), m_username.trimmed(), m_password, m_code.trimmed());
}

void RegisterPageState::onLogin()
{
    if (!busy())
        appRouterProvider().replace(QStringLiteral("/login"));
}

} // namespace morvane
