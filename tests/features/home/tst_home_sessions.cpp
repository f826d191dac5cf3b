#include "support/TestEnvironment.h"
#include "support/WindowSearch.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/home/presentation/providers/HomeProviders.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Two learners, told apart by the token their sign-in gave.
struct Learner
{
    QByteArray account;
    QByteArray token;
    int streakDays;
    int unread;
};
const Learner learners[] = {{"learner", "tok-learner", 3, 1}, {"svip", "tok-svip", 9, 2}};

const Learner &learnerOf(const RecordedRequest &request)
{
    return request.header("Jwt") == learners[1].token ? learners[1] : learners[0];
}

void scriptService(FakeService &service)
{
    service.on("POST", "/api/v1/auth/login", [](const RecordedRequest &request) {
        const Learner &learner = request.formFields().queryItemValue("account") == "svip" ? learners[1] : learners[0];
        return ScriptedReply::ok(R"({"user":{"id":)" + QByteArray::number(learner.streakDays) + R"(,"nickname":")"
                                 + learner.account + R"(","vipLevel":"VIP"}})")
            .withHeader("Jwt", learner.token);
    });
    service.on("POST", "/api/v1/auth/logout", ScriptedReply::ok("null"));
    service.on("GET", "/api/v1/qsets",
               ScriptedReply::ok(R"({"list":[{"id":1,"title":"Python 入门"}],"total":1,"page":1,"hasNext":false})"));
    service.on("GET", "/api/v1/lastnews", ScriptedReply::ok(R"([{"id":3,"title":"春季赛"}])"));
    service.on("GET", "/api/v1/users/stats", [](const RecordedRequest &request) {
        return ScriptedReply::ok(R"({"streakDays":)" + QByteArray::number(learnerOf(request).streakDays)
                                 + R"(,"todaySolved":1,"score":5})");
    });
    service.on("GET", "/api/v1/sysnotice/unread", [](const RecordedRequest &request) {
        return ScriptedReply::ok(R"({"count":)" + QByteArray::number(learnerOf(request).unread) + "}");
    });
}

QQuickWindow *openApp(AppEngine &engine)
{
    if (!engine.load())
        return nullptr;
    return qobject_cast<QQuickWindow *>(engine.rootObjects().first());
}

// Signs in and waits for the dashboard's page; the holder is read only then,
// as the page reads it.
void signIn(const QByteArray &account)
{
    authProvider().login(QString::fromLatin1(account), QStringLiteral("morvane123"));
    QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/"));
}

QString shownStreak(QQuickWindow *window)
{
    QQuickItem *stat = findVisible(window->contentItem(), QStringLiteral("streakStat"));
    return stat ? stat->property("value").toString() : QString();
}

void clickVisible(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = nullptr;
    QTRY_VERIFY((item = findVisible(window->contentItem(), name)));
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

} // namespace

// The dashboard in the whole app across sign-ins: whoever signs in, and
// whatever its first requests do, it ends loaded or on its error view.
class HomeSessionsTest : public QObject
{
    Q_OBJECT
private slots:
    void loadsForEveryNewSession_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::newRow("the same learner again") << QByteArray("learner");
        QTest::newRow("another learner") << QByteArray("svip");
    }
    void loadsForEveryNewSession()
    {
        QFETCH(QByteArray, second);
        TestEnvironment env;
        scriptService(env.service());
        AppEngine engine;
        QQuickWindow *window = openApp(engine);
        QVERIFY(window);
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/login"));

        signIn("learner");
        QTRY_COMPARE(homeProvider().kind(), HomeNotifier::Loaded);
        QTRY_COMPARE(shownStreak(window), QString("3天"));

        authProvider().signOut();
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/login"));
        env.service().clearRequests();

        signIn(second);
        const Learner &expected = second == "svip" ? learners[1] : learners[0];
        QTRY_COMPARE(homeProvider().kind(), HomeNotifier::Loaded);
        QTRY_COMPARE(shownStreak(window), QString::number(expected.streakDays) + "天");
        QCOMPARE(homeProvider().unreadCount(), expected.unread);
        const auto unread = env.service().requestsTo("/api/v1/sysnotice/unread");
        QCOMPARE(unread.size(), 1);
        QCOMPARE(unread.first().header("Jwt"), expected.token);
        // One load for the new session, none for the session that ended.
        QCOMPARE(env.service().countOf("/api/v1/qsets"), 1);
    }

    // The dashboard's summary and the rail's points read the learner's
    // figures at the same moment: one request between them, at a signed-in
    // start and at a sign-in, with the new session's token.
    void figuresAskedOncePerSession()
    {
        TestEnvironment env;
        scriptService(env.service());
        env.service().on("GET", "/api/v1/users/me",
                         ScriptedReply::ok(R"({"id":3,"nickname":"learner","vipLevel":"VIP"})"));
        env.storeToken(QString::fromLatin1(learners[0].token));
        AppEngine engine;
        QQuickWindow *window = openApp(engine);
        QVERIFY(window);
        // Read from the window: reading the holders here would load them
        // before the page does.
        const auto shownEverything = [window] {
            QQuickItem *score = findVisible(window->contentItem(), QStringLiteral("railScore"));
            return score && score->property("text").toString() == QStringLiteral("积分：5")
                && !shownStreak(window).isEmpty();
        };
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/"));
        QTRY_VERIFY(shownEverything());
        QCOMPARE(env.service().countOf("/api/v1/users/stats"), 1);

        authProvider().signOut();
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/login"));
        env.service().clearRequests();
        signIn("svip");
        QTRY_VERIFY(shownEverything());
        QTRY_COMPARE(shownStreak(window), QString::number(learners[1].streakDays) + "天");
        const auto stats = env.service().requestsTo("/api/v1/users/stats");
        QCOMPARE(stats.size(), 1);
        QCOMPARE(stats.first().header("Jwt"), learners[1].token);
    }

    // Right after a sign-in, each of the dashboard's requests failing each
    // way: the set list's failure gives the error view, whose 重试 loads it;
    // any other request's failure leaves its section empty.
    void endsWhicheverRequestFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("how");
        const QString paths[] = {"/qsets", "/banner", "/lastnews", "/sysnotice/unread", "/users/stats"};
        for (const QString &path : paths) {
            for (const char *how : {"closed", "500", "time-out", "malformed"})
                QTest::newRow(qPrintable(path + " " + how)) << path << QString::fromLatin1(how);
        }
    }
    void endsWhicheverRequestFails()
    {
        QFETCH(QString, path);
        QFETCH(QString, how);
        TestEnvironment env;
        env.client().setTimeouts({.connectMs = scaledMs(1000), .sendMs = scaledMs(1000), .receiveMs = scaledMs(1000)});
        scriptService(env.service());
        const ScriptedReply failure = how == "closed" ? ScriptedReply::closed()
            : how == "500"                            ? ScriptedReply::json(R"({"msg":"坏了"})", 500)
            : how == "time-out"                       ? ScriptedReply::never()
                                                      : ScriptedReply::json("{\"ok\":true,\"data\":[{");
        const QString route = TestEnvironment::apiPath(path);
        // Twice: a GET the service dropped is sent once more by the client.
        env.service().onSequence("GET", route, {failure, failure, ScriptedReply::ok("null")});
        AppEngine engine;
        QQuickWindow *window = openApp(engine);
        QVERIFY(window);
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/login"));

        signIn("learner");
        const bool setsFail = path == "/qsets";
        QTRY_VERIFY_WITH_TIMEOUT(homeProvider().kind() == (setsFail ? HomeNotifier::Error : HomeNotifier::Loaded),
                                 scaledMs(5000));
        if (!setsFail)
            return;
        QVERIFY(findVisible(window->contentItem(), "homeError"));
        scriptService(env.service());
        clickVisible(window, "retryButton");
        QTRY_COMPARE(homeProvider().kind(), HomeNotifier::Loaded);
        QVERIFY(findVisible(window->contentItem(), "homeContent"));
    }
};

QTEST_MAIN(HomeSessionsTest)
#include "tst_home_sessions.moc"
