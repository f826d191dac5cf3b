/*
 * Converts membership levels between their wire names and the enum, and reads and writes a User as
 * JSON. fromJson requires id, nickname and vipLevel and treats the rest as optional. It passes the
 * avatar through resolveResourceUrl and rejects an expiry date it cannot parse. toJson writes null
 * for absent optionals and the level in lower case.
 */
#include "features/auth/data/models/User.h"

#include "core/utils/IsoDateTime.h"
#include "core/utils/ResourceUrl.h"

#include <algorithm>

namespace morvane {

VipLevel::Level VipLevel::fromString(const QString &text)
{
    // Upper-casing makes the match case-insensitive: "vip" and "Vip" both give Vip, while an
    // unknown or empty text gives Free.
    const QString upper = text.toUpper();
    for (Level level : {Free, Vip, Svip}) {
        if (value(level) == upper)
            return level;
    }
    return Free;
}

VipLevel::Level VipLevel::fromUtf8(std::string_view text)
{
    // Letters outside ASCII can still upper-case to ASCII ("ı" is "I").
    if (std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x80; }))
        return fromString(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // This ASCII-only path upper-cases each letter by offset and compares it against the wire name
    // without building a QString.
    const auto sameUpper = [](char c, QChar upper) {
        return (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) == upper.unicode();
    };
    for (Level level : {Free, Vip, Svip}) {
        const QString name = value(level);
        // Passing both ranges also requires equal length, so "VIPX" matches no level and gives
        // Free.
        if (std::equal(text.begin(), text.end(), name.begin(), name.end(), sameUpper))
            return level;
    }
    return Free;
}

QString VipLevel::value(Level level)
{
    switch (level) {
    case Vip:
        return QStringLiteral("VIP");
    case Svip:
        return QStringLiteral("SVIP");
    case Free:
        break;
    }
    // Free, and any value outside the enum, fall through to "FREE".
    return QStringLiteral("FREE");
}

QString VipLevel::lowerName(Level level)
{
    return value(level).toLower();
}

// Only this constructor sets m_valid, so a default-constructed User reports itself invalid.
User::User(qint64 id, QString nickname, std::optional<QString> avatarUrl, std::optional<QString> signature,
           VipLevel::Level vipLevel, std::optional<QDateTime> vipExpireAt, bool emailVerified, bool phoneVerified)
    : m_id(id)
    , m_nickname(std::move(nickname))
    , m_avatarUrl(std::move(avatarUrl))
    , m_signature(std::move(signature))
    , m_vipLevel(vipLevel)
    , m_vipExpireAt(std::move(vipExpireAt))
    , m_emailVerified(emailVerified)
    , m_phoneVerified(phoneVerified)
    , m_valid(true)
{
}

User User::fromJson(const json::value &value)
{
    const json::object &o = json::requireObject(value, "user");
    std::optional<QDateTime> expiry;
    if (auto text = json::optionalStringView(o, "vipExpireAt")) {
        const QDateTime parsed = parseIsoDateTime(std::string_view(text->data(), text->size()));
        // An expiry that is present but unparsable throws rather than being dropped; an absent one
        // leaves the expiry empty.
        if (!parsed.isValid())
            throw json::JsonTypeError("field 'vipExpireAt' must be an ISO-8601 date-time");
        expiry = parsed;
    }
    // The verified flags default to false when absent, and a vipLevel with an unknown value reads
    // as Free rather than failing.
    return User(json::requireInteger(o, "id"), json::requireString(o, "nickname"),
                resolveResourceUrl(json::optionalString(o, "avatarUrl")), json::optionalString(o, "signature"),
                VipLevel::fromUtf8(json::requireStringView(o, "vipLevel")), expiry,
                json::optionalBool(o, "emailVerified").value_or(false),
                json::optionalBool(o, "phoneVerified").value_or(false));
}

json::object User::toJson() const
{
    json::object o;
    o["id"] = m_id;
    o["nickname"] = json::fromQString(m_nickname);
    o["avatarUrl"] = m_avatarUrl ? json::value(json::fromQString(*m_avatarUrl)) : json::value(nullptr);
    o["signature"] = m_signature ? json::value(json::fromQString(*m_signature)) : json::value(nullptr);
    // The level is written in lower case, which fromJson still reads back because the level match
    // ignores case.
    o["vipLevel"] = json::fromQString(VipLevel::lowerName(m_vipLevel));
    // The expiry is written as ISO 8601 with milliseconds, a form fromJson parses back.
    o["vipExpireAt"] = m_vipExpireAt ? json::value(json::fromQString(m_vipExpireAt->toString(Qt::ISODateWithMs)))
                                     : json::value(nullptr);
    o["emailVerified"] = m_emailVerified;
    o["phoneVerified"] = m_phoneVerified;
    return o;
}

} // namespace morvane
