#pragma once

#include "core/json/Json.h"
#include "features/badge/data/models/Badge.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace morvane {

class ApiClient;

// Badges of the service; every failure reaches the caller.
class BadgeRepository
{
public:
    explicit BadgeRepository(ApiClient &client);

    // Every badge, with the learner's ownership.
    QCoro::Task<QList<Badge>> getMyBadges();
    QCoro::Task<QList<Badge>> getOwnedBadges();
    QCoro::Task<BadgeStats> getStats();
    // None when the service sends no badge object.
    QCoro::Task<std::optional<Badge>> getBadgeDetail(QString code);

    // `data` as a list, or an object holding one under list, items or
    // records; anything else is no badges. An item that is no object fails.
    static QList<Badge> parseBadgeList(const json::value &data);

private:
    QCoro::Task<QList<Badge>> getList(QString path);

    ApiClient &m_client;
};

} // namespace morvane
