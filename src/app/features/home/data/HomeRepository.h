#pragma once

#include "core/json/Json.h"
#include "features/home/data/models/HomeModels.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QLoggingCategory>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcHomeRepository)

namespace morvane {

class ApiClient;

// The dashboard's own sources. Best effort: no call fails towards its
// caller; a failure is logged and gives the default, so the dashboard always
// has something to show.
class HomeRepository
{
public:
    explicit HomeRepository(ApiClient &client);

    QCoro::Task<UserLearningStats> getUserStats();
    QCoro::Task<UnreadCount> getUnreadCount();
    QCoro::Task<QList<ArticleBrief>> getLatestArticles();
    QCoro::Task<QList<HomeBanner>> getBanners();

    // An integer as it is, another number truncated, anything else through
    // its text as a decimal integer; absent or unreadable gives 0.
    static qint64 asInt(const json::value *value);
    // The same rule with none for absent or unreadable.
    static std::optional<qint64> readInt(const json::value *value);

private:
    ApiClient &m_client;
};

} // namespace morvane
