#pragma once

#include "core/json/Json.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string_view>

namespace morvane {

// A user's membership level.
class VipLevel
{
    Q_GADGET
public:
    enum Level { Free, Vip, Svip };
    Q_ENUM(Level)

    // The first level whose wire value equals the upper-cased text; free otherwise.
    static Level fromString(const QString &text);
    // The same rule on UTF-8 text, read straight from a reply.
    static Level fromUtf8(std::string_view text);
    static QString value(Level level); // "FREE", "VIP", "SVIP"
    static QString lowerName(Level level); // "free", "vip", "svip"
};

// The signed-in user as the service describes it. Immutable.
class User
{
    Q_GADGET
    QML_VALUE_TYPE(user)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString nickname READ nickname CONSTANT)
    Q_PROPERTY(QString avatarUrl READ avatarUrlText CONSTANT)
    Q_PROPERTY(QString signature READ signatureText CONSTANT)
    Q_PROPERTY(QString vipLevel READ vipLevelName CONSTANT)
    Q_PROPERTY(QDateTime vipExpireAt READ vipExpireAtValue CONSTANT)
    Q_PROPERTY(bool emailVerified READ emailVerified CONSTANT)
    Q_PROPERTY(bool phoneVerified READ phoneVerified CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)
public:
    User() = default;
    User(qint64 id, QString nickname, std::optional<QString> avatarUrl, std::optional<QString> signature,
         VipLevel::Level vipLevel, std::optional<QDateTime> vipExpireAt, bool emailVerified, bool phoneVerified);

    // Throws json::JsonTypeError on a missing field or one of the wrong type.
    static User fromJson(const json::value &value);
    json::object toJson() const;

    qint64 id() const { return m_id; }
    const QString &nickname() const { return m_nickname; }
    const std::optional<QString> &avatarUrl() const { return m_avatarUrl; }
    const std::optional<QString> &signature() const { return m_signature; }
    VipLevel::Level vipLevel() const { return m_vipLevel; }
    const std::optional<QDateTime> &vipExpireAt() const { return m_vipExpireAt; }
    bool emailVerified() const { return m_emailVerified; }
    bool phoneVerified() const { return m_phoneVerified; }
    bool isValid() const { return m_valid; }

    QString avatarUrlText() const { return m_avatarUrl.value_or(QString()); }
    QString signatureText() const { return m_signature.value_or(QString()); }
    QString vipLevelName() const { return VipLevel::lowerName(m_vipLevel); }
    QDateTime vipExpireAtValue() const { return m_vipExpireAt.value_or(QDateTime()); }

    bool operator==(const User &other) const = default;

private:
    qint64 m_id = 0;
    QString m_nickname;
    std::optional<QString> m_avatarUrl;
    std::optional<QString> m_signature;
    VipLevel::Level m_vipLevel = VipLevel::Free;
    std::optional<QDateTime> m_vipExpireAt;
    bool m_emailVerified = false;
    bool m_phoneVerified = false;
    bool m_valid = false;
};

} // namespace morvane

Q_DECLARE_METATYPE(morvane::User)
