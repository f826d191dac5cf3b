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

int readInt(const json::object &o, std::string_view key, int fallback)
{
    const json::value *found = json::field(o, key);
    if (!found || found->is_null())
        return fallback;
    if (found->is_int64() || found->is_uint64()) {
        const auto number = json::asInteger(found);
        if (number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max())
            return int(*number);
        wrongKind(key, "a number in range");
    }
    if (found->is_double()) {
        const double number = std::trunc(found->get_double());
        if (std::isfinite(number) && number >= std::numeric_limits<int>::min()
            && number <= std::numeric_limits<int>::max())
            return int(number);
        wrongKind(key, "a number in range");
    }
    wrongKind(key, "a number");
}

} // namespace learningPathJson

using learningPathJson::readInt;

LearningPathInfo LearningPathInfo::fromJson(const json::object &o)
{
    return {readInt(o, "id"), readText(o, "code"), readName(o), readText(o, "description")};
}

AbilityNode AbilityNode::fromJson(const json::object &o)
{
    AbilityNode node;
    node.id = readInt(o, "id");
    node.name = readName(o);
    node.description = readText(o, "description");
    json::optionalString(o, "code"); // checked, not kept
    const auto completed = json::optionalBool(o, "completed");
    const auto lit = json::optionalBool(o, "lit");
    const json::value *status = json::field(o, "status");
    const bool statusLit = status && !status->is_null() && readInt(o, "status") == 1;
    node.lit = completed ? *completed : lit ? *lit : statusLit;
    node.locked = json::optionalBool(o, "locked").value_or(false);
    node.progressPercent = readInt(o, "progress_percent");
    return node;
}

AbilityGroup AbilityGroup::fromJson(const json::object &o)
{
    AbilityGroup group;
    group.id = readInt(o, "id");
    group.name = readName(o);
    group.description = readText(o, "description");
    json::optionalString(o, "code"); // checked, not kept
    json::optionalNumber(o, "progress_percent");
    group.nodes = readObjects<AbilityNode>(o, "nodes");
    group.totalNodes = readInt(o, "total_nodes", int(group.nodes.size()));
    group.litNodes = readInt(o, "lit_nodes");
    return group;
}

LearningPathMapData LearningPathMapData::fromJson(const json::object &o)
{
    LearningPathMapData map;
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
    map.info.code = pathCode;
    map.info.name = pathCode;
    return map;
}

LearningPathNodeBind LearningPathNodeBind::fromJson(const json::object &o, QString title)
{
    return {readInt(o, "id"), readInt(o, "question_set_id"), readInt(o, "require_percent"), std::move(title)};
}

QVariantMap LearningPathNodeBind::toVariant() const
{
    return {{QStringLiteral("bindId"), id},
            {QStringLiteral("questionSetId"), questionSetId},
            {QStringLiteral("requirePercent"), requirePercent},
            {QStringLiteral("title"), title}};
}

} // namespace morvane
