#include "features/family/data/models/InviteCode.h"

#include "core/utils/IsoDateTime.h"
#include "features/family/data/models/FamilyMember.h"

#include <algorithm>

namespace morvane {

namespace {

const json::value *present(const json::object &o, std::string_view key)
{
    const json::value *found = json::field(o, key);
    return found && !found->is_null() ? found : nullptr;
}

// Only an integer or readable ISO text is an expiry; anything else is none.
QDateTime expiryOf(const json::value *value)
{
    if (!value)
        return {};
    if (const auto *ms = value->if_int64())
        return QDateTime::fromMSecsSinceEpoch(*ms);
    if (const auto *ms = value->if_uint64())
        return QDateTime::fromMSecsSinceEpoch(qint64(*ms));
    if (const auto *text = value->if_string())
        return parseIsoDateTime(std::string_view(text->data(), text->size()));
    return {};
}

} // namespace

InviteCode InviteCode::fromJson(const json::value &json, qint64 nowMs)
{
    const json::object &o = json::requireObject(json, "data");
    InviteCode invite;
    const json::value *code = present(o, "inviteCode");
    if (!code)
        code = present(o, "code");
    invite.code = json::textOr(code);

    invite.qrPayload = invite.code;
    for (const auto key : {"qrPayload", "qrcodeText", "qrText", "qrcodePayload", "codeUrl"}) {
        if (const json::value *payload = present(o, key)) {
            invite.qrPayload = json::textOr(payload);
            break;
        }
    }

    // A lifetime past a century is held to one, so the arithmetic below
    // stays in range whatever the number sent.
    constexpr qint64 century = 100LL * 366 * 24 * 3600;
    const qint64 expiresIn = std::clamp<qint64>(
        optionalTruncatedNumber(o, "expiresIn").value_or(defaultExpiresInSeconds), -century, century);
    // "expiresAt" is only the spelling used when "expireAt" is not sent.
    const json::value *expiry = present(o, "expireAt");
    if (!expiry)
        expiry = present(o, "expiresAt");
    invite.expiresAt = expiryOf(expiry);
    if (!invite.expiresAt.isValid())
        invite.expiresAt = QDateTime::fromMSecsSinceEpoch(nowMs + expiresIn * 1000);
    return invite;
}

qint64 InviteCode::remainingTime(qint64 nowMs) const
{
    return std::max<qint64>(0, expiresAt.toMSecsSinceEpoch() - nowMs);
}

} // namespace morvane
