#pragma once

#include "core/json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morvane {

enum class FamilyRole { Parent, Child };

// One bound member of the learner's family.
struct FamilyMember
{
    qint64 bindingId = 0;
    QString nickname;
    std::optional<QString> avatarUrl; // absolute
    FamilyRole role = FamilyRole::Child;
    std::optional<QDateTime> boundAt;

    // Strict on the types of the ids, "relationType", "nickname" and
    // "avatarUrl" (json::JsonTypeError); lenient on the dates.
    static FamilyMember fromJson(const json::value &json, FamilyRole defaultRole);
    // An integer is epoch milliseconds; anything else is read as ISO 8601
    // text; absent, null or unreadable gives none.
    static std::optional<QDateTime> parseDateTime(const json::value *value);

    bool operator==(const FamilyMember &other) const = default;
};

// A number, truncated toward zero, or none when absent or null; any other
// kind fails with a type error.
std::optional<qint64> optionalTruncatedNumber(const json::object &o, std::string_view key);

} // namespace morvane
