/*
 * Sets up and tears down the shared state each test relies on: the root scope, in-memory secure
 * storage, a fixed clock and the shared API client pointed at the fake service.
 */
#include "support/TestEnvironment.h"

#include "core/state/RootScope.h"

#include <QDateTime>

namespace morvane::test {

TestEnvironment::TestEnvironment()
    : m_service(std::make_unique<FakeService>())
    , m_credentials(std::make_shared<MemoryCredentialStore>())
    , m_preferences(std::make_shared<MemoryPreferenceStore>())
    , m_now(std::make_shared<qint64>(QDateTime(QDate(2026, 12, 1), QTime(10, 0)).toMSecsSinceEpoch()))
{
    // Clearing the root scope first means no state survives from an earlier test.
    RootScope::reset();
    // A zero result from start is treated as failing to listen.
    if (m_service->start() == 0)
        qFatal("fake service could not listen on 127.0.0.1");
    SecureStorage::install(m_credentials, m_preferences);
    // The clock captures the shared value, so later setNowMs calls change the time the storage
    // sees.
    SecureStorage::setClock([now = m_now] { return *now; });
    ApiClient::setSharedClientForTesting(ApiClient::createClient(m_service->origin() + QStringLiteral("/api/v1")));
}

TestEnvironment::~TestEnvironment()
{
    RootScope::reset();
    ApiClient::setSharedClientForTesting(nullptr);
    // An empty function clears the clock override.
    SecureStorage::setClock({});
}

void TestEnvironment::storeToken(const QString &token)
{
    // await runs the save to completion and rethrows any error it threw.
    await(SecureStorage::saveJwtToken(token));
}

} // namespace morvane::test
