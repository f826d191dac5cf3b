/*
 * Calls the payment endpoints through the API client and turns the replies into payment models,
 * throwing ApiException for a reply that is not an object or reports a failure. Order creation and
 * native payment read their object from the reply's data field, the query reads the top level, and
 * member groups read an array from data. Only the member groups call uses a relative path instead
 * of fixedUrl.
 */
#include "features/payment/data/PaymentRepository.h"

#include "core/network/ApiException.h"

namespace morvane {

namespace {

// A malformed payload uses code -1, the same as a malformed envelope.
const json::object &objectData(const Response &response, const QString &invalidMessage)
{
    const json::value &data = PaymentRepository::unwrapResponseData(response.body);
    if (!data.is_object())
        throw ApiException(-1, invalidMessage);
    return data.get_object();
}

// Bodies and queries are built outside the coroutines: GCC cannot keep
// brace-initialised lists in a coroutine frame.
json::value groupBody(qint64 groupId)
{
    return json::object{{"groupId", groupId}};
}

json::value trxBody(const QString &trxNo)
{
    return json::object{{"trxNo", json::fromQString(trxNo)}};
}

ApiClient::Query trxQuery(const QString &trxNo)
{
    return {{QStringLiteral("trx"), trxNo}};
}

// Only a real boolean false counts: a missing field, null, 0 or text do not.
bool isFalse(const json::value *v)
{
    return v && v->is_bool() && !v->get_bool();
}

} // namespace

PaymentRepository::PaymentRepository(ApiClient &client)
    : m_client(client)
{
}

QString PaymentRepository::fixedUrl(const QString &path) const
{
    return m_client.origin() + path;
}

const json::value &PaymentRepository::unwrapResponseData(const json::value &body)
{
    // Static so the reference returned for a body without data stays valid after the call.
    static const json::value none;
    if (!body.is_object())
        throw ApiException(-1, QStringLiteral("接口返回格式无效"));
    throwIfRequestFailed(body);
    const json::value *data = json::field(body, "data");
    return data ? *data : none;
}

void PaymentRepository::throwIfRequestFailed(const json::value &body)
{
    if (!body.is_object())
        return;
    const json::object &o = body.get_object();
    // Passes unless either flag is false; e.g. {"state":true,"ok":false,"code":403,"msg":"x"}
    // throws ApiException(403, "x").
    if (!isFalse(json::field(o, "state")) && !isFalse(json::field(o, "ok")))
        return;
    const int code = int(json::intOr(json::field(o, "code"), -1));
    // The message falls back from msg to message to a fixed text, and the code falls back to -1.
    const QString message = json::textOf(json::field(o, "msg"))
                                .value_or(json::textOf(json::field(o, "message")).value_or(QStringLiteral("请求失败")));
    throw ApiException(code, message);
}

QCoro::Task<PaymentCreateResult> PaymentRepository::createOrder(qint64 groupId)
{
    ApiClient &client = m_client;
    const QString url = fixedUrl(QStringLiteral("/api/v1/pay/create"));
    const Response response = co_await client.post(url, groupBody(groupId));
    co_return PaymentCreateResult::fromJson(objectData(response, QStringLiteral("创建订单返回数据无效")));
}

QCoro::Task<WechatNativePayResult> PaymentRepository::createWechatNativePayment(QString trxNo)
{
    ApiClient &client = m_client;
    const QString url = fixedUrl(QStringLiteral("/api/v1/pay/wechatNative"));
    const Response response = co_await client.post(url, trxBody(trxNo));
    co_return WechatNativePayResult::fromJson(objectData(response, QStringLiteral("扫码支付参数返回无效")));
}

QCoro::Task<PaymentQueryResult> PaymentRepository::queryPayment(QString trxNo)
{
    ApiClient &client = m_client;
    const QString url = fixedUrl(QStringLiteral("/api/v1/pay/query"));
    const Response response = co_await client.get(url, trxQuery(trxNo));
    // The status sits at the top level, so this skips unwrapResponseData and checks the body
    // itself.
    if (!response.body.is_object())
        throw ApiException(-1, QStringLiteral("支付状态返回无效"));
    throwIfRequestFailed(response.body);
    co_return PaymentQueryResult::fromJson(response.body.get_object());
}

QCoro::Task<QList<MemberGroupPlan>> PaymentRepository::getMemberGroups()
{
    ApiClient &client = m_client;
    const Response response = co_await client.get(QStringLiteral("/member/groups"));
    const json::value &data = unwrapResponseData(response.body);
    QList<MemberGroupPlan> plans;
    // Data that is not an array gives an empty list, and items that are not objects are skipped.
    if (data.is_array()) {
        for (const json::value &item : data.get_array()) {
            if (item.is_object())
                plans.append(MemberGroupPlan::fromJson(item.get_object()));
        }
    }
    co_return plans;
}

} // namespace morvane
