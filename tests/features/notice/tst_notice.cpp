/*
 * Checks how notices are read from JSON (read mark, fields, publish time text, list envelope) and
 * how NoticeNotifier behaves against a scripted service. Those behaviours are loading, failing on
 * a bad item, marking a notice read, reloading when the home page's unread count changes, and
 * clearing on sign-out. The service tests follow the same pattern: script replies per method and
 * path, get the provider, and wait with QTRY for its kind. The item helper parses one JSON text
 * and lets any JsonTypeError from fromJson escape to the caller.
 */
#include "support/TestEnvironment.h"

#include "core/json/Json.h"
#include "core/state/RootScope.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/home/presentation/providers/HomeProviders.h"
#include "features/notice/presentation/providers/NoticeProviders.h"

#include <QTest>
#include <QTimeZone>

namespace morvane {
using namespace morvane::test;

namespace {

// Shared by the tests that script list replies and count list requests.
const QString listPath = QStringLiteral("/api/v1/sysnotice/list");
const QString readPath = QStringLiteral("/api/v1/sysnotice/read");

NoticeItem item(const char *jsonText)
{
    return NoticeItem::fromJson(*json::parse(QByteArray(jsonText)));
}

} // namespace

class NoticeTest : public QObject
{
    Q_OBJECT
private slots:
    // The snake_case key is checked first. Only a numeric 1 (1.0 included) or true marks a notice
    // read, and a null snake key falls through to readStatus.
    void readMark_data()
    {
        QTest::addColumn<QByteArray>("notice");
        QTest::addColumn<bool>("read");
        QTest::newRow("read_status 1") << QByteArray(R"({"id":1,"read_status":1})") << true;
        QTest::newRow("read_status 1.0") << QByteArray(R"({"id":1,"read_status":1.0})") << true;
        QTest::newRow("readStatus true") << QByteArray(R"({"id":1,"readStatus":true})") << true;
        QTest::newRow("null falls to camel") << QByteArray(R"({"id":1,"read_status":null,"readStatus":1})") << true;
        // The text "1" is not a number, so the notice stays unread.
        QTest::newRow("text 1 is unread") << QByteArray(R"({"id":1,"read_status":"1"})") << false;
        QTest::newRow("neither") << QByteArray(R"({"id":1})") << false;
        // A present, non-null read_status of 0 decides the result, even against readStatus true.
        QTest::newRow("read_status 0") << QByteArray(R"({"id":1,"read_status":0,"readStatus":true})") << false;
    }
    void readMark()
    {
        QFETCH(QByteArray, notice);
        QTEST(NoticeItem::fromJson(*json::parse(notice)).read, "read");
    }

    // The ids 6.7 and 5 show that a numeric id is cut to an integer. A numeric title becomes its
    // text. An empty content stays present but empty, while a missing content is absent. Publish
    // times come from milliseconds or ISO text and are shown in the given zone.
    void fieldsAndTimes()
    {
        const QTimeZone shanghai("Asia/Shanghai");
        const NoticeItem ms = item(R"({"id":6.7,"title":12,"content":"","publishTime":1714550400000})");
        QCOMPARE(ms.id, 6);
        QCOMPARE(ms.title, QStringLiteral("12"));
        QCOMPARE(ms.content, std::optional<QString>(QString()));
        QCOMPARE(ms.publishTimeText(shanghai), QStringLiteral("2024-05-01 16:00:00.000"));
        const NoticeItem iso = item(R"({"id":5,"title":null,"publish_time":"2024-05-01T20:00:00.123456+08:00"})");
        QCOMPARE(iso.title, QString());
        QVERIFY(!iso.content);
        QCOMPARE(iso.publishTimeText(shanghai), QStringLiteral("2024-05-01 20:00:00.123456"));
        // The same instant shown in UTC is 8 hours earlier than at the +08:00 offset, so 20:00
        // becomes 12:00.
        QCOMPARE(iso.publishTimeText(QTimeZone::utc()), QStringLiteral("2024-05-01 12:00:00.123456"));
        // Six fraction digits that end in 000 are trimmed to three, while four digits are padded
        // out to six.
        QCOMPARE(item(R"({"id":5,"publish_time":"2024-05-01T20:00:00.123000+08:00"})").publishTimeText(shanghai),
                 QStringLiteral("2024-05-01 20:00:00.123"));
        QCOMPARE(item(R"({"id":5,"publish_time":"2024-05-01T20:00:00.1234+08:00"})").publishTimeText(shanghai),
                 QStringLiteral("2024-05-01 20:00:00.123400"));
        // Unreadable text, a fractional number and a number far out of range all give an empty
        // time text, not a throw.
        QCOMPARE(item(R"({"id":5,"publish_time":"明天"})").publishTimeText(shanghai), QString());
        QCOMPARE(item(R"({"id":5,"publish_time":1.5})").publishTimeText(shanghai), QString());
        QCOMPARE(item(R"({"id":5,"publish_time":1.7e52})").publishTimeText(shanghai), QString());
        // Unlike NewsItem, a missing id, a null id or a text id "5" each throws.
        for (const char *bad : {R"({"title":"x"})", R"({"id":null})", R"({"id":"5"})"})
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, item(bad));
    }

    void listReading()
    {
        // readList takes the whole envelope. A "data" that is an array, or a null "list", reads as
        // empty, while a list that is an object, a list of numbers or a top-level array throws.
        QVERIFY(NoticeRepository::readList(*json::parse(R"({"ok":true,"data":[1]})")).isEmpty());
        QVERIFY(NoticeRepository::readList(*json::parse(R"({"ok":true,"data":{"list":null}})")).isEmpty());
        QCOMPARE(NoticeRepository::readList(*json::parse(R"({"ok":true,"data":{"list":[{"id":1},{"id":2}]}})")).size(),
                 2);
        for (const char *bad : {R"({"ok":true,"data":{"list":{}}})", R"({"ok":true,"data":{"list":[1]}})", "[]"})
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, NoticeRepository::readList(*json::parse(QByteArray(bad))));
    }

    void loadsFirstTwentyAndFailsOnAnItemWithoutId()
    {
        TestEnvironment env;
        // The first reply holds an item without an id; the second is a valid list for the retry.
        env.service().onSequence(
            "GET", listPath,
            {ScriptedReply::ok(R"({"list":[{"id":5,"title":"系统维护"},{"title":"无编号"}]})"),
             ScriptedReply::ok(
                 R"({"list":[{"id":5,"title":"系统维护","read_status":0},{"id":6,"readStatus":true}]})")});
        NoticeNotifier &notices = noticeProvider();
        // One bad item fails the whole load instead of dropping that item.
        QTRY_COMPARE(notices.kind(), NoticeNotifier::Error);
        QVERIFY(!notices.message().isEmpty());
        const RecordedRequest request = env.service().requestsTo(listPath).at(0);
        // The first request asks for page 1 with 20 per page.
        QCOMPARE(request.queryValue("page"), QString("1"));
        QCOMPARE(request.queryValue("pageSize"), QString("20"));
        notices.load();
        QTRY_COMPARE(notices.kind(), NoticeNotifier::Loaded);
        QCOMPARE(notices.model()->rowCount(), 2);
        // Id 5 has read_status 0 and id 6 has readStatus true, so one of the two rows is unread.
        QCOMPARE(notices.unreadCount(), 1);
    }

    // Sent once, as a POST with the id in the query and no body; a failure
    // is swallowed and the list keeps its look.
    void markReadBestEffort()
    {
        TestEnvironment env;
        env.service().on("GET", listPath, ScriptedReply::ok(R"({"list":[{"id":5,"read_status":0}]})"));
        // Replies to the POST come in order: success, then a 500.
        env.service().onSequence("POST", readPath,
                                 {ScriptedReply::ok("null"), ScriptedReply::failure(500, "boom", 500)});
        NoticeNotifier &notices = noticeProvider();
        QTRY_COMPARE(notices.kind(), NoticeNotifier::Loaded);
        // The state's address is taken so the test can later check that marking a notice read does
        // not replace the state object.
        const auto before = &notices.state();
        await(notices.markRead(5));
        QCOMPARE(env.service().countOf(readPath), 1);
        const RecordedRequest sent = env.service().requestsTo(readPath).at(0);
        QCOMPARE(sent.method, QString("POST"));
        QCOMPARE(sent.queryValue("id"), QString("5"));
        // The id travels only in the query, and the body is empty.
        QVERIFY(sent.body.isEmpty());
        await(notices.markRead(5)); // the 500 does not escape
        QCOMPARE(env.service().countOf(readPath), 2);
        QCOMPARE(&notices.state(), before);
        // Even after a successful mark, the unread count stays at 1, so the list's look is not
        // updated locally.
        QCOMPARE(notices.unreadCount(), 1);
    }

    // When the home page's bell learns a new count, a loaded list loads
    // again; a list never opened is not started by it.
    void theBellsNewCountReloadsALoadedList()
    {
        TestEnvironment env;
        // Signing in first gives the home page a learner whose unread notice count it can fetch.
        env.service().on("POST", TestEnvironment::apiPath("/auth/login"),
                         ScriptedReply::ok(R"({"user":{"id":7,"nickname":"小明","vipLevel":"VIP"}})"));
        await(authProvider().loginAsync(QStringLiteral("learner"), QStringLiteral("secret")));
        env.service().on("GET", TestEnvironment::apiPath("/qsets"), ScriptedReply::ok(R"({"list":[],"page":1})"));
        env.service().on("GET", TestEnvironment::apiPath("/sysnotice/unread"), ScriptedReply::ok(R"({"count":2})"));
        // The list replies in order: one notice, then two, so a reload shows up as a change in the
        // row count.
        env.service().onSequence(
            "GET", listPath,
            {ScriptedReply::ok(R"({"list":[{"id":5}]})"), ScriptedReply::ok(R"({"list":[{"id":6},{"id":5}]})")});
        NoticeNotifier &notices = noticeProvider();
        QTRY_COMPARE(notices.kind(), NoticeNotifier::Loaded);
        QCOMPARE(notices.model()->rowCount(), 1);

        HomeNotifier &home = homeProvider();
        // Once home reads a count of 2, the loaded notice list is loaded again, taking the second
        // reply.
        QTRY_COMPARE(home.unreadCount(), 2);
        QTRY_COMPARE(notices.model()->rowCount(), 2);
        QCOMPARE(notices.kind(), NoticeNotifier::Loaded);
        QCOMPARE(env.service().countOf(listPath), 2);

        // Signed out, the list waits for a page to read it.
        RootScope::instance().invalidateLearnerData();
        // The home count clears, and no list request follows because noticeProvider() is not
        // called again here.
        QTRY_COMPARE(home.unreadCount(), 0);
        QCOMPARE(env.service().countOf(listPath), 2);
    }

    // The next learner never sees the last one's notices.
    void signOutClearsNotices()
    {
        // The second reply is an empty list, for the load that follows sign-out.
        TestEnvironment env;
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::ok(R"({"list":[{"id":5}]})"), ScriptedReply::ok(R"({"list":[]})")});
        QTRY_COMPARE(noticeProvider().kind(), NoticeNotifier::Loaded);
        RootScope::instance().invalidateLearnerData();
        // A noticeProvider() call right after invalidation already reports Loading, and a second
        // request is sent, which returns the empty list.
        QCOMPARE(noticeProvider().kind(), NoticeNotifier::Loading);
        QTRY_COMPARE(noticeProvider().kind(), NoticeNotifier::Loaded);
        QCOMPARE(noticeProvider().model()->rowCount(), 0);
        QCOMPARE(env.service().countOf(listPath), 2);
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::NoticeTest)
#include "tst_notice.moc"
