/*
 * Writes, reads and removes a token through the system keychain, and skips unless the environment
 * marks a prepared keyring session and a session bus address. The store can fall back to memory
 * without failing, so the test checks usingMemoryFallback after the first write and skips when the
 * keychain was not reached. A pass therefore means the value really went through the service.
 */
#include "support/TestEnvironment.h"

#include "core/storage/CredentialStore.h"

#include <QTest>

using namespace morvane;
using namespace morvane::test;

// Runs against the real Secret Service when scripts/test started one.
class KeychainIntegrationTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTripThroughSecretService()
    {
        if (qEnvironmentVariableIsEmpty("MORVANE_KEYRING_READY")
            || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("No Secret Service session (run through scripts/test to start one)");
        KeychainCredentialStore store(QStringLiteral("MorvaneTest"));
        await(store.write("jwt_token", "tok-密"));
        if (store.usingMemoryFallback())
            QSKIP("The Secret Service could not be reached on this machine");
        QCOMPARE(await(store.read("jwt_token")), std::optional<QString>("tok-密"));
        await(store.remove("jwt_token"));
        QCOMPARE(await(store.read("jwt_token")), std::optional<QString>());
        QVERIFY(!store.usingMemoryFallback());
    }
};

QTEST_GUILESS_MAIN(KeychainIntegrationTest)
#include "tst_keychain_integration.moc"
