#include "features/news/presentation/pages/NewsDetailPageState.h"

#include "core/utils/UrlLauncher.h"
#include "features/news/presentation/providers/NewsProviders.h"

#include <QCoro/QCoroTask>

namespace morvane {

void NewsDetailPageState::setArticleId(qint64 id)
{
    if (id == m_id && m_kind != Loading)
        return;
    m_id = id;
    emit articleIdChanged();
    fetch();
}

void NewsDetailPageState::fetch()
{
    const LatestCall::Id generation = m_fetch.begin();
    m_kind = Loading;
    emit changed();
    // Named values only: GCC 12 may destroy a temporary coroutine argument twice.
    QPointer<NewsDetailPageState> self(this);
    NewsRepository &repository = newsRepositoryProvider();
    const qint64 id = m_id;
    [](QPointer<NewsDetailPageState> page, NewsRepository &source, qint64 wanted,
       LatestCall::Id made) -> QCoro::Task<void> {
        std::optional<NewsItem> article;
        try {
            article = co_await source.getNewsDetail(wanted);
        } catch (...) {
        }
        if (!page || !page->m_fetch.isLatest(made))
            co_return;
        if (article) {
            page->m_kind = Loaded;
            page->m_title = article->title;
            const QString content = article->content.value_or(QString());
            // The view makes its addresses absolute, after cutting what is too long to show.
            page->m_content = content.trimmed().isEmpty() ? QString() : content;
        } else {
            page->m_kind = NotFound;
        }
        emit page->changed();
    }(self, repository, id, generation);
}

bool NewsDetailPageState::openLink(const QString &link) const
{
    return UrlLauncher::openWebLink(link);
}

} // namespace morvane
