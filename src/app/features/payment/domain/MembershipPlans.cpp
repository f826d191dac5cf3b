/*
 * Holds the built-in text of the three tiers and derives what the membership page shows from one
 * load: the group and price plan for a tier and period, the periods on offer, the period to show,
 * and the benefits. The metas are indexed by the tier's enum value, so their order must stay Free,
 * Vip, Svip. The membership helpers turn periods and times into display text and size the card
 * grid.
 */
#include "features/payment/domain/MembershipPlans.h"

#include <algorithm>
#include <cmath>

namespace morvane {

const std::array<MembershipPlanMeta, 3> &membershipPlanMetas()
{
    // Built once on first use. Each entry gives tier, name, title, description, AI quota, submit
    // rate, queue, icon, color and default benefits in the struct's field order.
    static const std::array<MembershipPlanMeta, 3> metas{{
        {MembershipTier::Free,
         QStringLiteral("免费版"),
         QStringLiteral("免费版会员"),
         QStringLiteral("适合刚开始接触平台的学习者，先用基础功能把学习路径跑通。"),
         QStringLiteral("5 次/日"),
         QStringLiteral("3 次/分钟"),
         QStringLiteral("普通排队"),
         QStringLiteral("\ue87a"),
         0xFF9E9E9E,
         {QStringLiteral("免费学习路径"), QStringLiteral("普通标志"), QStringLiteral("普通头像"),
          QStringLiteral("普通编译运行队列（排队）"), QStringLiteral("AI 使用次数 5 次/日"),
          QStringLiteral("代码提交频次 3 次/分钟")}},
        {MembershipTier::Vip,
         QStringLiteral("会员版"),
         QStringLiteral("会员版"),
         QStringLiteral("适合已经进入稳定练习阶段，希望拿到更快反馈和更强 AI 支持的用户。"),
         QStringLiteral("50 次/日"),
         QStringLiteral("10 次/分钟"),
         QStringLiteral("快速队列"),
         QStringLiteral("\ue7af"),
         0xFFFFB300,
         {QStringLiteral("包含 Free 全部权益"), QStringLiteral("VIP 专项学习路径"), QStringLiteral("VIP 标志"),
          QStringLiteral("VIP 头像"), QStringLiteral("VIP 编译队列（快）"), QStringLiteral("AI 使用次数 50 次/日"),
          QStringLiteral("提交代码频次 10 次/分钟"), QStringLiteral("AI 讲解字数更多"),
          QStringLiteral("自定义 AI 讲解风格")}},
        {MembershipTier::Svip,
         QStringLiteral("超级会员版"),
         QStringLiteral("超级会员版"),
         QStringLiteral("适合重度学习和项目实践用户，追求最快反馈、最强 AI 和专属项目支持。"),
         QStringLiteral("200 次/日"),
         QStringLiteral("20 次/分钟"),
         QStringLiteral("最快队列"),
         QStringLiteral("\ue7af"),
         0xFF7C4DFF,
         {QStringLiteral("所有学习路径都可以参加"), QStringLiteral("SVIP 特殊标志"), QStringLiteral("SVIP 高贵头像"),
          QStringLiteral("SVIP 编译队列（最快）"), QStringLiteral("AI 使用次数 200 次/日"),
          QStringLiteral("提交代码频次 20 次/分钟"), QStringLiteral("AI 讲解最详细"),
          QStringLiteral("更多的自定义 AI 风格"), QStringLiteral("专属硬件项目"), QStringLiteral("专属人工客服"),
          QStringLiteral("专属编程语言（bash）")}},
    }};
    return metas;
}

const MembershipPlanMeta &membershipPlanMeta(MembershipTier tier)
{
    // Indexes by the enum's value; at() throws std::out_of_range for a value outside 0 to 2.
    return membershipPlanMetas().at(std::size_t(tier));
}

QString membershipTierName(MembershipTier tier)
{
    switch (tier) {
    case MembershipTier::Vip:
        return QStringLiteral("vip");
    case MembershipTier::Svip:
        return QStringLiteral("svip");
    case MembershipTier::Free:
        break;
    }
    return QStringLiteral("free");
}

// No user, and any level not listed, gives Free.
MembershipTier membershipTierOf(const User *user)
{
    if (!user)
        return MembershipTier::Free;
    switch (user->vipLevel()) {
    case VipLevel::Svip:
        return MembershipTier::Svip;
    case VipLevel::Vip:
        return MembershipTier::Vip;
    case VipLevel::Free:
        break;
    }
    return MembershipTier::Free;
}

std::optional<MemberGroupPlan> MembershipMergedViewData::groupFor(MembershipTier tier, const QString &period) const
{
    for (const MemberGroupPlan &group : groups) {
        // A group whose flag names no tier or period never matches; the first match in service
        // order wins.
        if (memberGroupTierFromPlan(group) == tier && memberGroupPeriodKeyFromPlan(group) == period)
            return group;
    }
    return std::nullopt;
}

std::optional<MembershipPricePlan> MembershipMergedViewData::pricePlanFor(MembershipTier tier,
                                                                          const QString &period) const
{
    if (tier == MembershipTier::Free)
        return std::nullopt;
    // Vip reads the vip table and every other paid tier the svip one; the plan found is copied
    // out.
    const MembershipPriceTier &table = tier == MembershipTier::Vip ? price.vip : price.svip;
    if (const MembershipPricePlan *plan = table.plan(period))
        return *plan;
    return std::nullopt;
}

QStringList MembershipMergedViewData::availablePeriods() const
{
    QStringList periods;
    // The order stays month, quarter, year whatever the tables hold.
    for (const QString &period : {QStringLiteral("month"), QStringLiteral("quarter"), QStringLiteral("year")}) {
        if (price.vip.plan(period) || price.svip.plan(period))
            periods << period;
    }
    return periods;
}

QString MembershipMergedViewData::effectivePeriod(const QString &selected) const
{
    const QStringList periods = availablePeriods();
    if (periods.contains(selected))
        return selected;
    const QString year = QStringLiteral("year");
    // E.g. with month and quarter on offer, selecting year gives month. With quarter and year,
    // selecting month gives year; with none, year.
    if (periods.contains(year) || periods.isEmpty())
        return year;
    return periods.first();
}

QStringList MembershipMergedViewData::resolveBenefits(MembershipTier tier) const
{
    // Any tier other than Vip and Svip takes the free list.
    const QStringList &service = tier == MembershipTier::Svip ? content.svip
        : tier == MembershipTier::Vip                         ? content.vip
                                                              : content.free;
    return service.isEmpty() ? membershipPlanMeta(tier).defaultBenefits : service;
}

namespace membership {

QString periodLabel(const QString &period)
{
    if (period == QLatin1String("month"))
        return QStringLiteral("月度");
    if (period == QLatin1String("quarter"))
        return QStringLiteral("季度");
    if (period == QLatin1String("year"))
        return QStringLiteral("年度");
    return period;
}

QString formatDateTime(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    // The year goes through QString::number, so it carries no padding, and the rest of the text
    // follows it.
    return QString::number(time.date().year()) + time.toString(QStringLiteral("-MM-dd HH:mm"));
}

int gridColumns(qreal width, bool mobile)
{
    if (mobile)
        return 1;
    // Each column needs 280 plus a 24 gap: 584 gives floor(608/304) = 2, 250 gives 0 raised to 1,
    // and 1000 gives 3.
    return std::clamp(int(std::floor((width + gridGap) / 304)), 1, 3);
}

qreal cardWidth(qreal width, int columns)
{
    // The gaps between columns come off first: 584 over 2 columns is (584 - 24) / 2 = 280.
    return (width - (columns - 1) * gridGap) / columns;
}

} // namespace membership

} // namespace morvane
