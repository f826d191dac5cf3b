/*
 * Checks how the question feature's data models decode service JSON. It covers questions,
 * neighbour-question replies, favorites pages and their items, programming languages, run statuses
 * and judge results. Each model is fed parsed fixtures in data-driven rows. The checks cover
 * defaults for absent or null fields, the order in which alternative keys are tried, how numbers
 * written as text or as fractions are read, and which wrong types raise json::JsonTypeError
 * instead of being ignored.
 */
#include "core/utils/ResourceUrl.h"
#include "features/question/data/QuestionRepository.h"
#include "features/question/data/models/Question.h"

#include <QTest>

using namespace morvane;

namespace {

// Stops the whole test run with the fixture text if a fixture is not JSON, so a broken fixture
// never shows up as a model failure.
json::value parsed(const QByteArray &text)
{
    auto value = json::parse(text);
    if (!value)
        qFatal("fixture is not JSON: %s", text.constData());
    return *value;
}

// Builds the expected question with id 88 and the defaults an id-only reply decodes to: no tags,
// difficulty medium, not favorited and no reward points.
Question question(QStringList tags = {}, QString difficulty = QStringLiteral("medium"), bool favorited = false,
                  std::optional<int> points = std::nullopt)
{
    Question q;
    q.id = 88;
    q.tags = std::move(tags);
    q.difficulty = std::move(difficulty);
    q.isFavorited = favorited;
    q.rewardPoints = points;
    return q;
}

// An invalid QVariant stands for an absent optional value in the data columns.
QVariant none()
{
    return QVariant();
}

} // namespace

class QuestionModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void questionReads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Question>("expected");

        Question full = question({QStringLiteral("io"), QStringLiteral("入门")}, QStringLiteral("easy"), true, 5);
        full.title = QStringLiteral("Hello");
        full.content = QStringLiteral("<p>hi</p>");
        full.style = QStringLiteral("shell");
        full.inputData = QStringLiteral("1 2");
        full.outputData = QStringLiteral("3");
        full.commentCount = 2;
        // A fully filled reply must round-trip into a question with every field set.
        QTest::newRow("every field") << QByteArray(
            R"({"id":88,"title":"Hello","content":"<p>hi</p>","style":"shell","difficulty":"easy",
                "tags":["io","入门"],"inputData":"1 2","outputData":"3","isFavorited":true,"commentCount":2,
                "rewardPoints":5})") << full;
        QTest::newRow("only the id: defaults") << QByteArray(R"({"id":88})") << question();
        QTest::newRow("nulls read as absent")
            << QByteArray(R"({"id":88,"title":null,"difficulty":null,"tags":null,"isFavorited":null})") << question();
        QTest::newRow("points text with blanks")
            << QByteArray(R"({"id":88,"points":" 12 "})") << question({}, QStringLiteral("medium"), false, 12);
        // rewardPoints holding "many" cannot be read, so decoding falls through to points and gets
        // 5 instead of failing.
        QTest::newRow("unreadable rewardPoints falls through")
            << QByteArray(R"({"id":88,"rewardPoints":"many","points":5})")
            << question({}, QStringLiteral("medium"), false, 5);
        // When both keys are readable, rewardPoints is tried first, so 7 wins over 5.
        QTest::newRow("rewardPoints before points") << QByteArray(R"({"id":88,"points":5,"rewardPoints":7})")
                                                    << question({}, QStringLiteral("medium"), false, 7);
        // coin is the last key tried for points, and 3.9 is truncated to 3.
        QTest::newRow("fraction truncated, last key")
            << QByteArray(R"({"id":88,"coin":3.9})") << question({}, QStringLiteral("medium"), false, 3);
    }
    void questionReads()
    {
        QFETCH(QByteArray, body);
        QFETCH(Question, expected);
        QCOMPARE(Question::fromJson(parsed(body)), expected);
    }

    void questionRejects_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no id") << QByteArray(R"({"title":"x"})");
        // Unlike the points fields, the id accepts only a JSON integer, so the text "88" and even
        // 88.0 are refused.
        QTest::newRow("id as text") << QByteArray(R"({"id":"88"})");
        QTest::newRow("id as fraction") << QByteArray(R"({"id":88.0})");
        QTest::newRow("tag that is a number") << QByteArray(R"({"id":1,"tags":["a",2]})");
        QTest::newRow("tags not a list") << QByteArray(R"({"id":1,"tags":"a"})");
        // isFavorited must be a real boolean; the number 1 is refused instead of being read as
        // true.
        QTest::newRow("isFavorited as 1") << QByteArray(R"({"id":1,"isFavorited":1})");
        QTest::newRow("title as number") << QByteArray(R"({"id":1,"title":5})");
        QTest::newRow("commentCount as text") << QByteArray(R"({"id":1,"commentCount":"2"})");
        QTest::newRow("not an object") << QByteArray(R"([{"id":1}])");
    }
    void questionRejects()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, Question::fromJson(parsed(body)));
    }

    void copyWithChangesOnlyTheFavourite()
    {
        const Question q = question({QStringLiteral("a")}, QStringLiteral("hard"), false, 3);
        Question expected = q;
        expected.isFavorited = true;
        // copyWith(true) must change isFavorited and nothing else, so every other field still
        // compares equal.
        QCOMPARE(q.copyWith(true), expected);
    }

    void adjacentReads_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QVariant>("questionId");
        QTest::addColumn<QVariant>("questionSetId");
        QTest::addColumn<QVariant>("currentOrder");
        // In the neighbour replies the next-question id may come as text, so "7" reads as 7.
        QTest::newRow("next, id as text")
            << true << QByteArray(R"({"nextQuestionId":"7","questionSetId":1,"currentOrder":2,"hasNextQuestion":true})")
            << QVariant(7) << QVariant(1) << QVariant(2);
        // A null data value means there is no neighbour, and all three fields stay empty.
        QTest::newRow("null data: no neighbour") << true << QByteArray("null") << none() << none() << none();
        // Here text with a leading blank is refused and the id stays empty, unlike the points
        // fields of a question, which are trimmed.
        QTest::newRow("text with a leading blank")
            << true << QByteArray(R"({"nextQuestionId":" 7"})") << none() << none() << none();
        // Fractions are truncated toward zero: 7.9 gives 7 and -1.5 gives -1.
        QTest::newRow("fraction truncated") << true << QByteArray(R"({"nextQuestionId":7.9,"currentOrder":-1.5})")
                                            << QVariant(7) << none() << QVariant(-1);
        // The previous reply reads preQuestionId and ignores nextQuestionId, so 9 has no effect.
        QTest::newRow("previous reads preQuestionId")
            << false << QByteArray(R"({"preQuestionId":5,"nextQuestionId":9,"hasPreQuestion":false})") << QVariant(5)
            << none() << none();
    }
    void adjacentReads()
    {
        QFETCH(bool, next);
        QFETCH(QByteArray, data);
        const auto response = next ? AdjacentQuestionResponse::fromNextJson(parsed(data))
                                   : AdjacentQuestionResponse::fromPreviousJson(parsed(data));
        // Turns an optional into a QVariant, invalid when empty, so it can be compared with the
        // data columns.
        const auto variant = [](std::optional<int> v) { return v ? QVariant(*v) : QVariant(); };
        QTEST(variant(response.questionId), "questionId");
        QTEST(variant(response.questionSetId), "questionSetId");
        QTEST(variant(response.currentOrder), "currentOrder");
    }

    void adjacentRejects()
    {
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError,
                                 AdjacentQuestionResponse::fromNextJson(parsed(R"({"hasNextQuestion":"yes"})")));
        // A previous reply of [] is refused, while null counts as having no neighbour.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AdjacentQuestionResponse::fromPreviousJson(parsed("[]")));
    }

    void favoritePages_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("requestedPage");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("hasMore");
        // Without hasMore, more is reported when page times page size is below total: here 2 × 20
        // = 40 < 45.
        QTest::newRow("2 x 20 < 45") << QByteArray(R"({"items":[{"id":1}],"total":45,"page":2})") << 2 << 1 << 45 << 2
                                     << true;
        // 3 × 20 = 60 is not below 45, so this is the last page.
        QTest::newRow("3 x 20 >= 45") << QByteArray(R"({"items":[{"id":1}],"total":45,"page":3})") << 3 << 1 << 45 << 3
                                      << false;
        QTest::newRow("hasMore given wins")
            << QByteArray(R"({"items":[],"total":45,"page":1,"hasMore":false})") << 1 << 0 << 45 << 1 << false;
        // A hasMore that is not a boolean is ignored, and the rule gives 1 × 20 = 20 < 45, so
        // true.
        QTest::newRow("hasMore not a boolean")
            << QByteArray(R"({"total":45,"page":1,"hasMore":"no"})") << 1 << 0 << 45 << 1 << true;
        // The reply's own page size is used: 2 × 10 = 20 < 25.
        QTest::newRow("own page size") << QByteArray(R"({"total":25,"page":2,"pageSize":10})") << 2 << 0 << 25 << 2
                                       << true;
        // Of the four elements only the two objects are kept, and with no total sent the total is
        // their count, 2; 1 × 20 is not below 2, so false.
        QTest::newRow("non-objects skipped, total counted")
            << QByteArray(R"({"items":[{"id":1},"junk",3,{"id":2}]})") << 1 << 2 << 2 << 1 << false;
        // total " 45" is refused and reads as 0, while page "2" is accepted and overrides the
        // requested page 5; 2 × 20 is not below 0, so false.
        QTest::newRow("page as text, trimmed text refused")
            << QByteArray(R"({"total":" 45","page":"2"})") << 5 << 0 << 0 << 2 << false;
        // When data is not an object, page falls back to the requested 4 and everything else stays
        // empty.
        QTest::newRow("data not an object") << QByteArray(R"([1,2])") << 4 << 0 << 0 << 4 << false;
        // Longer than the page asked for: cut to it, counted as sent, and more to ask for.
        QTest::newRow("25 items, no total") << QByteArray(
            R"({"items":[{"id":1},{"id":2},{"id":3},{"id":4},{"id":5},{"id":6},{"id":7},{"id":8},{"id":9},{"id":10},{"id":11},{"id":12},{"id":13},{"id":14},{"id":15},{"id":16},{"id":17},{"id":18},{"id":19},{"id":20},{"id":21},{"id":22},{"id":23},{"id":24},{"id":25}],"page":1})")
                                            << 1 << 20 << 25 << 1 << true;
        // A page size of 30 in the reply does not widen the cut: the list still stops at 20 items,
        // total is 25 and more is reported.
        QTest::newRow("25 items, page size 30") << QByteArray(
            R"({"items":[{"id":1},{"id":2},{"id":3},{"id":4},{"id":5},{"id":6},{"id":7},{"id":8},{"id":9},{"id":10},{"id":11},{"id":12},{"id":13},{"id":14},{"id":15},{"id":16},{"id":17},{"id":18},{"id":19},{"id":20},{"id":21},{"id":22},{"id":23},{"id":24},{"id":25}],"page":1,"pageSize":30})")
                                                << 1 << 20 << 25 << 1 << true;
    }
    void favoritePages()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, requestedPage);
        // The requested page is passed in so the reply can fall back to it when it carries no
        // readable page.
        const auto response = FavoriteQuestionListResponse::fromJson(parsed(data), requestedPage);
        QTEST(int(response.items.size()), "items");
        QTEST(response.total, "total");
        QTEST(response.page, "page");
        QTEST(response.hasMore, "hasMore");
    }

    void favoriteItemReads()
    {
        const auto item = FavoriteQuestionItem::fromJson(
            parsed(R"({"id":"12","title":"T","summary":5,"thumbnail":"q/1.png","favoritedAt":1700000000000})")
                .as_object());
        // A favorites item accepts its id as digit text, so "12" reads as 12.
        QCOMPARE(item.id, 12);
        QCOMPARE(item.title, QStringLiteral("T"));
        // A summary that is not text is dropped to an empty string instead of raising an error.
        QCOMPARE(item.summary, QString());
        // A relative thumbnail path is turned into a full URL through resolveResourceUrl.
        QCOMPARE(item.thumbnail, resolveResourceUrl(QStringLiteral("q/1.png")));
        QVERIFY(item.thumbnail && item.thumbnail->startsWith(QStringLiteral("http")));
        QCOMPARE(item.favoritedAt->toMSecsSinceEpoch(), 1700000000000);
        // Epoch milliseconds become a local-time QDateTime.
        QCOMPARE(item.favoritedAt->timeSpec(), Qt::LocalTime);

        // Text with a blank before the digits is refused here and the id falls back to 0.
        QCOMPARE(FavoriteQuestionItem::fromJson(parsed(R"({"id":" 12"})").as_object()).id, 0);
    }

    void favoritedAtReads_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<int>("spec");
        const QDateTime utc(QDate(2024, 3, 5), QTime(2, 0), Qt::UTC);
        // Epoch milliseconds with a fraction are truncated to whole milliseconds.
        QTest::newRow("epoch ms, fraction truncated")
            << QByteArray("1700000000000.9") << QDateTime::fromMSecsSinceEpoch(1700000000000) << int(Qt::LocalTime);
        QTest::newRow("zulu text held in UTC") << QByteArray(R"("2024-03-05T02:00:00Z")") << utc << int(Qt::UTC);
        // 10:00 at +08:00 is 02:00 UTC, so it equals the Z row and is held in UTC.
        QTest::newRow("offset text held in UTC") << QByteArray(R"("2024-03-05T10:00:00+08:00")") << utc << int(Qt::UTC);
        // Text without a zone is read as local time.
        QTest::newRow("plain text held in local time")
            << QByteArray(R"("2024-03-05T10:00:00")") << QDateTime(QDate(2024, 3, 5), QTime(10, 0))
            << int(Qt::LocalTime);
        QTest::newRow("no date") << QByteArray(R"("soon")") << QDateTime() << 0;
        // Epoch digits sent as text are not a date; only a JSON number is read as epoch
        // milliseconds.
        QTest::newRow("epoch ms as text is no date") << QByteArray(R"("1700000000000")") << QDateTime() << 0;
        QTest::newRow("boolean") << QByteArray("true") << QDateTime() << 0;
    }
    void favoritedAtReads()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, expected);
        json::object o;
        o["favoritedAt"] = parsed(value);
        const auto item = FavoriteQuestionItem::fromJson(o);
        // An unreadable or wrongly typed favoritedAt leaves the optional empty rather than raising
        // an error, so the spec column is checked only for valid rows.
        QCOMPARE(item.favoritedAt.has_value(), expected.isValid());
        if (expected.isValid()) {
            QCOMPARE(*item.favoritedAt, expected);
            QTEST(int(item.favoritedAt->timeSpec()), "spec");
        }
    }

    void languageReads()
    {
        QCOMPARE(ProgrammingLanguage::fromJson(parsed(R"({"id":"cpp17","name":"C++ 17"})")),
                 (ProgrammingLanguage{QStringLiteral("cpp17"), QStringLiteral("C++ 17")}));
        // A language needs both id and name as text; a missing name or a numeric id raises
        // JsonTypeError.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, ProgrammingLanguage::fromJson(parsed(R"({"id":"x"})")));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, ProgrammingLanguage::fromJson(parsed(R"({"id":1,"name":"x"})")));
    }

    void runStatusReads_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("message");
        // queued and running both count as running and show fixed progress texts instead of any
        // output.
        QTest::newRow("queued") << QByteArray(R"({"status":"queued","createdAt":1})") << "queued" << true << false
                                << false << "排队中...";
        QTest::newRow("running") << QByteArray(R"({"status":"running","startAt":1700000000000})") << "running" << true
                                 << false << false << "运行中...";
        // done shows the output text, or nothing if there is none; an endAt of null is accepted.
        QTest::newRow("done with output") << QByteArray(R"({"status":"done","output":"1\n","endAt":null})") << "done"
                                          << false << true << false << "1\n";
        QTest::newRow("done without output")
            << QByteArray(R"({"status":"done"})") << "done" << false << true << false << "";
        QTest::newRow("failed with error")
            << QByteArray(R"({"status":"failed","error":"boom"})") << "failed" << false << false << true << "boom";
        // A failure without an error text shows the fixed run-failed sentence.
        QTest::newRow("not_found without error")
            << QByteArray(R"({"status":"not_found"})") << "not_found" << false << false << true << "运行失败";
        // A missing status reads as "unknown"; any word the model does not know is kept as sent,
        // and none of the three flags is set.
        QTest::newRow("no status") << QByteArray("{}") << "unknown" << false << false << false << "";
        QTest::newRow("other word") << QByteArray(R"({"status":"Accepted"})") << "Accepted" << false << false << false
                                    << "";
    }
    void runStatusReads()
    {
        QFETCH(QByteArray, data);
        const RunStatus status = RunStatus::fromJson(parsed(data));
        QTEST(status.status, "status");
        QTEST(status.isRunning(), "running");
        QTEST(status.isDone(), "done");
        QTEST(status.isFailed(), "failed");
        QTEST(status.displayMessage(), "message");
    }

    void runStatusRejects_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("status as number") << QByteArray(R"({"status":1})");
        QTest::newRow("output as number") << QByteArray(R"({"status":"done","output":1})");
        QTest::newRow("startAt as text") << QByteArray(R"({"status":"running","startAt":"now"})");
        // The time stamps must be whole numbers, so an endAt of 1.5 is refused.
        QTest::newRow("endAt as fraction") << QByteArray(R"({"status":"done","endAt":1.5})");
    }
    void runStatusRejects()
    {
        QFETCH(QByteArray, data);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, RunStatus::fromJson(parsed(data)));
    }

    void judgeResultReads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<bool>("firstCorrect");
        QTest::addColumn<bool>("completedSet");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QVariant>("points");
        // correct and completedSet accept text or number forms such as "1" and 1, read as true.
        QTest::newRow("correct as text 1")
            << QByteArray(R"({"ok":true,"correct":"1","firstCorrect":true,"msg":"回答正确"})") << true << true << false
            << "回答正确" << none();
        // When the top level has no correct field, the values are read from inside data.
        QTest::newRow("correct inside data") << QByteArray(R"({"ok":true,"data":{"correct":true,"completedSet":1}})")
                                             << true << false << true << "" << none();
        // An unreadable top-level value falls back to the same key inside data, where "true" is
        // read as true.
        QTest::newRow("unreadable top value falls back to data")
            << QByteArray(R"({"correct":"maybe","data":{"correct":"true"}})") << true << false << false << "" << none();
        // Points are tried on the top level before data, so 5 wins over data's 9.
        QTest::newRow("top points win over data rewardPoints")
            << QByteArray(R"({"correct":true,"points":5,"data":{"rewardPoints":9}})") << true << false << false << ""
            << QVariant(5);
        // At the top level rewardPoints is tried before points, so 7 wins.
        QTest::newRow("top rewardPoints win over top points")
            << QByteArray(R"({"points":5,"rewardPoints":7})") << false << false << false << "" << QVariant(7);
        // addIntegral is the last key tried inside data, and its text " 4 " is trimmed to 4.
        QTest::newRow("last key inside data")
            << QByteArray(R"({"data":{"addIntegral":" 4 "}})") << false << false << false << "" << QVariant(4);
        // A data value that is not an object is treated as empty, so the correct flag inside it is
        // never seen.
        QTest::newRow("data that is no object counts as empty")
            << QByteArray(R"({"data":[{"correct":true}],"code":"0","ok":"1"})") << false << false << false << ""
            << none();
        // correct 0 reads as not correct, and a null msg becomes an empty string.
        QTest::newRow("null msg") << QByteArray(R"({"correct":0,"msg":null})") << false << false << false << ""
                                  << none();
    }
    void judgeResultReads()
    {
        QFETCH(QByteArray, body);
        const JudgeResult result = JudgeResult::fromJson(parsed(body));
        QTEST(result.correct, "correct");
        QTEST(result.firstCorrect, "firstCorrect");
        QTEST(result.completedSet, "completedSet");
        QTEST(result.msg, "msg");
        // pointsValue gives the points as a QVariant, invalid when no points key could be read.
        QTEST(result.pointsValue(), "points");
    }

    void judgeResultRejects_data()
    {
        QTest::addColumn<QByteArray>("body");
        // msg and traceId must be text when present; a number raises JsonTypeError instead of
        // being dropped.
        QTest::newRow("msg as number") << QByteArray(R"({"correct":true,"msg":1})");
        QTest::newRow("traceId as number") << QByteArray(R"({"correct":true,"traceId":7})");
        QTest::newRow("not an object") << QByteArray(R"("correct")");
    }
    void judgeResultRejects()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, JudgeResult::fromJson(parsed(body)));
    }
};

QTEST_GUILESS_MAIN(QuestionModelsTest)
#include "tst_question_models.moc"
