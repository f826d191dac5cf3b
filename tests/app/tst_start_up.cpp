#include "support/TestEnvironment.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/settings/presentation/providers/PreferenceProviders.h"

#include <QGuiApplication>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

class StartUpTest : public QObject
{
    Q_OBJECT
private slots:
    void preferencesFirstThenSessionCheckAlongside()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(R"({"uiTheme":"dark"})").afterMs(300));
        env.service().on("GET", "/api/v1/users/me",
                         ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
        AppEngine::startUp();
        AppRouter &router = appRouterProvider();
        QCOMPARE(router.currentLocation(), QString("/splash"));
        QTRY_COMPARE(authProvider().kind(), AuthNotifier::Authenticated);
        // The session check finished while the preferences were still on their way.
        QCOMPARE(themeModeProvider().mode(), ThemeModeNotifier::Light);
        const auto requests = env.service().requests();
        QVERIFY(requests.size() >= 2);
        QCOMPARE(requests.at(0).path, QString("/api/v1/preferences"));
        QCOMPARE(requests.at(1).path, QString("/api/v1/users/me"));
        QTRY_COMPARE(router.currentLocation(), QString("/"));
        QTRY_COMPARE(themeModeProvider().mode(), ThemeModeNotifier::Dark);
    }

    void noNetworkStillReachesLogin()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::closed());
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::json("", 503));
        AppEngine::startUp();
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/login"));
        QCOMPARE(themeModeProvider().mode(), ThemeModeNotifier::Light);
        QVERIFY(env.credentials().peek("jwt_token")); // kept for the next start
    }

    void signOutFromPushedSettingsEndsOnLoneLogin()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.service().on("GET", "/api/v1/users/me",
                         ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
        env.service().on("POST", "/api/v1/auth/logout", ScriptedReply::ok("null"));
        AppRouter &router = appRouterProvider();
        QTRY_COMPARE(router.currentLocation(), QString("/"));
        router.push("/settings");
        QCOMPARE(router.stack(), (QStringList{"/", "/settings"}));
        await(authProvider().logout());
        QTRY_COMPARE(router.stack(), QStringList{"/login"});
    }
};

QTEST_MAIN(StartUpTest)
#include "tst_start_up.moc"
