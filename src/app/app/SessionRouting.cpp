#include "core/router/AppRouterProvider.h"

#include "core/state/RootScope.h"
#include "features/auth/presentation/providers/AuthProviders.h"

namespace morvane {

namespace {

class RouterHolder : public Holder
{
public:
    RouterHolder()
    {
        // The current user follows the session before the router does: a
        // page the router opens for a new session reads holders already
        // rebuilt for that session's learner.
        currentUserProvider();
        AuthNotifier &auth = authProvider();
        const auto follow = [this, &auth] { router.setAuthPhase(AuthPhase(int(auth.kind()))); };
        connect(&auth, &Holder::stateChanged, this, follow);
        follow();
        connect(&router, &AppRouter::shownAgain, this, [] { RootScope::instance().reloadWatchedFailures(); });
        connect(&router, &AppRouter::aboutToNavigate, this, [] { RootScope::instance().screensChanged(); });
    }
    AppRouter router;
};

} // namespace

AppRouter &appRouterProvider()
{
    return RootScope::instance()
        .read<RouterHolder>(routerHolders::appRouter, [] { return std::make_unique<RouterHolder>(); })
        .router;
}

} // namespace morvane
