#pragma once

#include "core/network/ApiClient.h"
#include "features/preferences/data/models/AppConfig.h"

#include <QCoro/QCoroTask>

namespace morvane {

// The service's read-only configuration documents: the newest version, the
// service's WeChat QR picture, the tutor's quick questions, the membership
// prices and benefits.
class ConfigRepository
{
public:
    explicit ConfigRepository(ApiClient &client);

    QCoro::Task<LastVersionConfig> getLastVersion();
    // The picture's address or resource path, trimmed; empty when none.
    QCoro::Task<QString> getWechatKefuQrcode();
    QCoro::Task<QStringList> getAiQuickQuestions();
    QCoro::Task<MembershipPrice> getMembershipPrice();
    QCoro::Task<MembershipContent> getMembershipContent();

private:
    ApiClient &m_client;
};

} // namespace morvane
