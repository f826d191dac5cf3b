/*
 * Simulates a membership purchase. The app lists member groups, creates an order for one, asks for
 * a WeChat native payment code for it, and polls the query route until the order reports paid or
 * failed. Orders live in one static PaymentState keyed by transaction number. Create adds member
 * orders, wechatNative adds store orders it has not seen, and only the scan route sets the scanned
 * flag that the query route reads. A scan of a member order also raises the account's level, and
 * demoPaymentScanned lets other files check store orders.
 */
#include "DemoAuth.h"
#include "DemoReplies.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Payments: membership orders, WeChat native payments and their state, and
// the member groups on sale. The QR code of a payment carries a loopback
// address of this service; opening it (what a phone's scan does) settles the
// payment. The quarterly SVIP group's payments always fail.
namespace morvane::demo {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

// One member group on sale; fails makes every scan of its orders end in failure.
struct DemoGroup
{
    int id;
    const char *flag;
    double price;
    double limitedPrice; // 0: none
    int validTerm;
    const char *title;
    const char *level; // the level a paid order gives
    bool fails;
};

const DemoGroup groups[] = {
    {11, "mvip", 19.9, 0, 30, "月度会员", "VIP", false},
    {12, "qvip", 49.9, 0, 90, "季度会员", "VIP", false},
    {13, "vip", 198, 168, 365, "年度会员", "VIP", false},
    {21, "msvip", 39.9, 0, 30, "月度超级会员", "SVIP", false},
    {22, "qsvip", 99.9, 0, 90, "季度超级会员", "SVIP", true},
    {23, "svip", 368, 328, 365, "年度超级会员", "SVIP", false},
};

// One order. accountId is the account that created or paid it, and scanned turns true on the first
// scan and stays true.
struct DemoPaymentRecord
{
    int accountId = 0;
    const DemoGroup *group = nullptr; // none for a store order
    bool scanned = false;
};

struct PaymentState
{
    QHash<QString, DemoPaymentRecord> payments;
    qint64 nextTrx = 20261216000000001; // seventeen digits, sent as a number
};

PaymentState &state()
{
    static PaymentState instance;
    return instance;
}

// Linear search; an unknown id, including 0 from a missing groupId, gives null.
const DemoGroup *groupWithId(qint64 id)
{
    for (const DemoGroup &group : groups) {
        if (group.id == id)
            return &group;
    }
    return nullptr;
}

// The success envelope of the payment routes, with the order data under "data".
QJsonObject payReply(const QJsonObject &data)
{
    return QJsonObject{{"ok", true}, {"state", true}, {"code", 0}, {"data", data}};
}

// A refusal in the payment routes' own envelope: state false, with a numeric code and a message.
ScriptedReply refused(int code, const QString &msg)
{
    return ScriptedReply::json(
        QJsonDocument(QJsonObject{{"state", false}, {"code", code}, {"msg", msg}}).toJson(QJsonDocument::Compact));
}

void registerPayment(service::FakeService &service)
{
    service.on("GET", "/api/v1/member/groups", [](const RecordedRequest &) {
        QJsonArray list;
        for (const DemoGroup &group : groups) {
            QJsonObject item{{"groupId", group.id},
                             {"flag", group.flag},
                             {"price", group.price},
                             {"validTerm", group.validTerm},
                             {"title", group.title}};
            // A limitedPrice of 0 means no offer and is sent as null.
            item.insert("limitedPrice", group.limitedPrice > 0 ? QJsonValue(group.limitedPrice) : QJsonValue());
            list.append(item);
        }
        return ok(list);
    });
    service.on("POST", "/api/v1/pay/create", [](const RecordedRequest &request) {
        const DemoAccount *account = signedInAccount(request);
        if (!account)
            return refusal(401, QStringLiteral("请先登录"), 401);
        const DemoGroup *group = groupWithId(bodyOf(request).value("groupId").toInteger());
        if (!group)
            return refused(4001, QStringLiteral("会员分组不存在"));
        // Each order takes the next number and is stored under its decimal string, so later routes
        // can find it by the text they receive.
        const qint64 trx = state().nextTrx++;
        state().payments.insert(QString::number(trx), {account->id, group, false});
        // The offer price wins when there is one: group 13 costs 168 rather than 198, and group 11
        // costs 19.9.
        const double amount = group->limitedPrice > 0 ? group->limitedPrice : group->price;
        return ScriptedReply::json(
            QJsonDocument(payReply(QJsonObject{
                              {"trxNo", trx}, {"amount", amount}, {"productTitle", QString::fromUtf8(group->title)}}))
                .toJson(QJsonDocument::Compact));
    });
    service.on("POST", "/api/v1/pay/wechatNative", [&service](const RecordedRequest &request) {
        const DemoAccount *account = signedInAccount(request);
        if (!account)
            return refusal(401, QStringLiteral("请先登录"), 401);
        // toString() gives an empty string for a trxNo that is not a JSON string, so a numeric
        // trxNo is refused with 4002, just like a missing one.
        const QString trx = bodyOf(request).value("trxNo").toString();
        if (trx.isEmpty())
            return refused(4002, QStringLiteral("缺少交易号"));
        // A store order's number is paid here too.
        if (!state().payments.contains(trx))
            state().payments.insert(trx, {account->id, nullptr, false});
        // The lambda holds the service by reference and reads its origin on each call.
        const QString codeUrl = service.origin() + QStringLiteral("/demo/pay/scan?trx=") + trx;
        return ScriptedReply::json(
            QJsonDocument(payReply(QJsonObject{{"codeUrl", codeUrl}, {"trxNo", trx}})).toJson(QJsonDocument::Compact));
    });
    service.on("GET", "/api/v1/pay/query", [](const RecordedRequest &request) {
        const auto found = state().payments.constFind(request.queryValue(QStringLiteral("trx")));
        if (found == state().payments.constEnd())
            return refused(4004, QStringLiteral("订单不存在"));
        const DemoPaymentRecord &record = *found;
        // No sign-in is needed to query. Status 1 means not yet scanned, 2 a scanned order of a
        // failing group, and 9 any other scanned order, including store orders. A scanned group 22
        // order gives paid false and status 2.
        const bool failed = record.scanned && record.group && record.group->fails;
        const bool paid = record.scanned && !failed;
        return ScriptedReply::json(QJsonDocument(QJsonObject{{"ok", true},
                                                             {"state", true},
                                                             {"paid", paid},
                                                             {"status",
                                                              paid         ? 9
                                                                  : failed ? 2
                                                                           : 1}})
                                       .toJson(QJsonDocument::Compact));
    });
    // What the phone does after the scan.
    service.on("GET", "/demo/pay/scan", [](const RecordedRequest &request) {
        const auto found = state().payments.find(request.queryValue(QStringLiteral("trx")));
        ScriptedReply reply;
        reply.contentType = "text/plain; charset=utf-8";
        // Replies are plain text, for the page the QR code opens.
        if (found == state().payments.end()) {
            reply.status = 404;
            reply.body = QStringLiteral("订单不存在\n").toUtf8();
            return reply;
        }
        // The scan is recorded before the outcome is chosen, so a failing group's order reports
        // status 2 from then on.
        found->scanned = true;
        const DemoGroup *group = found->group;
        if (group && group->fails) {
            reply.body = QStringLiteral("支付失败\n").toUtf8();
            return reply;
        }
        // Store orders change no level. For a member order an SVIP account stays SVIP, a VIP can
        // rise to SVIP, and any other level takes the group's. A second scan applies the same
        // change again.
        if (group) {
            if (DemoAccount *account = demoAccountWithId(found->accountId)) {
                // A paid level never drops to a lower one.
                if (account->vipLevel != QLatin1String("SVIP"))
                    account->vipLevel = QString::fromUtf8(group->level);
            }
        }
        reply.body = QStringLiteral("支付成功\n").toUtf8();
        return reply;
    });
}

const bool registered = addDemoFeature(registerPayment);

} // namespace

// True only for a store order (one without a group) that has been scanned; an unknown number gives
// false.
bool demoPaymentScanned(const QString &trxNo)
{
    const auto found = state().payments.constFind(trxNo);
    return found != state().payments.cend() && found->scanned && !found->group;
}

} // namespace morvane::demo
