/*
 * Backs the password form. QML writes the three fields and visibility flags straight into the
 * members. validate checks all three at once and publishes their messages. changePassword starts
 * changePasswordAsync, which ignores repeat submissions while one runs and calls the shared
 * profile notifier. After that it reports the result, and on success it signs the learner out.
 */
#include "features/user/presentation/pages/ChangePasswordPageState.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/user/presentation/providers/UserProviders.h"

#include <QRegularExpression>

namespace morvane {

ChangePasswordPageState::ChangePasswordPageState(QObject *parent)
    : QObject(parent)
{
}

AppRouter *ChangePasswordPageState::router() const
{
    // A router given and then destroyed is nulled by QPointer, so the app router takes over again.
    return m_router ? m_router.data() : &appRouterProvider();
}

void ChangePasswordPageState::setRouter(AppRouter *router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

QString ChangePasswordPageState::validateOldPassword(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("请输入原密码") : QString();
}

QString ChangePasswordPageState::validateNewPassword(const QString &text)
{
    // Anchored as a whole: a plain "$" would also match before a final line break.
    static const QRegularExpression allowed(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([a-zA-Z0-9!@#$%^&*()_+\-=\[\]{};:,./?]+)")));
    if (text.isEmpty())
        return QStringLiteral("请输入新密码");
    // Sizes are UTF-16 units; "abc 123" passes both length rules but fails the character rule on
    // its blank.
    if (text.size() < 6)
        return QStringLiteral("密码至少6位");
    if (text.size() > 20)
        return QStringLiteral("密码最多20位");
    if (!allowed.match(text).hasMatch())
        return QStringLiteral("密码只能包含字母、数字和常用特殊字符");
    return {};
}

QString ChangePasswordPageState::validateConfirmation(const QString &text, const QString &newPassword)
{
    if (text.isEmpty())
        return QStringLiteral("请确认新密码");
    if (text != newPassword)
        return QStringLiteral("两次输入的密码不一致");
    return {};
}

bool ChangePasswordPageState::validate()
{
    m_oldPasswordError = validateOldPassword(m_oldPassword);
    m_newPasswordError = validateNewPassword(m_newPassword);
    // Compared with the new password even when that one fails its own rules, so both messages can
    // show at once.
    m_confirmPasswordError = validateConfirmation(m_confirmPassword, m_newPassword);
    // One signal for all three messages, even when none changed.
    emit errorsChanged();
    return m_oldPasswordError.isEmpty() && m_newPasswordError.isEmpty() && m_confirmPasswordError.isEmpty();
}

void ChangePasswordPageState::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    emit submittingChanged();
}

void ChangePasswordPageState::changePassword()
{
    // The task is not awaited; the coroutine runs on by itself.
    changePasswordAsync();
}

QCoro::Task<void> ChangePasswordPageState::changePasswordAsync()
{
    // A second tap while a change is running is dropped before validation, so the messages stay as
    // they are.
    if (m_submitting || !validate())
        co_return;
    setSubmitting(true);
    // The page may close during the request; after resuming, the guard is checked before touching
    // members.
    QPointer<ChangePasswordPageState> self(this);
    // Exactly as typed: blanks are part of a password.
    const bool changed = co_await userProfileProvider().changePassword(m_newPassword, m_oldPassword);
    if (!self)
        co_return;
    if (changed) {
        MessageService::instance().showSuccess(QStringLiteral("密码修改成功"));
        // The old session ends, as the page's tip says: signed out as from the
        // settings, the router then shows the login page.
        authProvider().signOut();
    } else {
        MessageService::instance().showError(QStringLiteral("密码修改失败，请检查原密码是否正确"));
    }
    // Checked again, so the flag is cleared only on an object that still exists.
    if (self)
        setSubmitting(false);
}

} // namespace morvane
