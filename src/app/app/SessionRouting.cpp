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
        AuthNotifier &auth = authProvider();
        const auto follow = [this, &auth] { router.setAuthPhase(AuthPhase(int(auth.kind()))); };
        connect(&auth, &Holder::stateChanged, this, follow);
        follow();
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
