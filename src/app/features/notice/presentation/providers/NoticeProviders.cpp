/*
 * Reaches the shared notice repository and the learner's notice notifier held in the root scope,
 * creating the notifier on first read and handing it to QML.
 */
#include "features/notice/presentation/providers/NoticeProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"

namespace morvane {

NoticeRepository &noticeRepositoryProvider()
{
    return readRepository<NoticeRepository>(noticeHolders::repository);
}

namespace {

NoticeNotifier &noticeHolder()
{
    NoticeRepository &repository = noticeRepositoryProvider();
    return RootScope::instance().read<NoticeNotifier>(noticeHolders::list,
                                                      [&] { return std::make_unique<NoticeNotifier>(repository); });
}

} // namespace

NoticeNotifier &noticeProvider()
{
    NoticeNotifier &notices = noticeHolder();
    // Reading through here also starts the first load; noticeHolder alone does not.
    notices.ensureStarted();
    return notices;
}

void refreshLoadedNotices()
{
    // Only a notifier that already exists is refreshed, so a bell change never creates one or
    // starts a load.
    if (RootScope::instance().isCreated(noticeHolders::list))
        noticeHolder().refresh();
}

NoticeProviders *NoticeProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<NoticeProviders>();
}
NoticeNotifier *NoticeProviders::noticeProvider() const
{
    return keptByCpp(morvane::noticeProvider());
}

} // namespace morvane
