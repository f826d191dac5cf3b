#pragma once

#include "core/json/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace morvane {

// One article of the service.
struct NewsItem
{
    qint64 id = 0;
    QString title;
    std::optional<QString> summary; // "summary", else "brief"
    std::optional<QString> content; // HTML

    // Text fields must be text or null; anything else throws JsonTypeError.
    static NewsItem fromJson(const json::value &v);
};

// One page of articles as read.
struct NewsListResponse
{
    QList<NewsItem> list;
    qint64 total = 0;
    qint64 page = 1;
    bool hasNext = false;

    static constexpr qint64 pageSize = 20;
    // `data` of "/lastnews": a list, an object holding one, or anything else
    // (an empty last page). At most `pageSize` articles are read.
    static NewsListResponse fromJson(const json::value &data, qint64 requestedPage);
};

} // namespace morvane
