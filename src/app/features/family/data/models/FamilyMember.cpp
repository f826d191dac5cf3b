/*
 * Reads family members from service JSON. fromJson requires an object and takes the binding id
 * from "bindingId", or else "id". It marks relationType 1 as a parent and otherwise keeps the
 * caller's default role. It resolves a non-blank avatar to a URL and reads "boundAt", falling back
 * to "createdAt". The number helper accepts signed integers, unsigned integers up to INT64_MAX and
 * finite reals below 2^63 in magnitude, and throws a type error for anything else that is present.
 */
#include "features/family/data/models/FamilyMember.h"

#include "core/utils/IsoDateTime.h"
#include "core/utils/ResourceUrl.h"

#include <cmath>
#include <cstdint>

namespace morvane {

std::optional<qint64> optionalTruncatedNumber(const json::object &o, std::string_view key)
{
    const json::value *found = json::field(o, key);
    if (!found || found->is_null())
        return std::nullopt;
    if (const auto *integer = found->if_int64())
        return *integer;
    // Beyond 64 signed bits a number would wrap into another id.
    if (const auto *unsignedInteger = found->if_uint64(); unsignedInteger && *unsignedInteger <= quint64(INT64_MAX))
        return qint64(*unsignedInteger);
    // Reals must be finite and strictly below 2^63 in magnitude so the cast cannot overflow: 5.9
    // gives 5, -5.9 gives -5, and 9.3e18 throws.
    if (const auto *real = found->if_double(); real && std::isfinite(*real) && std::fabs(*real) < 0x1p63)
        return qint64(std::trunc(*real));
    // A string (even "5"), a bool, an array or an object lands here.
    throw json::JsonTypeError("field '" + std::string(key) + "' must be a number or null");
}

std::optional<QDateTime> FamilyMember::parseDateTime(const json::value *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    // Integers are taken as epoch milliseconds; a real number is not, and goes through the text
    // path below.
    if (const auto *ms = value->if_int64())
        return QDateTime::fromMSecsSinceEpoch(*ms);
    if (const auto *ms = value->if_uint64())
        return QDateTime::fromMSecsSinceEpoch(qint64(*ms));
    const QDateTime parsed = parseIsoDateTime(json::textOr(value).toStdString());
    // An unreadable string gives none rather than an invalid QDateTime, so boundAt stays empty.
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

FamilyMember FamilyMember::fromJson(const json::value &json, FamilyRole defaultRole)
{
    const json::object &o = json::requireObject(json, "member");
    FamilyMember member;
    // Every id field is type-checked before any is used, so a wrong type throws even when that
    // field would not be chosen.
    const std::optional<qint64> relationType = optionalTruncatedNumber(o, "relationType");
    std::optional<qint64> bindingId = optionalTruncatedNumber(o, "bindingId");
    const std::optional<qint64> id = optionalTruncatedNumber(o, "id");
    optionalTruncatedNumber(o, "userId"); // checked, not kept
    // "bindingId" wins whenever present, even as 0. Otherwise "id" is used, and neither gives 0:
    // {"id": 7} gives 7, and {"bindingId": 3, "id": 7} gives 3.
    member.bindingId = bindingId ? *bindingId : id.value_or(0);
    member.nickname = json::optionalString(o, "nickname").value_or(QString());
    const std::optional<QString> avatar = json::optionalString(o, "avatarUrl");
    // A whitespace-only avatar counts as none.
    if (avatar && !avatar->trimmed().isEmpty())
        member.avatarUrl = resolveResourceUrl(avatar);
    // Comparing an empty optional with 1 is false, so a missing relationType keeps defaultRole, as
    // does any value other than 1.
    member.role = relationType == 1 ? FamilyRole::Parent : defaultRole;

    const json::value *boundAt = json::field(o, "boundAt");
    // A null "boundAt" counts as absent, so "createdAt" is used instead.
    if (!boundAt || boundAt->is_null())
        boundAt = json::field(o, "createdAt");
    member.boundAt = parseDateTime(boundAt);
    return member;
}

} // namespace morvane
