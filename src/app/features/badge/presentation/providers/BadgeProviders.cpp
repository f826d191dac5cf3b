/*
 * Registers the badge holders in the root scope: the repository, the wall notifier and the
 * owned-badges value are each created on first read under their HolderKey and returned from there
 * afterwards. The wall notifier keeps the counts in its load cell and the badges in its model.
 * loadAsync checks a ticket after its requests, so results that arrive for a load that is no
 * longer current are dropped. The owned list depends on the signed-in user and is invalidated on
 * each change of that holder's state.
 */
#include "features/badge/presentation/providers/BadgeProviders.h"

#include "core/network/ApiException.h"
#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "features/auth/presentation/providers/AuthProviders.h"

namespace morvane {

BadgeWallNotifier::BadgeWallNotifier(BadgeRepository &repository)
    : m_repository(repository)
    , m_state(this)
{
}

void BadgeWallNotifier::build()
{
    // Building empties the model and returns the counts to the initial state, so nothing of a
    // previous load stays visible.
    m_model.reset({});
    m_state.setInitial();
    waitForReader();
}

void BadgeWallNotifier::load()
{
    loadStarted();
    loadAsync();
}

QCoro::Task<void> BadgeWallNotifier::loadAsync()
{
    // The ticket is taken before any await, so its check below refers to this load.
    const Ticket ticket = this->ticket();
    BadgeRepository &repository = m_repository;
    m_state.setLoading();
    QList<Badge> badges;
    std::optional<BadgeStats> stats;
    std::exception_ptr failure;
    try {
        badges = co_await repository.getMyBadges();
        // The counts are requested only after the badges arrive; a failure of either request
        // leaves stats empty.
        stats = co_await repository.getStats();
    } catch (...) {
        failure = std::current_exception();
    }
    // When the ticket no longer holds, the results belong to a load that is no longer current and
    // are dropped untouched.
    if (!ticket)
        co_return;
    // Empty stats mean a request threw, and failure holds that exception for the message; badges
    // already received are then discarded.
    if (!stats) {
        m_state.setFailed(errorMessage(failure));
        co_return;
    }
    // The model is filled before the state turns loaded, so a reader notified of the loaded state
    // already sees the badges.
    m_model.reset(badges);
    m_state.setLoaded(*stats);
}

BadgeRepository &badgeRepositoryProvider()
{
    return readRepository<BadgeRepository>(badgeHolders::repository);
}

BadgeWallNotifier &badgeWallProvider()
{
    BadgeRepository &repository = badgeRepositoryProvider();
    // The factory runs only when no holder exists under the key; the repository it captures by
    // reference is resolved first.
    BadgeWallNotifier &wall = RootScope::instance().read<BadgeWallNotifier>(
        badgeHolders::wall, [&] { return std::make_unique<BadgeWallNotifier>(repository); });
    // Each read calls ensureStarted, which is how the first read starts the load.
    wall.ensureStarted();
    return wall;
}

AsyncValue<QList<Badge>> &ownedBadgesProvider()
{
    using Owned = AsyncValue<QList<Badge>>;
    return RootScope::instance().read<Owned>(badgeHolders::owned, [] {
        auto holder = std::make_unique<Owned>(
            []() -> QCoro::Task<QList<Badge>> {
                // While nobody is signed in the list is empty and no request is sent.
                if (!currentUserProvider().hasUser())
                    co_return QList<Badge>{};
                co_return co_await badgeRepositoryProvider().getOwnedBadges();
            },
            [](const QList<Badge> &badges) { return QVariant::fromValue(badges); });
        // Each learner's own badges: loaded again whenever the user changes.
        QObject::connect(&currentUserProvider(), &Holder::stateChanged, holder.get(),
                         [target = holder.get()] { target->invalidate(); });
        return holder;
    });
}

BadgeProviders *BadgeProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<BadgeProviders>();
}
BadgeWallNotifier *BadgeProviders::badgeWallProvider() const
{
    return keptByCpp(morvane::badgeWallProvider());
}

} // namespace morvane
