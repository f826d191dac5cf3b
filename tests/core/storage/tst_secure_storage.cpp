/*
 * Checks how SecureStorage splits values between a credential store and a preference store, using
 * the test environment's in-memory stores, clock and scripted service. The tests cover token
 * expiry against the set clock and clearing a token whose expiry cannot be read. They also cover
 * moving secrets left in preferences into the credential store and clearing learner values however
 * the session ends. The rest covers caching keychain reads per name, refused writes, trimming the
 * remembered account and a round trip through a settings file.
 */
#include "support/TestEnvironment.h"

#include "core/storage/SecureStorage.h"

#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// A keychain that refuses every change, as a locked or broken one does.
class RefusingCredentialStore : public MemoryCredentialStore
{
public:
    // Throws before any write, so nothing reaches the inherited memory store; reads still go to
    // MemoryCredentialStore.
    QCoro::Task<void> write(const QString &, const QString &) override
    {
        throw CredentialStoreError(QStringLiteral("refused"));
        // The co_return makes this function a coroutine, so the exception surfaces when the task
        // is awaited rather than at the call.
        co_return;
    }
};

} // namespace

class SecureStorageTest : public QObject
{
    Q_OBJECT
private slots:
    void tokenExpiresAfterSevenDays()
    {
        TestEnvironment env;
        const qint64 savedAt = env.nowMs();
        env.storeToken("t");
        env.setNowMs(savedAt + SecureStorage::tokenLifetimeMs); // exactly at the expiry: still valid
        QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>("t"));
        env.setNowMs(savedAt + SecureStorage::tokenLifetimeMs + 1);
        QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>());
        // Expiry deletes both stored entries rather than only hiding the token.
        QVERIFY(!env.credentials().peek("jwt_token"));
        QVERIFY(!env.credentials().peek("token_expiry"));
    }

    void unreadableExpiryClearsToken_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::newRow("not a number") << "soon";
        QTest::newRow("empty") << "";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("missing") << "<none>";
        QTest::newRow("beyond representable dates") << "8640000000000001";
        QTest::newRow("largest integer") << "9223372036854775807";
    }
    void unreadableExpiryClearsToken()
    {
        QFETCH(QString, expiry);
        TestEnvironment env;
        await(env.credentials().write("jwt_token", "t"));
        if (expiry != "<none>")
            await(env.credentials().write("token_expiry", expiry));
        QVERIFY(await(SecureStorage::isTokenExpired()));
        QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>());
        QVERIFY(!env.credentials().peek("jwt_token"));
    }

    void noTokenDeletesNothing()
    {
        TestEnvironment env;
        QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>());
        // With no token stored, the read must not call remove at all.
        QCOMPARE(env.credentials().removeCount(), 0);
        QVERIFY(!await(SecureStorage::isLoggedIn()));
    }

    void secretsMoveOutOfPreferences()
    {
        TestEnvironment env;
        // Values under the old preference names move on first read: the preference entries go, and
        // the credential store holds them, the expiry unchanged.
        env.preferences().setValue("jwt_token", "legacy");
        env.preferences().setValue("token_expiry", QString::number(env.nowMs() + 1000));
        env.preferences().setValue("shell_terminal_password", "pw");
        QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>("legacy"));
        QVERIFY(!env.preferences().value("jwt_token"));
        QVERIFY(!env.preferences().value("token_expiry"));
        QCOMPARE(env.credentials().peek("token_expiry"), std::optional<QString>(QString::number(env.nowMs() + 1000)));
        QCOMPARE(await(SecureStorage::getLocalValue("shell_terminal_password")), std::optional<QString>("pw"));
        QVERIFY(!env.preferences().value("shell_terminal_password"));
        QCOMPARE(env.credentials().peek("shell_terminal_password"), std::optional<QString>("pw"));
    }

    void localValuesGoToTheirStores()
    {
        TestEnvironment env;
        await(SecureStorage::saveLocalValue("shell_terminal_password", "s3cret"));
        // The address keeps its spaces when read back, while the password goes to the credential
        // store rather than to preferences.
        await(SecureStorage::saveLocalValue("shell_terminal_ip", " 10.0.0.1 "));
        QVERIFY(!env.preferences().value("shell_terminal_password"));
        QCOMPARE(env.credentials().peek("shell_terminal_password"), std::optional<QString>("s3cret"));
        QCOMPARE(await(SecureStorage::getLocalValue("shell_terminal_ip")), std::optional<QString>(" 10.0.0.1 "));
        await(SecureStorage::removeLocalValue("shell_terminal_password"));
        QVERIFY(!env.credentials().peek("shell_terminal_password"));
        await(SecureStorage::removeLocalValue("current_learning_qset_id")); // never written: no error
    }

    // However the session ends, what the learner typed or chose goes with
    // it; the account name the login screen remembers stays.
    void learnerValuesGoWithTheSession_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("signed out") << "clear";
        QTest::newRow("token expired") << "expired";
        QTest::newRow("token refused") << "401";
    }
    void learnerValuesGoWithTheSession()
    {
        QFETCH(QString, end);
        TestEnvironment env;
        // Only the 401 row sends this request; it scripts the refusal that ends the session.
        env.service().on("GET", "/api/v1/x", ScriptedReply::json("{}", 401));
        env.storeToken("t");
        await(SecureStorage::saveRememberedAccount("ada"));
        await(SecureStorage::saveLocalValue("current_learning_qset_id", "7"));
        await(SecureStorage::saveLocalValue("shell_terminal_ip", "10.0.0.1"));
        await(SecureStorage::saveLocalValue("shell_terminal_username", "ada"));
        await(SecureStorage::saveLocalValue("shell_terminal_password", "s3cret"));
        if (end == "clear") {
            await(SecureStorage::clearTokens());
        } else if (end == "expired") {
            // One millisecond past the lifetime, so the read treats the token as expired.
            env.setNowMs(env.nowMs() + SecureStorage::tokenLifetimeMs + 1);
            QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>());
        } else {
            QVERIFY_THROWS_EXCEPTION(RequestError, await(env.client().get("/x")));
        }
        QVERIFY(!env.credentials().peek("jwt_token"));
        // Each learner value must be gone from both preferences and the SecureStorage lookup,
        // while the remembered account stays.
        for (const char *name :
             {"current_learning_qset_id", "shell_terminal_ip", "shell_terminal_username", "shell_terminal_password"}) {
            QVERIFY2(!env.preferences().value(QString::fromLatin1(name)), name);
            QVERIFY2(!await(SecureStorage::getLocalValue(QString::fromLatin1(name))), name);
        }
        QVERIFY(!env.credentials().peek("shell_terminal_password"));
        QCOMPARE(await(SecureStorage::getRememberedAccount()), std::optional<QString>("ada"));
    }

    // The keychain is asked once per name; what was read, written or
    // removed since is answered from memory, and still follows every rule.
    void keychainIsReadOncePerName()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/x", ScriptedReply::ok("1"));
        await(env.credentials().write("jwt_token", "t"));
        await(env.credentials().write("token_expiry", QString::number(env.nowMs() + 1000)));
        // All three requests carry the token, yet each name is read from the keychain only once.
        for (int i = 0; i < 3; ++i)
            await(env.client().get("/x"));
        QCOMPARE(env.service().requests().at(2).header("Jwt"), QByteArray("t"));
        QCOMPARE(env.credentials().readCount("jwt_token"), 1);
        QCOMPARE(env.credentials().readCount("token_expiry"), 1);

        // Adding 1001 ms passes the expiry set 1000 ms ahead, so the next request goes without a
        // Jwt header and the token is deleted.
        env.setNowMs(env.nowMs() + 1001);
        await(env.client().get("/x"));
        QVERIFY(!env.service().requests().last().hasHeader("Jwt"));
        QVERIFY(!env.credentials().peek("jwt_token"));
        QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>());

        // Values stored after that are answered from memory: the jwt_token read count stays 1, and
        // the password is never read from the keychain.
        env.storeToken("renewed");
        QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>("renewed"));
        await(SecureStorage::saveLocalValue("shell_terminal_password", "pw"));
        QCOMPARE(await(SecureStorage::getLocalValue("shell_terminal_password")), std::optional<QString>("pw"));
        QVERIFY(!env.preferences().value("shell_terminal_password"));
        QCOMPARE(env.credentials().readCount("jwt_token"), 1);
        QCOMPARE(env.credentials().readCount("shell_terminal_password"), 0);
    }

    void refusedWriteIsReportedAndNotKept()
    {
        TestEnvironment env;
        auto refusing = std::make_shared<RefusingCredentialStore>();
        // Puts the refusing store in place of the environment's own.
        SecureStorage::install(refusing, std::make_shared<MemoryPreferenceStore>());
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError,
                                 await(SecureStorage::saveLocalValue("shell_terminal_password", "pw")));
        // The refused value is not cached either: the lookup reads the keychain once and finds
        // nothing there.
        QCOMPARE(await(SecureStorage::getLocalValue("shell_terminal_password")), std::optional<QString>());
        QVERIFY(!SecureStorage::preferences().value("shell_terminal_password"));
        QCOMPARE(refusing->readCount("shell_terminal_password"), 1);
    }

    void rememberedAccountIsTrimmed()
    {
        TestEnvironment env;
        await(SecureStorage::saveRememberedAccount("  kid@example.com "));
        QCOMPARE(env.preferences().value("remembered_account"), std::optional<QString>("kid@example.com"));
        // An all-space value in preferences reads back as no account.
        env.preferences().setValue("remembered_account", "   ");
        QCOMPARE(await(SecureStorage::getRememberedAccount()), std::optional<QString>());
        await(SecureStorage::clearRememberedAccount());
        QVERIFY(!env.preferences().value("remembered_account"));
    }

    void settingsStoreRoundTrip()
    {
        QTemporaryDir dir;
        SettingsPreferenceStore store(dir.filePath("prefs.ini"));
        store.setValue("remembered_account", "名字");
        // A second store opened on the same file sees the value, so setValue reaches the file and
        // is not only held in memory.
        QCOMPARE(SettingsPreferenceStore(dir.filePath("prefs.ini")).value("remembered_account"),
                 std::optional<QString>("名字"));
        store.remove("remembered_account");
        QVERIFY(!store.value("remembered_account"));
    }
};

QTEST_GUILESS_MAIN(SecureStorageTest)
#include "tst_secure_storage.moc"
