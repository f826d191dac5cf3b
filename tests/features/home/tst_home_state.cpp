/*
 * Checks the dashboard's state holder (HomeNotifier) and the page state (HomePageState) against a
 * scripted fake service, with no window. Each slot builds its own TestEnvironment, scripts replies
 * with the JSON helpers below, and may sign in before reading the shared homeProvider() holder; in
 * aNewUserReplacesTheDashboard, reading that holder again is what starts the new user's load. The
 * holder side covers concurrent loading, signal order, signed-out loads, failures and refresh,
 * marking the current set and a change of user. The page side covers the resume chain (saved set,
 * then the dashboard's current set, then a scan of joined pages), set icons, banner article ids
 * and where a banner tap leads through AppRouter, UrlLauncher and MessageService.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouter.h"
#include "core/state/RootScope.h"
#include "core/utils/UrlLauncher.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/home/presentation/pages/HomePageState.h"
#include "features/home/presentation/providers/HomeProviders.h"

#include <QSignalSpy>
#include <QTest>

namespace morvane {
using namespace morvane::test;

namespace {

// Turns a short endpoint path into the full route the fake service matches, so scripts and request
// counts use the same key.
QString api(const char *path)
{
    return TestEnvironment::apiPath(QString::fromLatin1(path));
}

// Wraps a comma-joined list of set objects in the paging envelope; total and page are always 1,
// and hasNext says whether more pages follow, which the joined-page scan depends on.
QByteArray setsPage(const QByteArray &list, bool hasNext = false)
{
    return R"({"list":[)" + list + R"(],"total":1,"page":1,"hasNext":)" + (hasNext ? "true" : "false") + "}";
}

// A joined set and how far the learner is in it.
QByteArray joinedSet(int id, bool current, int index, int total, double percent = 0)
{
    // %4 appears twice, so total fills both questionCount and progress.total. For example,
    // joinedSet(12, true, 3, 10) gives set 12, titled S12, current, at question 3 of 10 with
    // percent 0.
    return QStringLiteral(R"({"id":%1,"title":"S%1","questionCount":%4,"joined":true,"isCurrent":%2,)"
                          R"("progress":{"currentIndex":%3,"total":%4,"percent":%5}})")
        .arg(id)
        .arg(current ? "true" : "false")
        .arg(index)
        .arg(total)
        .arg(percent)
        .toUtf8();
}

// Scripts all five dashboard endpoints with one reply each. delayMs holds every reply back, so
// tests can see Loading or overlapping loads. The set list has set 12 (current, 3 of 10) and set
// 13 (not current, not begun). The banner reply is a raw code/data envelope sent through json
// rather than ok.
void scriptDashboard(FakeService &service, int delayMs = 0)
{
    service.on(
        "GET", api("/qsets"),
        ScriptedReply::ok(setsPage(joinedSet(12, true, 3, 10) + "," + joinedSet(13, false, 0, 5))).afterMs(delayMs));
    service.on("GET", api("/banner"),
               ScriptedReply::json(R"({"code":200,"data":[{"id":"b1","title":"新课"}]})").afterMs(delayMs));
    service.on("GET", api("/lastnews"), ScriptedReply::ok(R"([{"id":1,"title":"A"}])").afterMs(delayMs));
    service.on("GET", api("/sysnotice/unread"), ScriptedReply::ok(R"({"count":3})").afterMs(delayMs));
    service.on("GET", api("/users/stats"), ScriptedReply::ok(R"({"streakDays":5,"todaySolved":2})").afterMs(delayMs));
}

// Scripts the login reply with the given VIP level and awaits loginAsync, so the caller continues
// already signed in.
void signIn(TestEnvironment &env, const char *vipLevel = "VIP")
{
    env.service().on(
        "POST", api("/auth/login"),
        ScriptedReply::ok(QByteArray(R"({"user":{"id":7,"nickname":"小明","vipLevel":")") + vipLevel + "\"}}"));
    test::await(authProvider().loginAsync(QStringLiteral("learner"), QStringLiteral("secret")));
    QVERIFY(currentUserProvider().hasUser());
}

// Collects the ids of sets flagged current in the loaded payload. It dereferences loaded(), so
// call it only once the holder is Loaded.
QList<int> currentIds(const HomeNotifier &home)
{
    QList<int> ids;
    for (const QSet &qset : home.loaded()->payload.qsets) {
        if (qset.isCurrent())
            ids << qset.id();
    }
    return ids;
}

// Returns the first argument of each MessageService::requested emission, in emission order.
QStringList messagesOf(const QSignalSpy &spy)
{
    QStringList texts;
    for (const auto &call : spy)
        texts << call.at(0).toString();
    return texts;
}

} // namespace

// Each slot makes a fresh TestEnvironment and reads the holders through their providers. Waits use
// QTRY so the asynchronous replies can land.
class HomeStateTest : public QObject
{
    Q_OBJECT
private slots:
    // All five requests are out before any answer arrives.
    void fiveLoadsAtOnce()
    {
        TestEnvironment env;
        signIn(env);
        // Loads one after another would leave the later ones unsent until the first answer.
        scriptDashboard(env.service(), scaledMs(2000));
        HomeNotifier &home = homeProvider();
        // Each request must show up within 1500 ms while every reply is held for 2000 ms, so all
        // five were sent before any reply arrived.
        for (const char *path : {"/qsets", "/banner", "/lastnews", "/sysnotice/unread", "/users/stats"})
            QTRY_COMPARE_WITH_TIMEOUT(env.service().countOf(api(path)), 1, scaledMs(1500));
        // Still Loading after all five were counted proves that none of them had been answered
        // yet.
        QCOMPARE(home.kind(), HomeNotifier::Loading);
        QTRY_COMPARE(home.kind(), HomeNotifier::Loaded);
        const RecordedRequest sets = env.service().requestsTo(api("/qsets")).at(0);
        // The dashboard's set load asks for six sets of page 1 across all sets, not just the
        // joined ones.
        QCOMPARE(sets.queryValue("pageSize"), QString("6"));
        QCOMPARE(sets.queryValue("page"), QString("1"));
        QCOMPARE(sets.queryValue("joinedOnly"), QString("false"));
        const HomeLoaded &loaded = *home.loaded();
        QCOMPARE(loaded.unreadCount, 3);
        // The summary combines the login's VIP level with the stats reply's 5 and 2 and the count
        // 3.
        QCOMPARE(loaded.payload.userSummary, std::optional(UserSummary{VipLevel::Vip, 5, 2, 3}));
        QCOMPARE(home.qsets()->count(), 2);
        QCOMPARE(home.banners()->get(0, "title"), QVariant("新课"));
        QCOMPARE(unreadCountProvider().get(), 3);
        QVERIFY(homeDataProvider().get());
    }

    // The page learns of the summary before the banners are made: whether
    // it sits beside them decides the size their pictures are decoded for.
    void summaryAnnouncedBeforeTheBanners()
    {
        TestEnvironment env;
        signIn(env);
        scriptDashboard(env.service());
        HomeNotifier &home = homeProvider();
        QStringList order;
        // The holder is the context object, so both lambdas are disconnected if the holder goes
        // away.
        QObject::connect(&home, &HomeNotifier::userSummaryChanged, &home, [&order] { order << "summary"; });
        QObject::connect(home.banners(), &QAbstractItemModel::modelReset, &home, [&order, &home] {
            // Resets that leave the model empty are not recorded. Only the reset that fills it is
            // ordered against the summary.
            if (home.banners()->count() > 0)
                order << "banners";
        });
        QTRY_COMPARE(home.kind(), HomeNotifier::Loaded);
        QCOMPARE(order, (QStringList{"summary", "banners"}));
    }

    // With nobody signed in, the dashboard still loads, but the unread count stays 0, there is no
    // summary, and the two learner endpoints are never asked.
    void signedOutSendsNoLearnerRequests()
    {
        TestEnvironment env;
        scriptDashboard(env.service());
        HomeNotifier &home = homeProvider();
        QTRY_COMPARE(home.kind(), HomeNotifier::Loaded);
        QCOMPARE(home.unreadCount(), 0);
        QVERIFY(!home.hasUserSummary());
        QCOMPARE(env.service().countOf(api("/sysnotice/unread")), 0);
        QCOMPARE(env.service().countOf(api("/users/stats")), 0);
    }

    // Only the set load can fail the dashboard; a refresh from the error
    // runs the full load again, a failed refresh keeps what is shown.
    void failuresAndRefresh()
    {
        TestEnvironment env;
        scriptDashboard(env.service());
        // The set list's replies in order: a 500 failure, then one set, then a closed connection.
        env.service().onSequence("GET", api("/qsets"),
                                 {ScriptedReply::failure(500, "忙", 500),
                                  ScriptedReply::ok(setsPage(joinedSet(12, true, 3, 10))), ScriptedReply::closed()});
        HomeNotifier &home = homeProvider();
        QTRY_COMPARE(home.kind(), HomeNotifier::Error);
        // A 500 reply appears as an "API error (500)" message.
        QCOMPARE(std::get<HomeError>(home.state()).message, QString("API error (500)"));
        QSignalSpy kinds(&home, &HomeNotifier::kindChanged);
        // A refresh from Error runs the full load again and succeeds with the second scripted
        // reply.
        test::await(home.refreshAsync());
        QCOMPARE(home.kind(), HomeNotifier::Loaded);
        // The two kind changes are Error to Loading and Loading to Loaded.
        QCOMPARE(kinds.size(), 2); // through loading
        // The unread count now changes to 9, so a state change would be visible if the failed
        // refresh replaced anything.
        env.service().on("GET", api("/sysnotice/unread"), ScriptedReply::ok(R"({"count":9})"));
        QSignalSpy changes(&home, &Holder::stateChanged);
        // This refresh gets the closed connection. It emits no stateChanged and keeps the single
        // set.
        test::await(home.refreshAsync());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(home.qsets()->count(), 1);

        // Unlike a refresh, a full load on a closed connection moves to Error, with a message that
        // begins "Network error: ".
        env.service().on("GET", api("/qsets"), ScriptedReply::closed());
        home.loadHomeData();
        QTRY_COMPARE(home.kind(), HomeNotifier::Error);
        QVERIFY(std::get<HomeError>(home.state()).message.startsWith("Network error: "));
    }

    void markCurrentLearningQSet()
    {
        TestEnvironment env;
        // A 100 ms delay lets the first mark arrive while the holder is still Loading.
        scriptDashboard(env.service(), 100);
        HomeNotifier &home = homeProvider();
        home.markCurrentLearningQSet(13); // still loading: nothing
        QCOMPARE(home.kind(), HomeNotifier::Loading);
        QTRY_COMPARE(home.kind(), HomeNotifier::Loaded);
        QCOMPARE(currentIds(home), QList<int>{12});
        // Marking 13 clears the flag on 12, so at most one set is current.
        home.markCurrentLearningQSet(13);
        QCOMPARE(currentIds(home), QList<int>{13});
        // An id that is not in the list clears every current flag and leaves the banners
        // untouched.
        home.markCurrentLearningQSet(99);
        QCOMPARE(currentIds(home), QList<int>{});
        QCOMPARE(home.loaded()->payload.banners.size(), 1);
    }

    // A change of user rebuilds the dashboard at its next read; what the
    // old build still had on its way is dropped.
    void aNewUserReplacesTheDashboard()
    {
        TestEnvironment env;
        // A 300 ms delay keeps the first, signed-out load in flight while the sign-in happens.
        scriptDashboard(env.service(), 300);
        HomeNotifier &home = homeProvider();
        QCOMPARE(home.kind(), HomeNotifier::Loading);
        signIn(env, "SVIP");
        // Signing in resets the holder to Initial at once.
        QCOMPARE(home.kind(), HomeNotifier::Initial);
        QTest::qWait(scaledMs(400)); // nothing more: the old user's late dashboard lands nowhere
        QCOMPARE(home.kind(), HomeNotifier::Initial); // the old reply landed nowhere
        // The first load was signed out and the new one has not started, so stats has not been
        // asked yet.
        QCOMPARE(env.service().countOf(api("/users/stats")), 0);
        // Reading the provider again starts the new user's load.
        homeProvider();
        QTRY_COMPARE(home.kind(), HomeNotifier::Loaded);
        // SVIP comes from the login reply scripted by signIn(env, "SVIP").
        QCOMPARE(home.loaded()->payload.userSummary->vipLevel, VipLevel::Svip);
        QCOMPARE(env.service().countOf(api("/users/stats")), 1);

        // Sign-out with nobody reading starts no load, and the next learner
        // does not continue this one's set.
        test::await(SecureStorage::saveLocalValue("current_learning_qset_id", "12"));
        // Logout gets a reply so that authProvider().logout() can complete.
        env.service().on("POST", api("/auth/logout"), ScriptedReply::ok("null"));
        test::await(authProvider().logout());
        QTest::qWait(scaledMs(50)); // nothing more: no load starts
        QCOMPARE(home.kind(), HomeNotifier::Initial);
        // Two set loads so far: the signed-out load and the new user's load. The sign-out added
        // none.
        QCOMPARE(env.service().countOf(api("/qsets")), 2);
        // Signing out removed the saved set id.
        QCOMPARE(test::await(SecureStorage::getLocalValue("current_learning_qset_id")), std::nullopt);
    }

    // Without progress, a set is unfinished only if it has questions, and it is never started.
    // With a total of 0, the percent decides: 100 is finished, 40 is not. currentIndex equal to
    // total counts as finished, and an index of 0 counts as not begun.
    void unfinishedAndStarted_data()
    {
        QTest::addColumn<QByteArray>("set");
        QTest::addColumn<bool>("unfinished");
        QTest::addColumn<bool>("started");
        QTest::newRow("no progress, no questions")
            << QByteArray(R"({"id":1,"title":"a","questionCount":0})") << false << false;
        QTest::newRow("no progress, 3 questions")
            << QByteArray(R"({"id":1,"title":"a","questionCount":3})") << true << false;
        QTest::newRow("total 0, percent 100") << joinedSet(1, false, 0, 0, 100) << false << true;
        QTest::newRow("total 0, percent 40") << joinedSet(1, false, 0, 0, 40) << true << true;
        QTest::newRow("at the end") << joinedSet(1, false, 10, 10, 100) << false << true;
        QTest::newRow("under way") << joinedSet(1, false, 3, 10, 30) << true << true;
        QTest::newRow("not begun") << joinedSet(1, false, 0, 10) << true << false;
    }
    void unfinishedAndStarted()
    {
        QFETCH(QByteArray, set);
        // The parse result is dereferenced, so every row must hold valid JSON.
        const QSet qset = QSet::fromJson(*json::parse(set));
        QTEST(HomePageState::isUnfinished(qset), "unfinished");
        QTEST(HomePageState::isStarted(qset), "started");
    }

    // The saved set first; refused, the dashboard's current set once.
    void resumeSavedThenCandidate()
    {
        TestEnvironment env;
        scriptDashboard(env.service());
        // A saved set id of 40 comes first in the resume chain.
        test::await(SecureStorage::saveLocalValue("current_learning_qset_id", "40"));
        QTRY_COMPARE(homeProvider().kind(), HomeNotifier::Loaded);
        // The first resume is refused with code 4004. The second names question 345 of set 12.
        env.service().onSequence(
            "POST", api("/qsets/resume"),
            {ScriptedReply::failure(4004, "题表不存在"), ScriptedReply::ok(R"({"qsetId":12,"questionId":345})")});
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        // The router starts on /news, so the final location shows where resuming led.
        router.go("/news");
        HomePageState page;
        page.setRouter(&router);
        test::await(page.resumeLearning());
        const QList<RecordedRequest> resumes = env.service().requestsTo(api("/qsets/resume"));
        QCOMPARE(resumes.size(), 2);
        // The first try uses the saved id 40, and the second uses the dashboard's current set 12,
        // with no body.
        QCOMPARE(resumes.at(0).queryValue("id"), QString("40"));
        QCOMPARE(resumes.at(1).queryValue("id"), QString("12"));
        QVERIFY(resumes.at(1).body.isEmpty());
        // The set that resumed replaces the saved id.
        QCOMPARE(test::await(SecureStorage::getLocalValue("current_learning_qset_id")), std::optional<QString>("12"));
        // With a questionId in the reply, navigation goes to that question and carries the set id.
        QCOMPARE(router.currentLocation(), QString("/questions/345?qsetId=12"));
        // The dashboard already had a candidate, so no joined-page scan was run.
        QCOMPARE(env.service().countOf(api("/qsets")), 1); // the dashboard had a candidate
    }

    // A second press while a resume runs starts nothing: one request, one page.
    void resumeRunsOneAtATime()
    {
        TestEnvironment env;
        scriptDashboard(env.service());
        QTRY_COMPARE(homeProvider().kind(), HomeNotifier::Loaded);
        // A 150 ms delay keeps the first resume running when the second press arrives.
        env.service().on("POST", api("/qsets/resume"),
                         ScriptedReply::ok(R"({"qsetId":12,"questionId":345})").afterMs(150));
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.go("/");
        HomePageState page;
        page.setRouter(&router);
        // onResumeLearning does not wait, so resuming() is already true when it returns.
        page.onResumeLearning();
        QVERIFY(page.resuming());
        page.onResumeLearning();
        QTRY_COMPARE(router.currentLocation(), QString("/questions/345?qsetId=12"));
        QTRY_VERIFY(!page.resuming());
        QTest::qWait(scaledMs(300)); // nothing more: no second resume
        QCOMPARE(env.service().countOf(api("/qsets/resume")), 1);
        // The stack has a single push, so the second press did not navigate.
        QCOMPARE(router.stack(), (QStringList{"/", "/questions/345?qsetId=12"}));
        page.onResumeLearning(); // once ended, a press runs again
        QTRY_COMPARE(env.service().countOf(api("/qsets/resume")), 2);
    }

    // Refused with no other candidate, or the candidate is the saved set:
    // the message and no second try.
    void resumeFailures_data()
    {
        // In the first row the only set is not current. In the second row the current set is 40,
        // the same id as the saved one.
        QTest::addColumn<QByteArray>("dashboard");
        QTest::newRow("no candidate") << setsPage(joinedSet(13, false, 0, 5));
        QTest::newRow("candidate is the saved set") << setsPage(joinedSet(40, true, 1, 5));
    }
    void resumeFailures()
    {
        QFETCH(QByteArray, dashboard);
        TestEnvironment env;
        scriptDashboard(env.service());
        env.service().on("GET", api("/qsets"), ScriptedReply::ok(dashboard));
        // Every resume is refused, so any second try would show in the count.
        env.service().on("POST", api("/qsets/resume"), ScriptedReply::failure(4004, "题表不存在"));
        test::await(SecureStorage::saveLocalValue("current_learning_qset_id", "40"));
        QTRY_COMPARE(homeProvider().kind(), HomeNotifier::Loaded);
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        HomePageState page;
        // This page has no router, so only the request count and the message are checked.
        test::await(page.resumeLearning());
        QCOMPARE(env.service().countOf(api("/qsets/resume")), 1);
        QCOMPARE(messagesOf(messages), QStringList{"继续学习失败，请稍后重试"});
        QCOMPARE(messages.at(0).at(2).toInt(), 4000);
    }

    // No saved set and nothing on the dashboard: the joined pages are
    // scanned, at most five, stopping at the first current unfinished set.
    void resumeScansJoinedPages()
    {
        TestEnvironment env;
        scriptDashboard(env.service());
        // The dashboard's own request gets one set that is neither current nor begun, so there is
        // no candidate. Every joined page claims more pages, so only finding a set stops the scan.
        env.service().on("GET", api("/qsets"), [](const RecordedRequest &request) {
            if (request.queryValue("joinedOnly") != u"true")
                return ScriptedReply::ok(setsPage(joinedSet(1, false, 0, 5)));
            const int page = request.queryValue("page").toInt();
            // Page 2 has a started set, page 3 a current one.
            const QByteArray list = page == 2 ? joinedSet(20, false, 2, 5)
                : page == 3                   ? joinedSet(30, true, 0, 5)
                                              : joinedSet(page, false, 0, 5);
            return ScriptedReply::ok(setsPage(list, true));
        });
        env.service().on("POST", api("/qsets/resume"), ScriptedReply::ok(R"({"qsetId":30})"));
        QTRY_COMPARE(homeProvider().kind(), HomeNotifier::Loaded);
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.go("/news");
        HomePageState page;
        page.setRouter(&router);
        test::await(page.resumeLearning());
        QList<RecordedRequest> joined;
        for (const RecordedRequest &request : env.service().requestsTo(api("/qsets"))) {
            if (request.queryValue("joinedOnly") == u"true")
                joined << request;
        }
        // The scan stopped at page 3. The started set on page 2 was not current, so it did not
        // stop the scan.
        QCOMPARE(joined.size(), 3);
        // Joined pages are asked 50 sets at a time.
        QCOMPARE(joined.at(2).queryValue("pageSize"), QString("50"));
        QCOMPARE(env.service().requestsTo(api("/qsets/resume")).at(0).queryValue("id"), QString("30"));
        // A resume reply without a questionId leads to the set's own page.
        QCOMPARE(router.currentLocation(), QString("/qsets/30"));

        // Five pages with nothing in progress: to the set list, nothing stored.
        env.service().on("GET", api("/qsets"), ScriptedReply::ok(setsPage(joinedSet(1, false, 0, 0, 100), true)));
        test::await(SecureStorage::removeLocalValue("current_learning_qset_id"));
        env.service().clearRequests();
        test::await(page.resumeLearning());
        // The requests were cleared and the dashboard was not reloaded, so all five are
        // joined-page requests.
        QCOMPARE(env.service().countOf(api("/qsets")), 5);
        QCOMPARE(env.service().countOf(api("/qsets/resume")), 0);
        // With nothing to resume, the page goes to the set list and asks for no resume.
        QCOMPARE(router.currentLocation(), QString("/qsets"));
        QCOMPARE(test::await(SecureStorage::getLocalValue("current_learning_qset_id")), std::nullopt);
    }

    // Titles are matched without regard to case and inside words, and algorithm is checked before
    // python.
    void setIcons_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("java inside a word") << "JavaScript 入门" << QString(QChar(0xefef));
        QTest::newRow("algorithm before python") << "Python ALGORITHM" << QString(QChar(0xe97a));
        QTest::newRow("data structure") << "Data Structure 101" << QString(QChar(0xe4fd));
        QTest::newRow("python") << "python 海龟" << QString(QChar(0xe86f));
        QTest::newRow("other") << "趣味数学" << QString(QChar(0xf04c));
    }
    void setIcons()
    {
        QFETCH(QString, title);
        // getIconForQSet is static, so no holder or service is needed.
        QTEST(HomeNotifier::getIconForQSet(title), "icon");
    }

    // The order of precedence: an explicit articleId, then a news: prefix with blanks trimmed that
    // must be all digits, then an id or articleId query value, then an article segment before a
    // news segment, then a news path. For example, "/news/5/article/27" gives 27, and
    // "news:abc/news/4" gives none despite its news path.
    void bannerArticleIds_data()
    {
        QTest::addColumn<QVariant>("articleId");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("resolved");
        const QVariant none;
        QTest::newRow("article id wins") << QVariant(9) << "/news/3" << QVariant(9);
        QTest::newRow("news prefix with blanks") << none << "  news:15 " << QVariant(15);
        QTest::newRow("news prefix with letters") << none << "news:abc/news/4" << none;
        QTest::newRow("query id") << none << "promo.html?id=33" << QVariant(33);
        QTest::newRow("query articleId") << none << "/page?articleId=33" << QVariant(33);
        QTest::newRow("article path first") << none << "/news/5/article/27" << QVariant(27);
        QTest::newRow("news path") << none << "https://x.cn/news/8" << QVariant(8);
        QTest::newRow("in-app path") << none << "/learning-path" << none;
        QTest::newRow("blank") << none << "   " << none;
        QTest::newRow("page name") << none << "index.html" << none;
    }
    void bannerArticleIds()
    {
        QFETCH(QVariant, articleId);
        QFETCH(QString, action);
        QFETCH(QVariant, resolved);
        HomeBanner banner;
        banner.actionUrl = action;
        // An invalid QVariant means the row gives no article id, so the field keeps its default.
        if (articleId.isValid())
            banner.articleId = articleId.toLongLong();
        const auto id = HomePageState::resolveBannerArticleId(banner);
        QCOMPARE(id.has_value(), resolved.isValid());
        if (id)
            QCOMPARE(*id, resolved.toLongLong());
    }

    // Where a tap leads when no article is named.
    void bannerTaps_data()
    {
        // The columns are the location after the tap, the URL handed to the launcher, and the
        // message shown. The router starts at /news, so "/news" means nothing was navigated.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        QTest::newRow("article") << "news:15"
                                 << "/news/15"
                                 << ""
                                 << "";
        QTest::newRow("in-app") << "/learning-path"
                                << "/learning-path"
                                << ""
                                << "";
        QTest::newRow("web link") << "https://example.com/p"
                                  << "/news"
                                  << "https://example.com/p"
                                  << "";
        QTest::newRow("other scheme") << "weixin://dl/x"
                                      << "/news"
                                      << ""
                                      << "暂不支持打开外部链接";
        QTest::newRow("page name") << "promo.html"
                                   << "/news"
                                   << ""
                                   << "暂不支持打开外部链接";
        QTest::newRow("nothing") << ""
                                 << "/news"
                                 << ""
                                 << "";
    }
    void bannerTaps()
    {
        QFETCH(QString, action);
        QFETCH(QString, location);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        TestEnvironment env;
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.go("/news");
        HomePageState page;
        page.setRouter(&router);
        QStringList launched;
        // The opener records each URL instead of opening it, and returning true reports that the
        // open succeeded.
        UrlLauncher::setOpenerForTests([&](const QUrl &url) {
            launched << url.toString();
            return true;
        });
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        HomeBanner banner;
        // An empty action leaves actionUrl at its default.
        if (!action.isEmpty())
            banner.actionUrl = action;
        page.onBannerTap(banner);
        // The opener is restored before the comparisons, so a failing comparison cannot leave the
        // recorder installed.
        UrlLauncher::setOpenerForTests({});
        QCOMPARE(router.currentLocation(), location);
        QCOMPARE(launched, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(messagesOf(messages), message.isEmpty() ? QStringList() : QStringList{message});
    }
};

} // namespace morvane

// Runs without a GUI, because these tests load no QML.
QTEST_GUILESS_MAIN(morvane::HomeStateTest)
#include "tst_home_state.moc"
