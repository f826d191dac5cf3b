#include "features/notice/presentation/providers/NoticeProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"

namespace morvane {

NoticeRepository &noticeRepositoryProvider()
{
    return readRepository<NoticeRepository>(noticeHolders::repository);
}

NoticeNotifier &noticeProvider()
{
    NoticeRepository &repository = noticeRepositoryProvider();
    NoticeNotifier &notices = RootScope::instance().read<NoticeNotifier>(
            noticeHolders::list, [&] { return std::make_unique<NoticeNotifier>(repository); });
    notices.ensureStarted();
    return notices;
}

NoticeProviders *NoticeProviders::create(QQmlEngine *, QJSEngine *) { return appSingleton<NoticeProviders>(); }
NoticeNotifier *NoticeProviders::noticeProvider() const { return keptByCpp(morvane::noticeProvider()); }

} // namespace morvane
