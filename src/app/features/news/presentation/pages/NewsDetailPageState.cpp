#include "features/news/presentation/pages/NewsDetailPageState.h"

#include "features/news/presentation/providers/NewsProviders.h"

namespace morvane {

QCoro::Task<std::optional<DetailText>> NewsDetailPageState::requestDetail(qint64 id)
{
    NewsRepository &repository = newsRepositoryProvider();
    const std::optional<NewsItem> article = co_await repository.getNewsDetail(id);
    if (!article)
        co_return std::nullopt;
    const QString content = article->content.value_or(QString());
    // The view makes its addresses absolute, after cutting what is too long to show.
    const QString shown = content.trimmed().isEmpty() ? QString() : content;
    co_return DetailText{article->title, shown, !shown.isEmpty()};
}

} // namespace morvane
