/*
 * Turns configuration payloads into plain structs, falling back to defaults where parts are
 * missing or wrongly shaped. A missing object gives a default struct, numbers may arrive as text,
 * and non-finite or out-of-range values become 0. Only fields read with the strict text reader can
 * throw.
 */
#include "features/preferences/data/models/AppConfig.h"

#include <cmath>

namespace morvane {

namespace {

const json::object *objectOrNull(const json::value *v)
{
    // Anything that is not an object, a null pointer included, counts as absent.
    return v && v->is_object() ? &v->get_object() : nullptr;
}

QString trimmedText(const json::object &o, std::string_view key)
{
    // Absent text becomes empty, and surrounding whitespace is dropped.
    return json::optionalString(o, key).value_or(QString()).trimmed();
}

} // namespace

qint64 LastVersionConfig::asInt(const json::value *v)
{
    if (auto integer = json::asInteger(v))
        return *integer;
    // Only text parses: a fraction such as 131.5 or 130.0 is no version code.
    if (v && v->is_string()) {
        bool ok = false;
        // "131" gives 131, while "v131" or "" fail to parse and give 0.
        const qint64 parsed = json::toQString(v->get_string()).toLongLong(&ok);
        return ok ? parsed : 0;
    }
    return 0;
}

LastVersionConfig LastVersionConfig::fromJson(const json::value *data)
{
    LastVersionConfig config;
    const json::object *o = objectOrNull(data);
    if (!o)
        return config;
    config.enabled = json::asBool(json::field(*o, "enabled")).value_or(false);
    config.latestVersion = trimmedText(*o, "latestVersion");
    const qint64 code = asInt(json::field(*o, "versionCode"));
    // A code that does not fit an int becomes 0 rather than wrapping: 3000000000 gives 0.
    config.versionCode = code > INT_MAX || code < INT_MIN ? 0 : int(code);
    config.upgradeTitle = trimmedText(*o, "upgradeTitle");
    config.upgradeNote = trimmedText(*o, "upgradeNote");
    config.upgradeUrl = trimmedText(*o, "upgradeUrl");
    json::optionalString(*o, "publishedAt"); // must be text, though it is not kept
    return config;
}

double MembershipPricePlan::asNum(const json::value *v)
{
    const double number = json::asNumberOrText(v).value_or(0);
    // Infinity and NaN both become 0 instead of reaching the price.
    return std::isfinite(number) ? number : 0;
}

MembershipPricePlan MembershipPricePlan::fromJson(const json::value &v)
{
    const json::object *o = objectOrNull(&v);
    // A plan that is no object is priced 0 with 0 saved.
    if (!o)
        return {};
    return {asNum(json::field(*o, "price")), asNum(json::field(*o, "save"))};
}

MembershipPriceTier MembershipPriceTier::fromJson(const json::value *v)
{
    MembershipPriceTier tier;
    if (const json::object *o = objectOrNull(v)) {
        // Entries are appended in the object's own iteration order, so period keys keep the order
        // the service sent.
        for (const auto &entry : *o)
            tier.plans.append({json::toQString(entry.key()), MembershipPricePlan::fromJson(entry.value())});
    }
    return tier;
}

const MembershipPricePlan *MembershipPriceTier::plan(const QString &period) const
{
    // Linear search: the first pair whose key matches wins, and an unknown period gives nullptr.
    for (const auto &[key, plan] : plans) {
        if (key == period)
            return &plan;
    }
    return nullptr;
}

MembershipPrice MembershipPrice::fromJson(const json::value *data)
{
    const json::object *o = objectOrNull(data);
    if (!o)
        return {};
    return {MembershipPriceTier::fromJson(json::field(*o, "vip")),
            MembershipPriceTier::fromJson(json::field(*o, "svip"))};
}

QStringList MembershipContent::stringList(const json::value *v)
{
    QStringList texts;
    if (!v || !v->is_array())
        return texts;
    for (const json::value &item : v->get_array()) {
        const QString text = json::textOr(&item);
        // Items that give empty text are dropped, so the list can be shorter than the array.
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

MembershipContent MembershipContent::fromJson(const json::value *data)
{
    const json::object *o = objectOrNull(data);
    if (!o)
        return {};
    // A level that is missing or not an array gives an empty list for that level only.
    return {stringList(json::field(*o, "free")), stringList(json::field(*o, "vip")),
            stringList(json::field(*o, "svip"))};
}

} // namespace morvane
