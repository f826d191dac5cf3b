/*
 * Reads the payment replies into their models and maps a member group to a tier and a period key,
 * from its flag first and then its length in days. Missing fields mostly fall back to empty text
 * or 0, while a paid field of the wrong type throws.
 */
#include "features/payment/data/models/PaymentModels.h"

namespace morvane {

namespace {

// A field that is there and not null.
const json::value *present(const json::object &o, std::string_view key)
{
    const json::value *v = json::field(o, key);
    return v && !v->is_null() ? v : nullptr;
}

} // namespace

WechatNativePayResult WechatNativePayResult::fromJson(const json::object &data)
{
    return {json::textOr(json::field(data, "codeUrl")), json::textOr(json::field(data, "trxNo"))};
}

PaymentCreateResult PaymentCreateResult::fromJson(const json::object &data)
{
    return {json::textOr(json::field(data, "trxNo")), json::asNumberOrText(json::field(data, "amount")).value_or(0),
            json::textOr(json::field(data, "productTitle"))};
}

PaymentQueryResult PaymentQueryResult::fromJson(const json::object &body)
{
    PaymentQueryResult result;
    // An absent or null paid leaves false; any other value that is not a boolean throws.
    if (const json::value *paid = present(body, "paid")) {
        if (!paid->is_bool())
            throw json::JsonTypeError("paid: expected a boolean");
        result.paid = paid->get_bool();
    }
    result.status = json::intOr(json::field(body, "status"), 0);
    return result;
}

MemberGroupPlan MemberGroupPlan::fromJson(const json::object &item)
{
    MemberGroupPlan plan;
    // The first key present and not null wins even if it reads as 0: {"groupId":null,"id":7} gives
    // 7.
    for (const std::string_view key : {"groupId", "id", "memberGroupId"}) {
        if (const json::value *id = present(item, key)) {
            plan.groupId = json::intOr(id, 0);
            break;
        }
    }
    plan.flag = json::textOr(json::field(item, "flag"));
    plan.price = json::asNumberOrText(json::field(item, "price")).value_or(0);
    // An absent or null limitedPrice stays empty; one that reads as 0 is passed over by
    // payablePrice.
    if (const json::value *limited = present(item, "limitedPrice"))
        plan.limitedPrice = json::asNumberOrText(limited).value_or(0);
    if (const json::value *term = present(item, "validTerm"))
        plan.validTerm = json::intOr(term, 0);
    return plan;
}

double MemberGroupPlan::payablePrice() const
{
    // Price 99 with limited 79 pays 79; limited 0 or none pays 99.
    return limitedPrice && *limitedPrice > 0 ? *limitedPrice : price;
}

std::optional<MembershipTier> memberGroupTierFromPlan(const MemberGroupPlan &plan)
{
    const QString flag = plan.flag.toLower();
    // svip is tested first since any flag holding svip also holds vip; the match ignores case.
    if (flag.contains(QLatin1String("svip")))
        return MembershipTier::Svip;
    if (flag.contains(QLatin1String("vip")))
        return MembershipTier::Vip;
    return std::nullopt;
}

std::optional<QString> memberGroupPeriodKeyFromPlan(const MemberGroupPlan &plan)
{
    const QString flag = plan.flag.toLower();
    // The prefix is tested first: mvip is month and qsvip quarter. A bare vip or svip is year, and
    // any other flag falls to the length.
    if (flag.startsWith(QLatin1Char('m')))
        return QStringLiteral("month");
    if (flag.startsWith(QLatin1Char('q')))
        return QStringLiteral("quarter");
    if (flag == QLatin1String("vip") || flag == QLatin1String("svip"))
        return QStringLiteral("year");
    if (plan.validTerm) {
        // 30 to 31 days is a month, 90 to 92 a quarter, 365 to 366 a year; e.g. 180 gives none.
        switch (*plan.validTerm) {
        case 30:
        case 31:
            return QStringLiteral("month");
        case 90:
        case 91:
        case 92:
            return QStringLiteral("quarter");
        case 365:
        case 366:
            return QStringLiteral("year");
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace morvane
