/*
 * Provides the home repositories, the HomeNotifier and two values derived from it, reading each
 * from the root scope under its own holder key with a factory that builds and wires it. At
 * creation, the notifier is wired to the current user, the notice list and the current learning
 * set. The QML singleton hands out the same notifier that C++ callers get.
 */
#include "features/home/presentation/providers/HomeProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/notice/presentation/providers/NoticeProviders.h"
#include "features/qset/presentation/providers/QSetProviders.h"

namespace morvane {

HomeRepository &homeRepositoryProvider()
{
    return readRepository<HomeRepository>(homeHolders::repository);
}

QSetRepository &homeQSetRepositoryProvider()
{
    return readRepository<QSetRepository>(homeHolders::qsetRepository);
}

HomeNotifier &homeProvider()
{
    HomeNotifier &home = RootScope::instance().read<HomeNotifier>(homeHolders::home, [] {
        // The user source reads the current user at each build and copies it, so the notifier
        // keeps no pointer into the user holder.
        auto created = std::make_unique<HomeNotifier>(homeRepositoryProvider(), homeQSetRepositoryProvider(), [] {
            const User *user = currentUserProvider().user();
            return user ? std::optional<User>(*user) : std::nullopt;
        });
        // The set being studied goes with the session (SecureStorage::clearTokens).
        QObject::connect(&currentUserProvider(), &Holder::stateChanged, created.get(),
                         [notifier = created.get()] { notifier->invalidate(); });
        // The bell and the notice list agree: a new count reloads a loaded list.
        QObject::connect(created.get(), &HomeNotifier::unreadCountChanged, created.get(), &refreshLoadedNotices);
        // The set being studied is qset's; home shows it among its sets.
        CurrentLearningQSetHolder &current = currentLearningQSetProvider();
        QObject::connect(&current, &Holder::stateChanged, created.get(), [&current, notifier = created.get()] {
            // A cleared current set marks nothing, so the previous mark stays.
            if (const std::optional<qint64> setId = current.setId())
                notifier->markCurrentLearningQSet(*setId);
        });
        return created;
    });
    // Called on every lookup, not only at creation.
    home.ensureStarted();
    return home;
}

Derived<std::optional<HomePayload>> &homeDataProvider()
{
    using Data = Derived<std::optional<HomePayload>>;
    return RootScope::instance().read<Data>(homeHolders::homeData, [] {
        HomeNotifier &home = homeProvider();
        // The payload is copied out of the loaded state; it is nullopt until a load succeeds, and
        // also on error.
        auto holder = std::make_unique<Data>([&home]() -> std::optional<HomePayload> {
            const HomeLoaded *loaded = home.loaded();
            return loaded ? std::optional(loaded->payload) : std::nullopt;
        });
        holder->dependsOn(home);
        return holder;
    });
}

Derived<int> &unreadCountProvider()
{
    return RootScope::instance().read<Derived<int>>(homeHolders::unreadCount, [] {
        HomeNotifier &home = homeProvider();
        // Reads the notifier's count, which is 0 unless the home data is loaded.
        auto holder = std::make_unique<Derived<int>>([&home] { return home.unreadCount(); });
        holder->dependsOn(home);
        return holder;
    });
}

HomeProviders *HomeProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<HomeProviders>();
}
HomeNotifier *HomeProviders::homeProvider() const
{
    return keptByCpp(morvane::homeProvider());
}

} // namespace morvane
