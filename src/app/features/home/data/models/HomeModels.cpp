/*
 * Builds the home models from loosely keyed JSON and writes them back as JSON. Each fromJson takes
 * the first present key of several spellings, reads text, numbers and dates leniently, and
 * resolves image addresses through resolveResourceUrl. Each toJson writes key names that its
 * fromJson accepts, and writes null for an absent optional.
 */
#include "features/home/data/models/HomeModels.h"

#include "core/utils/IsoDateTime.h"
#include "core/utils/ResourceUrl.h"
#include "features/home/data/HomeRepository.h"

#include <initializer_list>

namespace morvane {

namespace {

using json::firstPresent;

// Any value as text: numbers as people write them (9.8, not 9.8E0).
std::optional<QString> anyText(const json::value *v)
{
    // Doubles use the 'g' form with up to 15 significant digits, so 9.8 gives "9.8" and 3.0 gives
    // "3"; every other kind goes through json::textOf.
    if (v && v->is_double())
        return QString::number(v->get_double(), 'g', 15);
    return json::textOf(v);
}

json::value optionalText(const std::optional<QString> &text)
{
    return text ? json::value(json::fromQString(*text)) : json::value(nullptr);
}

std::optional<QDateTime> dateOf(const json::value *v)
{
    if (!v)
        return std::nullopt;
    // Integers are milliseconds since the epoch. Text is parsed as an ISO date-time and moved to
    // local time; text that does not parse gives none.
    if (v->is_int64())
        return QDateTime::fromMSecsSinceEpoch(v->as_int64());
    if (v->is_uint64())
        return QDateTime::fromMSecsSinceEpoch(qint64(v->as_uint64()));
    const std::optional<QString> text = json::textOf(v);
    if (!text)
        return std::nullopt;
    const QDateTime parsed = parseIsoDateTime(text->toStdString());
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

} // namespace

HomeBanner HomeBanner::fromJson(const json::value &value)
{
    const json::object &o = json::requireObject(value, "banner");
    HomeBanner banner;
    // A banner id may be numeric and becomes text, so 12 gives "12"; with none of the keys present
    // it is empty.
    banner.id = anyText(firstPresent(o, {"id", "article_id", "articleId"})).value_or(QString());
    banner.title = anyText(firstPresent(o, {"title", "text"})).value_or(QString());
    banner.imageUrl = resolveResourceUrl(json::firstText(o, {"imageUrl", "img"}));
    banner.actionUrl = anyText(firstPresent(o, {"actionUrl", "action_url", "url", "link"}));
    // articleId goes through readInt, so "34" and 34.0 both give 34; it looks only at the two
    // article keys, never at id.
    banner.articleId = HomeRepository::readInt(firstPresent(o, {"article_id", "articleId"}));
    return banner;
}

json::object HomeBanner::toJson() const
{
    json::object o;
    o["id"] = json::fromQString(id);
    o["title"] = json::fromQString(title);
    o["imageUrl"] = optionalText(imageUrl);
    o["actionUrl"] = optionalText(actionUrl);
    o["articleId"] = articleId ? json::value(*articleId) : json::value(nullptr);
    return o;
}

ArticleBrief ArticleBrief::fromJson(const json::value &value)
{
    const json::object &o = json::requireObject(value, "article");
    ArticleBrief article;
    // A missing or unreadable id gives 0 rather than throwing; only the title is required.
    article.id = HomeRepository::asInt(firstPresent(o, {"id"}));
    const std::optional<QString> title = json::firstText(o, {"title"});
    if (!title)
        throw json::JsonTypeError("an article without \"title\"");
    article.title = *title;
    article.coverUrl = resolveResourceUrl(json::firstText(o, {"coverUrl", "cover", "thumbnail"}));
    article.summary = json::firstText(o, {"summary", "brief"});
    article.publishedAt = dateOf(firstPresent(o, {"publishedAt", "createdAt"}));
    return article;
}

json::object ArticleBrief::toJson() const
{
    json::object o;
    o["id"] = id;
    o["title"] = json::fromQString(title);
    o["coverUrl"] = optionalText(coverUrl);
    o["summary"] = optionalText(summary);
    // Written as ISO text with milliseconds; an absent date becomes JSON null.
    o["publishedAt"] =
        publishedAt ? json::value(json::fromQString(publishedAt->toString(Qt::ISODateWithMs))) : json::value(nullptr);
    return o;
}

json::object UserSummary::toJson() const
{
    json::object o;
    o["vipLevel"] = json::fromQString(VipLevel::value(vipLevel));
    o["streakDays"] = streakDays;
    o["todaySolved"] = todaySolved;
    o["unreadTotal"] = unreadTotal;
    return o;
}

// Copies the whole payload and swaps in only the qsets list.
HomePayload HomePayload::copyWith(QList<QSet> newQsets) const
{
    HomePayload next = *this;
    next.qsets = std::move(newQsets);
    return next;
}

json::object HomePayload::toJson() const
{
    json::array banners_;
    for (const HomeBanner &banner : banners)
        banners_.push_back(banner.toJson());
    json::array qsets_;
    for (const QSet &qset : qsets)
        qsets_.push_back(qset.toJson());
    json::array articles_;
    for (const ArticleBrief &article : articles)
        articles_.push_back(article.toJson());
    json::object o;
    o["banners"] = std::move(banners_);
    o["qsets"] = std::move(qsets_);
    o["articles"] = std::move(articles_);
    // An absent summary, the signed-out case, is written as null.
    o["userSummary"] = userSummary ? json::value(userSummary->toJson()) : json::value(nullptr);
    return o;
}

} // namespace morvane
