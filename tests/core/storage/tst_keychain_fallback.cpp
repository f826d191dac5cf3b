#include "support/TestEnvironment.h"

#include "core/storage/CredentialStore.h"

#include <QTest>

using namespace morvane;
using namespace morvane::test;

// A process of its own: the session bus connection is made once per process,
// so only a process that never had one can show a machine without it.
class KeychainFallbackTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        qunsetenv("DISPLAY");
    }

    void withoutServiceSecretsStayInMemory()
    {
        KeychainCredentialStore store(QStringLiteral("MorvaneTest"));
        QCOMPARE(await(store.read("jwt_token")), std::optional<QString>());
        await(store.write("jwt_token", "t"));
        QCOMPARE(await(store.read("jwt_token")), std::optional<QString>("t"));
        QVERIFY(store.usingMemoryFallback());
    }

    // qtkeychain says "other error" for a refusing keyring too: with a
    // keychain service there, the failure reaches the caller and nothing is
    // kept in memory instead.
    void otherErrorsWithAServiceAreReported()
    {
        KeychainCredentialStore store(QStringLiteral("MorvaneTest"), [] { return true; });
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, await(store.write("jwt_token", "t")));
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, await(store.read("jwt_token")));
        QVERIFY(!store.usingMemoryFallback());
        QVERIFY(!KeychainCredentialStore::keychainServiceReachable());
    }
};

QTEST_GUILESS_MAIN(KeychainFallbackTest)
#include "tst_keychain_fallback.moc"
