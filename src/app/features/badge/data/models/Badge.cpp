/*
 * Parses badge and stats objects strictly and provides the helpers that cards and the detail page
 * display. fromJson accepts alternative key names for several fields and throws JsonTypeError for
 * any value of the wrong kind. Numeric progress and target become whole numbers through truncated.
 */
#include "features/badge/data/models/Badge.h"

#include "core/utils/ResourceUrl.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace morvane {

namespace {

using json::firstPresent;

// Absent stays empty; otherwise the value is cut toward zero, so 3.9 gives 3 and -2.5 gives -2.
// The 9.2e18 bound keeps the cut value inside qint64.
std::optional<qint64> truncated(const json::object &o, std::string_view key)
{
    const std::optional<double> number = json::optionalNumber(o, key);
    if (!number)
        return std::nullopt;
    if (!std::isfinite(*number) || std::fabs(*number) >= 9.2e18)
        throw json::JsonTypeError("badge: \"" + std::string(key) + "\" out of range");
    return qint64(std::trunc(*number));
}

} // namespace

Badge Badge::fromJson(const json::value &value)
{
    // A value that is no object fails here, before any field is read.
    const json::object &o = json::requireObject(value, "badge");
    Badge badge;
    badge.id = json::optionalInteger(o, "id").value_or(0);
    // The name falls back to "title", then to an empty string.
    badge.name = json::firstText(o, {"name", "title"}).value_or(QString());
    badge.description = json::firstText(o, {"description", "desc"});
    // The first icon key present is passed to resolveResourceUrl.
    badge.iconUrl = resolveResourceUrl(json::firstText(o, {"icon", "iconUrl", "icon_url"}));
    const json::value *owned = firstPresent(o, {"owned", "isOwned"});
    // An absent flag means not owned; a present flag of any kind other than bool fails the badge.
    if (owned && !owned->is_bool())
        throw json::JsonTypeError("badge: \"owned\" is no flag");
    badge.owned = owned && owned->get_bool();
    badge.progress = truncated(o, "progress");
    badge.target = truncated(o, "target");
    json::optionalString(o, "code"); // checked, not kept
    return badge;
}

QString Badge::tooltipText() const
{
    const QString trimmed = description.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("暂无徽章介绍") : trimmed;
}

double Badge::progressRatio(qint64 progress, qint64 target)
{
    if (target == 0)
        return progress >= 0 ? 1.0 : 0.0;
    // For example 3 of 5 gives 0.6 and 7 of 5 is clamped to 1.0; a negative target with positive
    // progress gives a negative quotient, clamped to 0.
    return std::clamp(double(progress) / double(target), 0.0, 1.0);
}

BadgeStats BadgeStats::fromJson(const json::object &o)
{
    // A missing count reads as zero.
    return {json::optionalInteger(o, "total").value_or(0), json::optionalInteger(o, "owned").value_or(0)};
}

} // namespace morvane
