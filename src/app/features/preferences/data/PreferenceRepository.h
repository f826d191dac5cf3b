#pragma once

#include "core/network/ApiClient.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

namespace morvane {

// The user's preferences, stored on the service.
class PreferenceRepository
{
public:
    static const QStringList &keys();

    explicit PreferenceRepository(ApiClient &client);

    // The eight known keys with their values (JSON values; absent ones null),
    // or an empty map when the reply has no `data` object.
    QCoro::Task<json::object> getPreference();
    // Only the keys to change are sent.
    QCoro::Task<void> updatePreference(json::object values);

private:
    ApiClient &m_client;
};

} // namespace morvane
