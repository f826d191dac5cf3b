/*
 * Parses learning-path reply objects into value models with strict type checks. A field of the
 * wrong kind throws json::JsonTypeError through wrongKind, which fails the whole reply. Whole
 * numbers go through readWhole, which accepts integer or floating JSON numbers, truncates
 * fractions and checks a range. readInt and readId fix that range to int or qint64. readObjects
 * reads nested lists by calling each element type's fromJson, which is how map, group and node
 * parsing nest.
 */
#include "features/learning_path/data/models/LearningPath.h"

#include <cmath>
#include <limits>

namespace morvane {

namespace {

[[noreturn]] void wrongKind(std::string_view key, const char *expected)
{
    throw json::JsonTypeError("field '" + std::string(key) + "' must be " + expected);
}

QString readText(const json::object &o, std::string_view key)
{
    // Text that is absent or null reads as an empty string.
    return json::optionalString(o, key).value_or(QString());
}

// "name", else "title".
QString readName(const json::object &o)
{
    if (auto name = json::optionalString(o, "name"))
        return *name;
    return readText(o, "title");
}

// A list's object items, in order; absent or null is empty.
template<typename T>
QList<T> readObjects(const json::object &o, std::string_view key)
{
    // A null list is treated the same as an absent one.
    const json::value *found = json::field(o, key);
    if (!found || found->is_null())
        return {};
    if (!found->is_array())
        wrongKind(key, "a list");
    QList<T> items;
    for (const json::value &element : found->get_array()) {
        if (const json::object *item = element.if_object())
            items.append(T::fromJson(*item));
    }
    return items;
}

} // namespace

namespace learningPathJson {

namespace {

// A number truncated to a whole one within [low, high], or none when absent or null.
std::optional<qint64> readWhole(const json::object &o, std::string_view key, qint64 low, qint64 high)
{
    const json::value *found = json::field(o, key);
    if (!found || found->is_null())
        return std::nullopt;
    // Integer JSON values are range-checked as they are, with no truncation. A value that cannot
    // be read as a signed integer, or that falls outside [low, high], throws.
    if (found->is_int64() || found->is_uint64()) {
        const auto number = json::asInteger(found);
        if (number && *number >= low && *number <= high)
            return number;
        wrongKind(key, "a number in range");
    }
    if (found->is_double()) {
        // 2^63 itself, as a double, does not fit a qint64.
        const double number = std::trunc(found->get_double());
        // NaN and infinity fail the isfinite check and throw instead of being cast.
        if (std::isfinite(number) && number >= double(low) && number <= double(high) && number < 0x1p63)
            return qint64(number);
        wrongKind(key, "a number in range");
    }
    // Strings, booleans, objects and arrays all end here and throw.
    wrongKind(key, "a number");
}

} // namespace

int readInt(const json::object &o, std::string_view key, int fallback)
{
    // The fallback applies only when the field is absent or null. A present value outside the int
    // range throws instead of falling back.
    return int(readWhole(o, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(fallback));
}

qint64 readId(const json::object &o, std::string_view key)
{
    return readWhole(o, key, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()).value_or(0);
}

} // namespace learningPathJson

using learningPathJson::readId;
using learningPathJson::readInt;

LearningPathInfo LearningPathInfo::fromJson(const json::object &o)
{
    return {readId(o, "id"), readText(o, "code"), readName(o), readText(o, "description")};
}

AbilityNode AbilityNode::fromJson(const json::object &o)
{
    AbilityNode node;
    node.id = readId(o, "id");
    node.name = readName(o);
    node.description = readText(o, "description");
    json::optionalString(o, "code"); // checked, not kept
    const auto completed = json::optionalBool(o, "completed");
    const auto lit = json::optionalBool(o, "lit");
    const json::value *status = json::field(o, "status");
    const bool statusLit = status && !status->is_null() && readInt(o, "status") == 1;
    // "completed" takes priority even when it is false: completed false with lit true gives an
    // unlit node.
    node.lit = completed ? *completed : lit ? *lit : statusLit;
    node.locked = json::optionalBool(o, "locked").value_or(false);
    node.progressPercent = readInt(o, "progress_percent");
    return node;
}

AbilityGroup AbilityGroup::fromJson(const json::object &o)
{
    AbilityGroup group;
    group.id = readId(o, "id");
    group.name = readName(o);
    group.description = readText(o, "description");
    json::optionalString(o, "code"); // checked, not kept
    // The group's progress percent is type-checked as a number but is not stored.
    json::optionalNumber(o, "progress_percent");
    group.nodes = readObjects<AbilityNode>(o, "nodes");
    // When total_nodes is missing, the count of nodes read is used: three object nodes with no
    // total_nodes give 3.
    group.totalNodes = readInt(o, "total_nodes", int(group.nodes.size()));
    group.litNodes = readInt(o, "lit_nodes");
    return group;
}

LearningPathMapData LearningPathMapData::fromJson(const json::object &o)
{
    LearningPathMapData map;
    // The map's id, code, name and description are read from the map object itself.
    map.info = LearningPathInfo::fromJson(o);
    map.abilities = readObjects<AbilityGroup>(o, "abilities");
    map.totalNodes = readInt(o, "total_nodes");
    map.litNodes = readInt(o, "lit_nodes");
    map.progressPercent = readInt(o, "progress_percent");
    return map;
}

LearningPathMapData LearningPathMapData::emptyOf(const QString &pathCode)
{
    LearningPathMapData map;
    // The code and the name are both the requested code. All counts stay 0 and the abilities list
    // stays empty.
    map.info.code = pathCode;
    map.info.name = pathCode;
    return map;
}

LearningPathNodeBind LearningPathNodeBind::fromJson(const json::object &o, QString title)
{
    return {readId(o, "id"), readId(o, "question_set_id"), readInt(o, "require_percent"), std::move(title)};
}

QVariantMap LearningPathNodeBind::toVariant() const
{
    // The keys are the camelCase names QML reads. The ids go in as qint64 variants.
    return {{QStringLiteral("bindId"), id},
            {QStringLiteral("questionSetId"), questionSetId},
            {QStringLiteral("requirePercent"), requirePercent},
            {QStringLiteral("title"), title}};
}

} // namespace morvane
