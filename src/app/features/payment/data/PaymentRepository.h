#pragma once

#include "core/json/Json.h"
#include "core/network/ApiClient.h"
#include "features/payment/data/models/PaymentModels.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace morvane {

// The service calls of a payment: a membership order for a member group, the
// WeChat native payment for a transaction number, its state, and the groups
// on sale. The three payment calls live on the service origin, outside the
// API base path.
class PaymentRepository
{
public:
    explicit PaymentRepository(ApiClient &client);

    QCoro::Task<PaymentCreateResult> createOrder(qint64 groupId);
    QCoro::Task<WechatNativePayResult> createWechatNativePayment(QString trxNo);
    QCoro::Task<PaymentQueryResult> queryPayment(QString trxNo);
    QCoro::Task<QList<MemberGroupPlan>> getMemberGroups();

    // The scheme and authority of the client's base address, then `path`.
    QString fixedUrl(const QString &path) const;

    // `data` of a body that must be an object and must not report a failure.
    static const json::value &unwrapResponseData(const json::value &body);
    // Throws a bare ApiException when `state` or `ok` is the boolean false.
    static void throwIfRequestFailed(const json::value &body);

private:
    ApiClient &m_client;
};

} // namespace morvane
