/*
 * Drives QSetRepository against the scripted fake service from TestEnvironment and checks both the
 * requests it sends and the models it returns. Each test builds its own environment, scripts
 * replies by method and path, awaits the repository's asynchronous calls, and reads back the
 * recorded requests. The cases cover the list query string, the detail call that follows with an
 * items request and merges the two, the join and resume POSTs, and the rule that picks a reply's
 * data map.
 */
#include "support/TestEnvironment.h"

#include "features/qset/data/QSetRepository.h"

#include <QTest>

// Lets ScriptedReply sit in a QTest data column, as detailMerge_data needs.
Q_DECLARE_METATYPE(morvane::service::ScriptedReply)

// Inside the namespace, QSet is the question set, not Qt's container.
namespace morvane {
using namespace morvane::test;

namespace {

// Detail bodies with the set under qset, with and without questions of its own, so detailMerge can
// tell whether questions came from the detail or from items.
const QByteArray detailWithQuestions =
    R"({"qset":{"id":1,"title":"详情标题","joined":true},"questions":[{"id":1,"title":"q"}]})";
const QByteArray detailWithoutQuestions = R"({"qset":{"id":1,"title":"详情标题","joined":true},"questions":[]})";

// The query as sent on the wire, still percent-encoded, so a test can see whether a '+' went out
// literally.
QString rawQueryOf(const RecordedRequest &request)
{
    return request.query.toString(QUrl::FullyEncoded);
}

} // namespace

class QSetRepositoryTest : public QObject
{
    Q_OBJECT
private slots:
    void listQuery_data()
    {
        // An invalid QVariant means the filter is left unset; keys and values list exactly what
        // must be sent, in order.
        QTest::addColumn<QVariant>("query");
        QTest::addColumn<QVariant>("difficulty");
        QTest::addColumn<bool>("joinedOnly");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("values");
        const QVariant none;
        // page 1 and pageSize 20 go out in every row, and joinedOnly even when false.
        QTest::newRow("defaults") << none << none << false << QStringList{"joinedOnly", "page", "pageSize"}
                                  << QStringList{"false", "1", "20"};
        // An empty query sends no q at all, while a query of blanks (below) is sent as is.
        QTest::newRow("empty query") << QVariant("") << none << false << QStringList{"joinedOnly", "page", "pageSize"}
                                     << QStringList{"false", "1", "20"};
        QTest::newRow("filters") << QVariant("C++ a b") << QVariant(3) << true
                                 << QStringList{"q", "difficulty", "joinedOnly", "page", "pageSize"}
                                 << QStringList{"C++ a b", "3", "true", "1", "20"};
        QTest::newRow("blanks only") << QVariant("  ") << none << false
                                     << QStringList{"q", "joinedOnly", "page", "pageSize"}
                                     << QStringList{"  ", "false", "1", "20"};
    }
    void listQuery()
    {
        QFETCH(QVariant, query);
        QFETCH(QVariant, difficulty);
        QFETCH(bool, joinedOnly);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);
        TestEnvironment env;
        env.service().on("GET", "/api/v1/qsets",
                         ScriptedReply::ok(R"({"list":[{"id":1,"title":"a"}],"hasNext":true})"));
        QSetRepository repository(env.client());
        QSetQuery arguments;
        // Only valid variants are copied, so unset rows keep QSetQuery's defaults.
        if (query.isValid())
            arguments.query = query.toString();
        if (difficulty.isValid())
            arguments.difficulty = difficulty.toInt();
        arguments.joinedOnly = joinedOnly;
        const auto page = await(repository.getQSets(arguments));
        QCOMPARE(page.list.size(), 1);

        const auto request = env.service().requestsTo("/api/v1/qsets").at(0);
        QStringList sentKeys;
        QStringList sentValues;
        // Decoded pairs in the order sent, so the comparisons check names, values and their order
        // together.
        for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
            sentKeys << key;
            sentValues << value;
        }
        QCOMPARE(sentKeys, keys);
        QCOMPARE(sentValues, values);
        // "+" must arrive encoded, or a form decoder reads it as a blank.
        QVERIFY(!rawQueryOf(request).contains('+'));
    }

    void listRejectsWrongShapes()
    {
        TestEnvironment env;
        QSetRepository repository(env.client());
        // An array body cannot be a list page, so the awaited call throws json::JsonTypeError.
        env.service().on("GET", "/api/v1/qsets", ScriptedReply::ok("[]"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.getQSets()));
        env.service().on("GET", "/api/v1/qsets", ScriptedReply::failure(500, "服务器开小差", 500));
        try {
            await(repository.getQSets());
            QFAIL("a failed request must fail the call");
        } catch (const RequestError &error) {
            // The service's message arrives on RequestError through apiException().
            QCOMPARE(error.apiException().message(), QString("服务器开小差"));
        }
    }

    void detailMerge_data()
    {
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<ScriptedReply>("items");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QList<int>>("questionIds");
        // Non-empty items replace the detail's questions, and a non-empty items title replaces the
        // set's title.
        QTest::newRow("items replace questions")
            << detailWithQuestions
            << ScriptedReply::ok(R"({"title":"新标题","joined":true,"items":[{"questionId":88},{"questionId":89}]})")
            << "新标题" << true << QList<int>{88, 89};
        // An empty items title leaves the detail's title in place.
        QTest::newRow("empty items keep own title")
            << detailWithoutQuestions << ScriptedReply::ok(R"({"title":"","joined":true,"items":[]})") << "详情标题"
            << true << QList<int>{};
        // joined is taken from the items reply, and a missing key means false even though the
        // detail says true.
        QTest::newRow("no joined means not joined")
            << detailWithQuestions << ScriptedReply::ok(R"({"items":[]})") << "详情标题" << false << QList<int>{1};
        // Without an items key the detail is kept whole, joined flag too, because it has
        // questions; detailFailures covers the case where it has none.
        QTest::newRow("items list missing, detail has questions")
            << detailWithQuestions << ScriptedReply::ok(R"({"list":[]})") << "详情标题" << true << QList<int>{1};
        // A failed items request is not fatal: the detail comes back unchanged.
        QTest::newRow("items HTTP 500") << detailWithQuestions << ScriptedReply::failure(500, "x", 500) << "详情标题"
                                        << true << QList<int>{1};
        // Even without questions of its own, a dropped items connection falls back to the detail
        // rather than raising a payload error.
        QTest::newRow("items connection dropped")
            << detailWithoutQuestions << ScriptedReply::closed() << "详情标题" << true << QList<int>{};
    }
    void detailMerge()
    {
        QFETCH(QByteArray, detail);
        QFETCH(ScriptedReply, items);
        QFETCH(QString, title);
        QFETCH(bool, joined);
        QFETCH(QList<int>, questionIds);
        TestEnvironment env;
        env.service().on("GET", "/api/v1/qsets/detail", ScriptedReply::ok(detail));
        env.service().on("GET", "/api/v1/qsets/items", items);
        QSetRepository repository(env.client());
        const QSetDetailResponse merged = await(repository.getQSetDetail(1));
        QCOMPARE(merged.qset.title(), title);
        QCOMPARE(merged.qset.joined(), joined);
        QList<int> ids;
        for (const auto &question : merged.questions)
            ids << question.id();
        QCOMPARE(ids, questionIds);

        // One after the other, both with the id (a dropped connection may
        // make the network layer send the GET again).
        const auto requests = env.service().requests();
        QVERIFY(requests.size() >= 2);
        QCOMPARE(requests.at(0).path, QString("/api/v1/qsets/detail"));
        QCOMPARE(requests.at(1).path, QString("/api/v1/qsets/items"));
        QCOMPARE(requests.at(1).queryValue("id"), QString("1"));
    }

    void detailFailures()
    {
        TestEnvironment env;
        QSetRepository repository(env.client());
        env.service().on("GET", "/api/v1/qsets/detail", ScriptedReply::ok(detailWithoutQuestions));

        // No items list and no questions of its own: a state error naming the keys in order.
        env.service().on("GET", "/api/v1/qsets/items", ScriptedReply::ok(R"({"list":[],"a":1})"));
        try {
            await(repository.getQSetDetail(1));
            QFAIL("expected the items payload error");
        } catch (const QSetItemsPayloadError &error) {
            // Only the end of what() is fixed; the wording before the key list is not checked.
            QVERIFY(QByteArray(error.what()).endsWith("but got keys [list, a]"));
        }
        // "data" null: the body's own keys are listed.
        env.service().on("GET", "/api/v1/qsets/items", ScriptedReply::json(R"({"ok":true,"data":null})"));
        try {
            await(repository.getQSetDetail(1));
            QFAIL("expected the items payload error");
        } catch (const QSetItemsPayloadError &error) {
            QVERIFY(QByteArray(error.what()).endsWith("[ok, data]"));
        }
        // A type error in the items payload is not the client's error: it fails.
        env.service().on("GET", "/api/v1/qsets/items", ScriptedReply::ok(R"({"items":[{"isCurrent":1}]})"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.getQSetDetail(1)));
        // A failed detail request fails the call without asking for items.
        env.service().clearRequests();
        env.service().on("GET", "/api/v1/qsets/detail", ScriptedReply::failure(404, "题表不存在"));
        QVERIFY_THROWS_EXCEPTION(RequestError, await(repository.getQSetDetail(1)));
        // No items request at all: items is asked for only after the detail succeeds.
        QCOMPARE(env.service().countOf("/api/v1/qsets/items"), 0);
    }

    void joinAndResumeSendNoBody()
    {
        TestEnvironment env;
        QSetRepository repository(env.client());
        env.service().on("POST", "/api/v1/qsets/join",
                         ScriptedReply::json(R"({"ok":true,"data":{"joined":true,"qsetId":2}})"));
        env.service().on("POST", "/api/v1/qsets/resume", ScriptedReply::ok(R"({"qsetId":2,"questionId":88})"));

        // The code "C++ a b" holds a '+' and blanks that must survive query encoding.
        QVERIFY(await(repository.joinQSet(2, QStringLiteral("C++ a b"))).ok);
        // Without a code, no inviteCode key is sent (checked below).
        QVERIFY(await(repository.joinQSet(2)).ok);
        const ResumeQSetResponse resumed = await(repository.resumeQSet(2));
        QCOMPARE(resumed.qsetId, 2);
        QCOMPARE(resumed.questionId, std::optional<qint64>(88));

        const auto joins = env.service().requestsTo("/api/v1/qsets/join");
        QCOMPARE(joins.at(0).queryValue("id"), QString("2"));
        QCOMPARE(joins.at(0).queryValue("inviteCode"), QString("C++ a b"));
        QVERIFY(!rawQueryOf(joins.at(0)).contains('+'));
        QVERIFY(!joins.at(1).query.hasQueryItem("inviteCode"));
        const auto resume = env.service().requestsTo("/api/v1/qsets/resume").at(0);
        QCOMPARE(resume.queryValue("id"), QString("2"));
        // All three POSTs carry their arguments in the query only: an empty body and a content
        // length missing or zero.
        for (const auto &request : joins + QList<RecordedRequest>{resume}) {
            QCOMPARE(request.method, QString("POST"));
            QVERIFY(request.body.isEmpty());
            QVERIFY(request.header("content-length").isEmpty() || request.header("content-length") == "0");
        }
    }

    void refusedJoinKeepsItsBody()
    {
        TestEnvironment env;
        QSetRepository repository(env.client());
        // ok false in the body turns the join into a RequestError, and the error still holds the
        // parsed response, whose data carries needInviteCode.
        env.service().on(
            "POST", "/api/v1/qsets/join",
            ScriptedReply::json(R"({"ok":false,"code":4003,"msg":"需要邀请码","data":{"needInviteCode":true}})"));
        try {
            await(repository.joinQSet(2));
            QFAIL("a refused join is the client's error");
        } catch (const RequestError &error) {
            QVERIFY(error.response());
            QVERIFY(json::objectField(error.response()->body, "data"));
        }
    }

    void resumeNeedsQsetId()
    {
        TestEnvironment env;
        QSetRepository repository(env.client());
        // A reply without qsetId, and a null body, both throw json::JsonTypeError instead of
        // giving an empty result.
        env.service().on("POST", "/api/v1/qsets/resume", ScriptedReply::ok(R"({"questionId":88})"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.resumeQSet(1)));
        env.service().on("POST", "/api/v1/qsets/resume", ScriptedReply::ok("null"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.resumeQSet(1)));
    }

    void dataMapRule()
    {
        // When data is an object, that object is the map (one key).
        QCOMPARE(QSetRepository::extractDataMap(*json::parse(R"({"data":{"a":1},"b":2})")).size(), 1u);
        // When data is not an object, the whole body is the map (two keys).
        QCOMPARE(QSetRepository::extractDataMap(*json::parse(R"({"data":[1],"b":2})")).size(), 2u);
        // A body that is not an object gives an empty map.
        QVERIFY(QSetRepository::extractDataMap(*json::parse("42")).empty());
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::QSetRepositoryTest)
#include "tst_qset_repository.moc"
