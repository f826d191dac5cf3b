/*
 * The news list's states as one variant: not started, loading, loaded with its articles and
 * paging, or failed with a message. copyWith builds a loaded state with a new loading-more flag
 * and replaces only the fields set in Changes, so a new page can update the paging and leave the
 * rest as it was.
 */
#pragma once

#include "features/news/data/models/NewsItem.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace morvane {

struct NewsInitial
{
};
struct NewsLoading
{
};
struct NewsLoaded
{
    QList<NewsItem> list;
    qint64 total = 0;
    qint64 page = 1; // the last page loaded
    bool hasNext = false;
    bool isLoadingMore = false;

    struct Changes
    {
        std::optional<QList<NewsItem>> list = std::nullopt;
        std::optional<qint64> total = std::nullopt;
        std::optional<qint64> page = std::nullopt;
        std::optional<bool> hasNext = std::nullopt;
    };
    NewsLoaded copyWith(bool loadingMore) const { return copyWith(loadingMore, Changes{}); }
    // isLoadingMore always comes from the argument and is never carried over from this state.
    NewsLoaded copyWith(bool loadingMore, Changes changes) const
    {
        NewsLoaded copy = *this;
        copy.isLoadingMore = loadingMore;
        if (changes.list)
            copy.list = std::move(*changes.list);
        if (changes.total)
            copy.total = *changes.total;
        if (changes.page)
            copy.page = *changes.page;
        if (changes.hasNext)
            copy.hasNext = *changes.hasNext;
        return copy;
    }
};
struct NewsError
{
    QString message;
};
using NewsState = std::variant<NewsInitial, NewsLoading, NewsLoaded, NewsError>;

} // namespace morvane
