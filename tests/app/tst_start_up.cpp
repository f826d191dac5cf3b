/*
 * Tests the start-up path. AppEngine::startUp routes to the splash, asks for preferences first and
 * checks the session alongside, then ends on home or on the sign-in page. A
 * DeferredCredentialStore holds reads and writes until it opens, which happens at the window's
 * first frame or, without a window, by itself. Signing out from a pushed page leaves the sign-in
 * page alone on the stack. cleanup clears the registered platform services after each test, so
 * none carries into the next.
 */
#include "support/TestEnvironment.h"

#include "app/AppEngine.h"
#include "app/DeferredCredentialStore.h"
#include "core/platform/PlatformServices.h"
#include "core/storage/SecureStorage.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/preferences/presentation/providers/PreferenceProviders.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Sets the flag only after the awaited write completes, so the test can see whether a queued write
// has run yet.
QCoro::Task<void> writeValue(CredentialStore *store, bool *written)
{
    co_await store->write("k", "v");
    *written = true;
}

// Stores whatever the read yields, std::nullopt included, once the read completes.
QCoro::Task<void> readValue(CredentialStore *store, std::optional<QString> *read)
{
    *read = co_await store->read("k");
}

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { PlatformServices::instance().clear(); }

    void preferencesFirstThenSessionCheckAlongside()
    {
        TestEnvironment env;
        env.storeToken("tok");
        // The preferences answer 300 ms late, so the session check can finish first.
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(R"({"uiTheme":"dark"})").afterMs(300));
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
        AppEngine::startUp();
        AppRouter &router = appRouterProvider();
        // The splash is set at once, before any reply arrives.
        QCOMPARE(router.currentLocation(), QString("/splash"));
        QTRY_COMPARE(authProvider().kind(), AuthNotifier::Authenticated);
        // The session check finished while the preferences were still on their way.
        QCOMPARE(themeModeProvider().mode(), ThemeModeNotifier::Light);
        const auto requests = env.service().requests();
        // The preferences request goes out before the session check, though neither waits for the
        // other.
        QVERIFY(requests.size() >= 2);
        QCOMPARE(requests.at(0).path, QString("/api/v1/preferences"));
        QCOMPARE(requests.at(1).path, QString("/api/v1/users/me"));
        QTRY_COMPARE(router.currentLocation(), QString("/"));
        QTRY_COMPARE(themeModeProvider().mode(), ThemeModeNotifier::Dark);
    }

    // The desktop's keychain opens once the window has its first frame: the
    // session check reads the token only then, and still ends on home.
    void keychainOpensAfterTheFirstFrame()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
        // Aliasing constructor with an empty owner: the pointer owns nothing, so env keeps the
        // memory store alive and this must not outlive env.
        const std::shared_ptr<CredentialStore> memory(std::shared_ptr<void>(), &env.credentials());
        const auto keychain = std::make_shared<DeferredCredentialStore>(memory);
        SecureStorage::install(keychain, std::shared_ptr<PreferenceStore>(std::shared_ptr<void>(), &env.preferences()));
        PlatformServices::instance().add(PlatformServices::credentialStore, std::shared_ptr<CredentialStore>(keychain));
        AppEngine engine;
        QVERIFY(engine.load());
        // Loading alone reads no token, since the keychain is still closed.
        QCOMPARE(env.credentials().readCount("jwt_token"), 0);
        QVERIFY(!keychain->isOpen());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(QTest::qWaitForWindowExposed(window, scaledMs(5000)));
        QTRY_VERIFY(keychain->isOpen());
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/"));
        QVERIFY(env.credentials().readCount("jwt_token") > 0);
    }

    // Reads and writes asked for before it opens wait, then run in order.
    void deferredStoreQueuesUntilOpen()
    {
        auto memory = std::make_shared<MemoryCredentialStore>();
        DeferredCredentialStore store(memory);
        bool written = false;
        std::optional<QString> read;
        // Each task starts and suspends at its first co_await, leaving one write and then one read
        // waiting in the store.
        writeValue(&store, &written);
        readValue(&store, &read);
        QTest::qWait(scaledMs(50)); // nothing more: nothing runs before the store opens
        QVERIFY(!written);
        QVERIFY(!memory->peek("k"));
        // Opening runs the queued write before the read, so the read sees "v".
        store.open();
        QTRY_VERIFY(written);
        QTRY_COMPARE(read, std::optional<QString>("v"));
        // Without a window it opens by itself.
        DeferredCredentialStore unshown(memory);
        unshown.openAfterFirstFrame(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(unshown.isOpen(), scaledMs(3000));
    }

    void noNetworkStillReachesLogin()
    {
        TestEnvironment env;
        env.storeToken("tok");
        // Neither request gets a usable answer: the connection is closed, and the session check
        // gets a 503 with an empty body.
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::closed());
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::json("", 503));
        AppEngine::startUp();
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/login"));
        // The preference never arrived, so the default light mode stays.
        QCOMPARE(themeModeProvider().mode(), ThemeModeNotifier::Light);
        QVERIFY(env.credentials().peek("jwt_token")); // kept for the next start
    }

    void signOutFromPushedSettingsEndsOnLoneLogin()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
        env.service().on("POST", "/api/v1/auth/logout", ScriptedReply::ok("null"));
        AppRouter &router = appRouterProvider();
        QTRY_COMPARE(router.currentLocation(), QString("/"));
        router.push("/settings");
        QCOMPARE(router.stack(), (QStringList{"/", "/settings"}));
        // Waits for the logout to finish before the stack is checked.
        await(authProvider().logout());
        // The whole stack is replaced, so no back step leads to the settings once signed out.
        QTRY_COMPARE(router.stack(), QStringList{"/login"});
    }
};

QTEST_MAIN(StartUpTest)
#include "tst_start_up.moc"
