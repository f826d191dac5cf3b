/*
 * Parses the service's article JSON into NewsItem and NewsListResponse. Items come either from a
 * bare array or from an object that wraps one under the first non-null key among "list", "items"
 * and "records". readItems caps the items at pageSize through pageOf and parses each one with
 * NewsItem::fromJson. Paging fields are taken from the object when it sends them; otherwise they
 * are derived from the item count and the requested page.
 */
#include "features/news/data/models/NewsItem.h"

#include "core/json/JsonPage.h"

#include <cmath>

namespace morvane {

namespace {

// A number (truncated) or a decimal text.
std::optional<qint64> numberOrDecimalText(const json::value *v)
{
    // An int64 is kept exactly. Another finite number below 2^63 in magnitude is truncated toward
    // zero (12.9 gives 12, -3.7 gives -3). NaN, infinities and larger numbers give none, and
    // non-numbers go to asIntegerOrText.
    if (v && v->is_number()) {
        const std::optional<double> number = json::asNumber(v);
        if (v->is_int64())
            return v->as_int64();
        if (number && std::isfinite(*number) && std::fabs(*number) < 0x1p63)
            return qint64(std::trunc(*number));
        return std::nullopt;
    }
    return json::asIntegerOrText(v);
}

QList<NewsItem> readItems(const json::array &all)
{
    const auto list = json::pageOf(all, NewsListResponse::pageSize);
    QList<NewsItem> items;
    items.reserve(qsizetype(list.size()));
    for (const json::value &element : list)
        items.append(NewsItem::fromJson(element));
    return items;
}

} // namespace

NewsItem NewsItem::fromJson(const json::value &v)
{
    const json::object &o = json::requireObject(v, "news");
    NewsItem item;
    // A missing or unreadable id becomes 0.
    item.id = numberOrDecimalText(json::field(o, "id")).value_or(0);
    item.title = json::optionalString(o, "title").value_or(QString());
    const std::optional<QString> summary = json::optionalString(o, "summary");
    const std::optional<QString> brief = json::optionalString(o, "brief");
    // A present summary wins even when it is empty; brief is used only when summary gives none.
    item.summary = summary ? summary : brief;
    item.content = json::optionalString(o, "content");
    return item;
}

NewsListResponse NewsListResponse::fromJson(const json::value &data, qint64 requestedPage)
{
    NewsListResponse response;
    response.page = requestedPage;
    // A bare array sends no total, so total is the array's full length and a full page means more
    // may follow. With 20 items hasNext is true; with 19 it is false. With 25 items, 20 are kept
    // and total is 25.
    if (const json::array *list = data.if_array()) {
        response.list = readItems(*list);
        response.total = qint64(list->size());
        response.hasNext = response.total >= pageSize;
        return response;
    }
    const json::object *o = data.if_object();
    // Data that is neither an array nor an object gives an empty page with hasNext false.
    if (!o)
        return response;
    const json::value *items = nullptr;
    // A key that is present but null falls through, so a null "list" lets "items" be used.
    for (const auto key : {"list", "items", "records"}) {
        const json::value *found = json::field(*o, key);
        if (found && !found->is_null()) {
            items = found;
            break;
        }
    }
    // A value that is found but is not an array also gives an empty page.
    if (!items || !items->is_array())
        return response;
    const json::array &sent = items->get_array();
    response.list = readItems(sent);
    // cut is true when the reply sent more items than the cap kept.
    const bool cut = response.list.size() < qsizetype(sent.size());
    response.total = numberOrDecimalText(json::field(*o, "total")).value_or(qint64(sent.size()));
    response.page = numberOrDecimalText(json::field(*o, "page")).value_or(requestedPage);
    const qint64 size = numberOrDecimalText(json::field(*o, "pageSize")).value_or(pageSize);
    const std::optional<bool> hasNext = json::asBool(json::field(*o, "hasNext"));
    // An explicit hasNext wins. Otherwise more remain if items were cut or page*size is below
    // total: page 2 of size 20 with total 45 gives 40 < 45, so true; with total 40 it is false.
    response.hasNext = hasNext ? *hasNext : cut || response.page * size < response.total;
    return response;
}

} // namespace morvane
