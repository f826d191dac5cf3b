#include "features/notice/presentation/pages/NoticeDetailPageState.h"

#include "core/utils/UrlLauncher.h"
#include "features/notice/presentation/providers/NoticeProviders.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace morvane {

void NoticeDetailPageState::setNoticeId(qint64 id)
{
    if (id == m_id && m_kind != Loading)
        return;
    m_id = id;
    emit noticeIdChanged();
    const LatestCall::Id generation = m_fetch.begin();
    m_kind = Loading;
    emit changed();
    // Named values only: GCC 12 may destroy a temporary coroutine argument twice.
    QPointer<NoticeDetailPageState> self(this);
    NoticeRepository &repository = noticeRepositoryProvider();
    [](QPointer<NoticeDetailPageState> page, NoticeRepository &source, qint64 wanted,
       LatestCall::Id made) -> QCoro::Task<void> {
        std::optional<NoticeItem> notice;
        try {
            notice = co_await source.getNoticeDetail(wanted);
        } catch (...) {
        }
        if (!page || !page->m_fetch.isLatest(made))
            co_return;
        if (notice) {
            page->m_kind = Loaded;
            page->m_title = notice->title;
            page->m_hasContent = notice->content.has_value();
            page->m_content = notice->content.value_or(QString());
        } else {
            page->m_kind = NotFound;
        }
        emit page->changed();
    }(self, repository, id, generation);
}

bool NoticeDetailPageState::openLink(const QString &link) const
{
    return UrlLauncher::openWebLink(link);
}

} // namespace morvane
