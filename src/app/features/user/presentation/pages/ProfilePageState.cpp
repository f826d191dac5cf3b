#include "features/user/presentation/pages/ProfilePageState.h"

#include "core/network/ApiException.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

namespace morvane {

namespace {

Q_LOGGING_CATEGORY(lcProfile, "Profile")

QCoro::Task<void> signOut(AuthNotifier &auth)
{
    try {
        co_await auth.logout();
    } catch (...) {
        // Signed out locally all the same; only the service did not hear it.
        qCWarning(lcProfile).noquote() << "Sign-out request failed:" << errorMessage(std::current_exception());
    }
}

} // namespace

ProfilePageState::ProfilePageState(QObject *parent)
    : QObject(parent)
{
}

AppRouter *ProfilePageState::router() const
{
    return m_router ? m_router.data() : &appRouterProvider();
}

void ProfilePageState::setRouter(AppRouter *router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

void ProfilePageState::logout()
{
    // The session is Loading once this returns, so the go below already
    // meets the redirect.
    AppRouter *target = router();
    signOut(authProvider());
    target->go(QStringLiteral("/"));
}

} // namespace morvane
