/*
 * Fetches the item a detail page shows. Each fetch takes a LatestCall number, and its reply lands
 * only if the page still exists and no newer fetch has begun.
 */
#include "core/state/DetailPageState.h"

#include "core/utils/UrlLauncher.h"

#include <QPointer>

#include <optional>

namespace morvane {

void DetailPageState::setItemId(qint64 id)
{
    // While the page is still loading, even the same id asks again, which is how the first id, 0
    // included, gets fetched.
    if (id == m_id && m_kind != LoadKind::Loading)
        return;
    m_id = id;
    emit itemIdChanged();
    fetch();
}

void DetailPageState::fetch()
{
    const LatestCall::Id generation = m_fetch.begin();
    m_kind = LoadKind::Loading;
    emit changed();
    // Named values only: GCC 12 may destroy a temporary coroutine argument twice.
    QPointer<DetailPageState> self(this);
    QCoro::Task<std::optional<DetailText>> request = requestDetail(m_id);
    [](QPointer<DetailPageState> page, QCoro::Task<std::optional<DetailText>> reply,
       LatestCall::Id made) -> QCoro::Task<void> {
        std::optional<DetailText> shown;
        try {
            shown = co_await std::move(reply);
        } catch (...) {
        }
        if (!page || !page->m_fetch.isLatest(made))
            co_return;
        if (shown) {
            page->m_kind = LoadKind::Loaded;
            page->m_shown = std::move(*shown);
        } else {
            // A throw and an empty reply both end in Error; the title and content of an earlier
            // item stay.
            page->m_kind = LoadKind::Error;
        }
        emit page->changed();
    }(self, std::move(request), generation);
}

bool DetailPageState::openLink(const QString &link) const
{
    return UrlLauncher::openWebLink(link);
}

} // namespace morvane
