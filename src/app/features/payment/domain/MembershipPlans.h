#pragma once

#include "core/utils/Money.h"
#include "features/auth/data/models/User.h"
#include "features/payment/data/models/PaymentModels.h"
#include "features/preferences/data/models/AppConfig.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace morvane {

// The built-in description of one membership tier.
struct MembershipPlanMeta
{
    MembershipTier tier;
    QString name;
    QString title;
    QString description;
    QString aiQuota;
    QString submitRate;
    QString queue;
    QString icon; // a Material icon code point
    quint32 color; // ARGB
    QStringList defaultBenefits;
};

// Free, vip, svip, in that order.
const std::array<MembershipPlanMeta, 3> &membershipPlanMetas();
const MembershipPlanMeta &membershipPlanMeta(MembershipTier tier);

// "free", "vip", "svip".
QString membershipTierName(MembershipTier tier);
// Follows the user's level; free with nobody signed in.
MembershipTier membershipTierOf(const User *user);

// What one load of the membership page yields.
struct MembershipMergedViewData
{
    MembershipContent content;
    MembershipPrice price;
    QList<MemberGroupPlan> groups;

    // The first group, in the service's order, of this tier and period.
    std::optional<MemberGroupPlan> groupFor(MembershipTier tier, const QString &period) const;
    // None for free and where the price table has no plan.
    std::optional<MembershipPricePlan> pricePlanFor(MembershipTier tier, const QString &period) const;
    // "month", "quarter", "year" in that order, where a paid tier prices it.
    QStringList availablePeriods() const;
    // The selection when available; else year, else the first available, else year.
    QString effectivePeriod(const QString &selected) const;
    // The service's list for the tier when not empty, else the defaults.
    QStringList resolveBenefits(MembershipTier tier) const;
};

namespace membership {

// "月度", "季度", "年度"; any other key unchanged.
QString periodLabel(const QString &period);
// The amount charged, decimals where it has them (59.50), as the payment
// dialog asks it.
using morvane::formatMoney;
// year-MM-dd HH:mm, the year unpadded, as the user model holds it.
QString formatDateTime(const QDateTime &time);
// floor((W + 24) / 304) held within 1 to 3; always 1 on phones.
int gridColumns(qreal width, bool mobile);
qreal cardWidth(qreal width, int columns);

inline constexpr qreal gridGap = 24;

} // namespace membership

} // namespace morvane
