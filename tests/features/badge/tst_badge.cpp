/*
 * Tests how badges are read, the list shapes BadgeRepository accepts, the badge wall's loading and
 * error states, clearing on sign-out, and the badge detail request. Each slot that talks to the
 * server first builds a TestEnvironment, then scripts replies with on(method, path, reply) before
 * asking a provider for its object. A later on() call for the same route replaces the reply for
 * the next load. The environment records every request, so tests can count calls per path and read
 * query values.
 */
#include "support/TestEnvironment.h"

#include "core/json/Json.h"
#include "core/state/RootScope.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/badge/presentation/providers/BadgeProviders.h"

#include <QTest>

namespace morvane {
using namespace morvane::test;

namespace {

QString api(const char *path)
{
    // Routes are scripted and looked up by this full path, so setup and checks must both go
    // through it.
    return TestEnvironment::apiPath(QString::fromLatin1(path));
}

// Joins the badge names with commas and marks owned ones with a "+": the "plain list" row gives
// "t+", and an empty list gives "".
QString namesOf(const QList<Badge> &badges)
{
    QStringList names;
    for (const Badge &badge : badges)
        names << badge.name + (badge.owned ? QStringLiteral("+") : QString());
    return names.join(QLatin1Char(','));
}

} // namespace

class BadgeTest : public QObject
{
    Q_OBJECT
private slots:
    void lists_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("names");
        QTest::addColumn<bool>("fails");
        // The second badge has no name, so its title is used, and isOwned is read in place of
        // owned.
        QTest::newRow("records") << QByteArray(
            R"({"records":[{"id":1,"name":"首次通过","owned":true},{"id":2,"title":"七天","isOwned":false}]})")
                                 << "首次通过+,七天" << false;
        // When both "list" and "records" are present, "list" wins.
        QTest::newRow("list first") << QByteArray(R"({"list":[{"name":"a"}],"records":[{"name":"b"}]})") << "a"
                                    << false;
        QTest::newRow("plain list") << QByteArray(R"([{"title":"t","isOwned":true}])") << "t+" << false;
        // One element that is not an object fails the whole list.
        QTest::newRow("a number among them") << QByteArray(R"([{"name":"a"},1])") << "" << true;
        // A bare string is no error; it reads as an empty list.
        QTest::newRow("text") << QByteArray(R"("x")") << "" << false;
        // A fractional id, a numeric owned flag and a numeric code all throw rather than being
        // converted.
        QTest::newRow("id a fraction") << QByteArray(R"([{"id":1.5}])") << "" << true;
        QTest::newRow("owned as 1") << QByteArray(R"([{"owned":1}])") << "" << true;
        QTest::newRow("code a number") << QByteArray(R"([{"name":"a","code":5}])") << "" << true;
        QTest::newRow("code text") << QByteArray(R"([{"name":"a","code":"first_ac"}])") << "a" << false;
    }
    void lists()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, names);
        QFETCH(bool, fails);
        const json::value parsed = *json::parse(data);
        // Failing rows end after the throw check, because there is no list to compare.
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, BadgeRepository::parseBadgeList(parsed));
            return;
        }
        QCOMPARE(namesOf(BadgeRepository::parseBadgeList(parsed)), names);
    }

    void badgeFields()
    {
        // Progress 2.7 is truncated to 2. The blank "desc" gives way to the default tooltip text,
        // and icon_url is stored resolved, so it ends with the relative path.
        const Badge badge = Badge::fromJson(
            *json::parse(R"({"id":2,"title":"七天","desc":"  ","icon_url":"badge/7.png","progress":2.7,"target":7})"));
        QCOMPARE(badge.progress, std::optional<qint64>(2));
        QCOMPARE(badge.target, std::optional<qint64>(7));
        QVERIFY(badge.iconUrl->endsWith("/badge/7.png"));
        QCOMPARE(badge.tooltipText(), QString("暂无徽章介绍"));
        // "description" is also accepted, and the tooltip is trimmed.
        QCOMPARE(Badge::fromJson(*json::parse(R"({"description":" 第一次 "})")).tooltipText(), QString("第一次"));
        // The ratio is clamped to [0, 1]. With a zero target, it is 1.0 for non-negative progress
        // and 0.0 for negative progress; 1 of 4 gives 0.25.
        QCOMPARE(Badge::progressRatio(3, 0), 1.0);
        QCOMPARE(Badge::progressRatio(-1, 0), 0.0);
        QCOMPARE(Badge::progressRatio(5, 4), 1.0);
        QCOMPARE(Badge::progressRatio(-2, 4), 0.0);
        QCOMPARE(Badge::progressRatio(1, 4), 0.25);
    }

    // The badges, then the counts, one after the other.
    void wallLoads()
    {
        TestEnvironment env;
        env.service().on("GET", api("/badge/my"),
                         ScriptedReply::ok(R"({"records":[{"id":1,"name":"a","owned":true}]})"));
        // A null stats body leaves total and owned at 0, while the wall still reaches Loaded.
        env.service().on("GET", api("/badge/stats"), ScriptedReply::ok("null"));
        BadgeWallNotifier &wall = badgeWallProvider();
        QTRY_COMPARE(wall.kind(), BadgeWallNotifier::Loaded);
        QCOMPARE(wall.total(), 0);
        QCOMPARE(wall.owned(), 0);
        QCOMPARE(wall.model()->count(), 1);
        const QList<RecordedRequest> all = env.service().requests();
        // Exactly two requests are made, and the badge list comes first.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0).path, api("/badge/my"));

        // A list holding a number fails to parse, which puts the wall in Error.
        env.service().on("GET", api("/badge/my"), ScriptedReply::ok("[1]"));
        wall.load();
        QTRY_COMPARE(wall.kind(), BadgeWallNotifier::Error);
        // The text of a failed reply becomes the wall's message.
        env.service().on("GET", api("/badge/my"), ScriptedReply::failure(500, "徽章服务繁忙"));
        wall.load();
        QTRY_COMPARE(wall.message(), QString("徽章服务繁忙"));
        // Stats with total as a string fail the whole load, even though the badge list "[]" is
        // valid.
        env.service().on("GET", api("/badge/stats"), ScriptedReply::ok(R"({"total":"20"})"));
        env.service().on("GET", api("/badge/my"), ScriptedReply::ok("[]"));
        wall.load();
        QTRY_COMPARE(wall.kind(), BadgeWallNotifier::Error);
    }

    // Sign-out clears the wall and the owned badges; the next read loads afresh.
    void signOutClears()
    {
        TestEnvironment env;
        // With a stored token, the current user is fetched, and the badge providers can then load.
        env.storeToken("tok");
        env.service().on("GET", api("/users/me"), ScriptedReply::ok(R"({"id":7,"nickname":"小明","vipLevel":"FREE"})"));
        env.service().on("GET", api("/badge/my"), ScriptedReply::ok(R"([{"id":1,"name":"a"}])"));
        env.service().on("GET", api("/badge/stats"), ScriptedReply::ok(R"({"total":20,"owned":1})"));
        env.service().on("GET", api("/badge/owned"), ScriptedReply::ok(R"([{"id":1,"name":"a","owned":true}])"));
        env.service().on("POST", api("/auth/logout"), ScriptedReply::ok("null"));
        QTRY_VERIFY(currentUserProvider().hasUser());
        BadgeWallNotifier &wall = badgeWallProvider();
        AsyncValue<QList<Badge>> &owned = ownedBadgesProvider();
        QTRY_COMPARE(wall.kind(), BadgeWallNotifier::Loaded);
        QTRY_VERIFY(owned.hasValue());
        QCOMPARE(owned.current()->size(), 1);
        // Logout resets the wall to Initial by the time its future completes, which is why the
        // next check uses QCOMPARE and not QTRY.
        await(authProvider().logout());
        QCOMPARE(wall.kind(), BadgeWallNotifier::Initial);
        // Owned badges end up as an empty list rather than no value.
        QTRY_VERIFY(!owned.loading());
        QVERIFY(owned.current() && owned.current()->isEmpty());
        // Logout does not refetch the badge list.
        QCOMPARE(env.service().countOf(api("/badge/my")), 1);
        // Asking the provider again after the reset starts a fresh load, so the list is requested
        // a second time.
        badgeWallProvider();
        QTRY_COMPARE(wall.kind(), BadgeWallNotifier::Loaded);
        QCOMPARE(env.service().countOf(api("/badge/my")), 2);
    }

    void detail()
    {
        TestEnvironment env;
        // A zero target is accepted in detail replies.
        env.service().on("GET", api("/badge/detail"),
                         ScriptedReply::ok(R"({"id":1,"name":"首次通过","owned":true,"progress":3,"target":0})"));
        QString code = QStringLiteral("first_ac");
        const std::optional<Badge> badge = await(badgeRepositoryProvider().getBadgeDetail(code));
        QVERIFY(badge && badge->owned);
        // The badge code is sent as the "code" query parameter.
        QCOMPARE(env.service().requestsTo(api("/badge/detail")).at(0).queryValue("code"), QString("first_ac"));
        env.service().on("GET", api("/badge/detail"), ScriptedReply::ok("null"));
        // A null body gives no badge instead of an error.
        QVERIFY(!await(badgeRepositoryProvider().getBadgeDetail(code)));
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::BadgeTest)
#include "tst_badge.moc"
