#pragma once

#include "core/json/Json.h"

#include <QString>

#include <optional>

namespace morvane {

// The answer to a native-payment request: the address the QR code carries
// and the transaction number the status queries use.
struct WechatNativePayResult
{
    QString codeUrl;
    QString trxNo;

    static WechatNativePayResult fromJson(const json::object &data);
};

// The answer to creating a membership order.
struct PaymentCreateResult
{
    QString trxNo;
    double amount = 0;
    QString productTitle;

    static PaymentCreateResult fromJson(const json::object &data);
};

// The state of one payment, read from the top level of a query reply.
struct PaymentQueryResult
{
    static constexpr qint64 paidStatus = 9;
    static constexpr qint64 failedStatus = 2;

    bool paid = false;
    qint64 status = 0;

    // Throws json::JsonTypeError when `paid` is there and not a boolean.
    static PaymentQueryResult fromJson(const json::object &body);

    // Settled successfully: only this counts as paid, in every caller.
    bool succeeded() const { return paid && status == paidStatus; }
    bool failed() const { return !succeeded() && status == failedStatus; }
    bool operator==(const PaymentQueryResult &) const = default;
};

// Membership tiers in ascending order.
enum class MembershipTier { Free, Vip, Svip };

// One purchasable member group.
struct MemberGroupPlan
{
    qint64 groupId = 0;
    QString flag;
    double price = 0;
    std::optional<double> limitedPrice;
    std::optional<qint64> validTerm; // days

    static MemberGroupPlan fromJson(const json::object &item);

    // The limited price when there is one above 0, else the price.
    double payablePrice() const;
};

// The tier a group's flag names; a group never maps to free.
std::optional<MembershipTier> memberGroupTierFromPlan(const MemberGroupPlan &plan);
// "month", "quarter" or "year" by the flag, else by the group's length.
std::optional<QString> memberGroupPeriodKeyFromPlan(const MemberGroupPlan &plan);

} // namespace morvane
