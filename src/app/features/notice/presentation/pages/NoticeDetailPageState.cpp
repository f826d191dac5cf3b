#include "features/notice/presentation/pages/NoticeDetailPageState.h"

#include "features/notice/presentation/providers/NoticeProviders.h"

namespace morvane {

QCoro::Task<std::optional<DetailText>> NoticeDetailPageState::requestDetail(qint64 id)
{
    NoticeRepository &repository = noticeRepositoryProvider();
    const std::optional<NoticeItem> notice = co_await repository.getNoticeDetail(id);
    if (!notice)
        co_return std::nullopt;
    // An empty text is content; none at all is not.
    co_return DetailText{notice->title, notice->content.value_or(QString()), notice->content.has_value()};
}

} // namespace morvane
