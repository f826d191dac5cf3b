/*
 * Builds the news holders in the root scope: the shared repository, and one NewsNotifier created
 * with that repository. Every read of newsProvider calls ensureStarted, and the QML singleton
 * hands out the same notifier through keptByCpp.
 */
#include "features/news/presentation/providers/NewsProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"

namespace morvane {

NewsRepository &newsRepositoryProvider()
{
    return readRepository<NewsRepository>(newsHolders::repository);
}

NewsNotifier &newsProvider()
{
    NewsRepository &repository = newsRepositoryProvider();
    NewsNotifier &news = RootScope::instance().read<NewsNotifier>(
        newsHolders::list, [&] { return std::make_unique<NewsNotifier>(repository); });
    news.ensureStarted();
    return news;
}

NewsProviders *NewsProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<NewsProviders>();
}
NewsNotifier *NewsProviders::newsProvider() const
{
    return keptByCpp(morvane::newsProvider());
}

} // namespace morvane
