#pragma once

#include "core/json/Json.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace morvane {

// What the service says about the newest client release.
struct LastVersionConfig
{
    Q_GADGET
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
    Q_PROPERTY(QString latestVersion MEMBER latestVersion CONSTANT)
    Q_PROPERTY(int versionCode MEMBER versionCode CONSTANT)
    Q_PROPERTY(QString upgradeTitle MEMBER upgradeTitle CONSTANT)
    Q_PROPERTY(QString upgradeNote MEMBER upgradeNote CONSTANT)
    Q_PROPERTY(QString upgradeUrl MEMBER upgradeUrl CONSTANT)
public:
    bool enabled = false;
    QString latestVersion;
    int versionCode = 0;
    QString upgradeTitle;
    QString upgradeNote;
    QString upgradeUrl;

    // `data` of "/config/lastversion"; a text field of another type throws.
    static LastVersionConfig fromJson(const json::value *data);
    // An integer as is, else its text parsed as a decimal integer, else 0.
    static qint64 asInt(const json::value *v);
};

// The price of one membership period.
struct MembershipPricePlan
{
    double price = 0;
    double save = 0;

    static MembershipPricePlan fromJson(const json::value &v);
    // A number as is, else its text parsed as a number, else 0.
    static double asNum(const json::value *v);
};

// The prices of one paid level, by period key, in the service's order.
struct MembershipPriceTier
{
    QList<QPair<QString, MembershipPricePlan>> plans;

    static MembershipPriceTier fromJson(const json::value *v);
    const MembershipPricePlan *plan(const QString &period) const;
};

struct MembershipPrice
{
    MembershipPriceTier vip;
    MembershipPriceTier svip;

    static MembershipPrice fromJson(const json::value *data);
};

// The benefit texts per membership level.
struct MembershipContent
{
    QStringList free;
    QStringList vip;
    QStringList svip;

    static MembershipContent fromJson(const json::value *data);
    // An array's items as texts, empty ones dropped; anything else gives none.
    static QStringList stringList(const json::value *v);
};

} // namespace morvane
