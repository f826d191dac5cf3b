#pragma once

#include "core/json/Json.h"
#include "features/auth/data/models/User.h"
#include "features/qset/data/models/QSet.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// One banner of the home carousel. Keys are read leniently: the first one
// present (null counts as absent) wins.
struct HomeBanner
{
    QString id;
    QString title;
    std::optional<QString> imageUrl; // absolute on the resource host
    std::optional<QString> actionUrl;
    std::optional<qint64> articleId;

    // Throws json::JsonTypeError when an image address is not text.
    static HomeBanner fromJson(const json::value &value);
    json::object toJson() const;
    bool operator==(const HomeBanner &) const = default;
};

// One article teaser of the home page.
struct ArticleBrief
{
    qint64 id = 0;
    QString title;
    std::optional<QString> coverUrl; // absolute on the resource host
    std::optional<QString> summary;
    std::optional<QDateTime> publishedAt; // local time

    // Throws json::JsonTypeError on a missing title or a text field of another kind.
    static ArticleBrief fromJson(const json::value &value);
    json::object toJson() const;
    bool operator==(const ArticleBrief &) const = default;
};

struct UserLearningStats
{
    qint64 streakDays = 0;
    qint64 todaySolved = 0;
    bool operator==(const UserLearningStats &) const = default;
};

struct UnreadCount
{
    qint64 count = 0;
    bool operator==(const UnreadCount &) const = default;
};

// What the user summary card shows.
class UserSummary
{
    Q_GADGET
    QML_VALUE_TYPE(userSummary)
    Q_PROPERTY(QString vipLevel READ vipLevelValue CONSTANT)
    Q_PROPERTY(int streakDays READ streakDaysValue CONSTANT)
    Q_PROPERTY(int todaySolved READ todaySolvedValue CONSTANT)
    Q_PROPERTY(int unreadTotal READ unreadTotalValue CONSTANT)
public:
    VipLevel::Level vipLevel = VipLevel::Free;
    qint64 streakDays = 0;
    qint64 todaySolved = 0;
    qint64 unreadTotal = 0;

    json::object toJson() const;
    // The level's wire value: "FREE", "VIP" or "SVIP".
    QString vipLevelValue() const { return VipLevel::value(vipLevel); }
    int streakDaysValue() const { return int(streakDays); }
    int todaySolvedValue() const { return int(todaySolved); }
    int unreadTotalValue() const { return int(unreadTotal); }
    bool operator==(const UserSummary &) const = default;
};

// Everything the dashboard shows.
struct HomePayload
{
    QList<HomeBanner> banners;
    QList<QSet> qsets;
    QList<ArticleBrief> articles;
    std::optional<UserSummary> userSummary; // none when nobody is signed in

    HomePayload copyWith(QList<QSet> newQsets) const;
    json::object toJson() const;
    bool operator==(const HomePayload &) const = default;
};

} // namespace morvane

Q_DECLARE_METATYPE(morvane::UserSummary)
