/*
 * Checks how the question-set models read and write JSON: QSet with its progress, QSetQuestion,
 * and the list, detail, items, join and resume reply types. Fixture text goes through a helper
 * that stops the run on malformed JSON, so every case tests the model readers rather than the
 * parser. Data-driven slots pair an X_data table with a body that fetches one row at a time.
 * Together the cases map which keys are strict, where a wrong JSON type throws
 * json::JsonTypeError, and which are lenient, accepting text, trimmed words and fallback keys.
 */
#include "core/utils/ResourceUrl.h"
#include "features/qset/data/models/QSet.h"
#include "features/qset/data/QSetRepository.h"
#include "features/qset/data/models/QSetQuestion.h"

#include <QTest>

// Inside the namespace, QSet is the question set, not Qt's container.
namespace morvane {

namespace {

// qFatal ends the whole test program on bad text, so a typo in a fixture can never pass as a model
// rejection.
json::value parsed(const QByteArray &text)
{
    auto value = json::parse(text);
    if (!value)
        qFatal("fixture is not JSON: %s", text.constData());
    return *value;
}

QSet readSet(const QByteArray &text)
{
    return QSet::fromJson(parsed(text));
}

QSetQuestion readQuestion(const QByteArray &text)
{
    return QSetQuestion::fromJson(parsed(text));
}

} // namespace

class QSetModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void setDefaultsAndKeys()
    {
        // An id of 12.9 reads as 12, so a fractional id is truncated, whereas a fractional
        // difficulty throws (see setRejectsWrongTypes).
        const QSet minimal = readSet(R"({"id":12.9,"title":"Python 基础语法"})");
        QCOMPARE(minimal.id(), 12);
        QCOMPARE(minimal.title(), QString("Python 基础语法"));
        // With only id and title, every optional field stays empty and the numbers take their
        // defaults: difficulty and questionCount 0, visibleScope 1.
        QVERIFY(!minimal.description() && !minimal.thumbnail() && !minimal.progress());
        QCOMPARE(minimal.difficulty(), 0);
        QCOMPARE(minimal.questionCount(), 0);
        QCOMPARE(minimal.visibleScope(), 1);
        // needsInviteCode follows visibleScope: the default 1 gives false here, and 2 in the full
        // fixture gives true.
        QVERIFY(!minimal.needsInviteCode());
        QVERIFY(!minimal.joined() && !minimal.isCurrent());

        const QSet full = readSet(R"({"id":3,"title":"t","description":"d","thumbnail":"qs/3.png","difficulty":4,)"
                                  R"("questionCount":12,"visibleScope":2,"joined":true,"isCurrent":null,)"
                                  R"("progress":{"currentIndex":3,"total":12,"percent":62.5}})");
        QCOMPARE(full.description(), std::optional<QString>("d"));
        // The thumbnail is stored resolved, so it equals what resolveResourceUrl makes of
        // "qs/3.png", not the raw text.
        QCOMPARE(full.thumbnail(), resolveResourceUrl(QStringLiteral("qs/3.png")));
        QVERIFY(full.needsInviteCode());
        // 62.5 rounds up to 63, and formatted() joins currentIndex and total as "3 / 12".
        QCOMPARE(full.progress()->percentInt(), 63);
        QCOMPARE(full.progress()->formatted(), QString("3 / 12"));
        // A thumbnail of blanks only reads as no thumbnail.
        QVERIFY(!readSet(R"({"id":1,"title":"t","thumbnail":"  "})").thumbnail());
    }

    void currentKeyFallback_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("current");
        // Rows show the lookup: "current" alone is read, a null isCurrent passes on to is_current,
        // an explicit false on isCurrent ends the search even with current true, and no known key
        // gives false.
        QTest::newRow("current only") << QByteArray(R"("current":true)") << true;
        QTest::newRow("null then is_current") << QByteArray(R"("isCurrent":null,"is_current":true)") << true;
        QTest::newRow("false wins over current") << QByteArray(R"("isCurrent":false,"current":true)") << false;
        QTest::newRow("none") << QByteArray(R"("other":true)") << false;
    }
    void currentKeyFallback()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, current);
        QCOMPARE(readSet(R"({"id":1,"title":"t",)" + keys + "}").isCurrent(), current);
    }

    // A strict key of the wrong JSON type fails the whole set.
    void setRejectsWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("difficulty as text") << QByteArray(R"({"id":1,"title":"t","difficulty":"3"})");
        QTest::newRow("difficulty fraction") << QByteArray(R"({"id":1,"title":"t","difficulty":3.5})");
        QTest::newRow("id as text") << QByteArray(R"({"id":"1","title":"t"})");
        // 1e300 is beyond the integer range and throws rather than being clamped or truncated.
        QTest::newRow("id too large") << QByteArray(R"({"id":1e300,"title":"t"})");
        QTest::newRow("no id") << QByteArray(R"({"title":"t"})");
        QTest::newRow("null title") << QByteArray(R"({"id":1,"title":null})");
        // joined and current take only JSON booleans on a set, while QSetQuestion accepts words
        // and numbers for its flags.
        QTest::newRow("joined as number") << QByteArray(R"({"id":1,"title":"t","joined":1})");
        QTest::newRow("current as text") << QByteArray(R"({"id":1,"title":"t","current":"true"})");
        QTest::newRow("progress not object") << QByteArray(R"({"id":1,"title":"t","progress":[]})");
        // Keys inside progress are strict too, and one bad field fails the enclosing set.
        QTest::newRow("progress total text") << QByteArray(R"({"id":1,"title":"t","progress":{"total":"5"}})");
        QTest::newRow("percent as text") << QByteArray(R"({"id":1,"title":"t","progress":{"percent":"5"}})");
        QTest::newRow("thumbnail number") << QByteArray(R"({"id":1,"title":"t","thumbnail":5})");
        QTest::newRow("not an object") << QByteArray(R"([1])");
    }
    void setRejectsWrongTypes()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, readSet(body));
    }

    void setRoundTripAndCopy()
    {
        const QSet set = readSet(R"({"id":7,"title":"t","thumbnail":"a.png","difficulty":2,"joined":false,)"
                                 R"("progress":{"currentIndex":1,"total":4,"percent":25}})");
        const json::object written = set.toJson();
        QStringList keys;
        for (const auto &entry : written)
            keys << json::toQString(entry.key());
        // toJson writes all ten keys in a fixed order, absent ones included; the absent
        // description comes out as JSON null.
        QCOMPARE(keys,
                 QStringList({"id", "title", "description", "thumbnail", "difficulty", "questionCount", "visibleScope",
                              "joined", "isCurrent", "progress"}));
        QVERIFY(written.at("description").is_null());
        QCOMPARE(QSet::fromJson(written), set);

        // copyWith takes designated fields; those left out keep the source's values, progress
        // included as the checks below show.
        const QSet copy = set.copyWith({.joined = true, .isCurrent = true});
        QVERIFY(copy.joined() && copy.isCurrent());
        QCOMPARE(copy.copyWith({.joined = false, .isCurrent = false}), set);
        QCOMPARE(copy.progress(), set.progress());
        QCOMPARE(set.copyWith({.title = QString("new")}).title(), QString("new"));
    }

    void progressRounding_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("rounded");
        // Half values round away from zero: 62.5 gives 63, 0.5 gives 1 and -2.5 gives -3; 1e300
        // clamps to the int maximum instead of overflowing.
        QTest::newRow("62.5") << 62.5 << 63;
        QTest::newRow("62.4") << 62.4 << 62;
        QTest::newRow("0.5") << 0.5 << 1;
        QTest::newRow("-2.5") << -2.5 << -3;
        QTest::newRow("huge") << 1e300 << std::numeric_limits<int>::max();
    }
    void progressRounding()
    {
        QFETCH(double, percent);
        QFETCH(int, rounded);
        QCOMPARE(QSetProgress(0, 0, percent).percentInt(), rounded);
        // An empty progress object reads as zeros and formats as "0 / 0"; this check is the same
        // for every row.
        QCOMPARE(QSetProgress::fromJson(parsed("{}")).formatted(), QString("0 / 0"));
    }

    void questionLenientKeys_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QVariant>("order");
        QTest::addColumn<bool>("current");
        const QVariant none = QVariant::fromValue(nullptr);
        QTest::newRow("empty") << QByteArray("{}") << 0 << false << false << none << false;
        QTest::newRow("finished text 1") << QByteArray(R"({"finished":"1"})") << 0 << true << false << none << false;
        // An unreadable word on completed is passed over, then done 0 settles false before
        // finished true is reached.
        QTest::newRow("unknown word then done 0")
            << QByteArray(R"({"completed":"yes","done":0,"finished":true})") << 0 << false << false << none << false;
        // order "abc" is passed over and displayOrder " 4 " is trimmed to 4.
        QTest::newRow("order falls through")
            << QByteArray(R"({"order":"abc","displayOrder":" 4 "})") << 0 << false << false << QVariant(4) << false;
        // Text ids are trimmed (" 88 " gives 88) and a fractional order is truncated (2.9 gives
        // 2).
        QTest::newRow("id text, fraction order")
            << QByteArray(R"({"id":" 88 ","order":2.9})") << 88 << false << false << QVariant(2) << false;
        QTest::newRow("questionId after unreadable id")
            << QByteArray(R"({"id":"x","questionId":5})") << 5 << false << false << none << false;
        // isLocked " TRUE " is trimmed and read as true; current "0" settles false, so is_current
        // 1 is never used.
        QTest::newRow("locked and current words") << QByteArray(R"({"isLocked":" TRUE ","current":"0","is_current":1})")
                                                  << 0 << false << true << none << false;
        // A null isCurrent and an array current are passed over; is_current 2, a non-zero number,
        // reads as true.
        QTest::newRow("current from is_current")
            << QByteArray(R"({"isCurrent":null,"current":[],"is_current":2})") << 0 << false << false << none << true;
    }
    void questionLenientKeys()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, id);
        QFETCH(bool, completed);
        QFETCH(bool, locked);
        QFETCH(QVariant, order);
        QFETCH(bool, current);
        const QSetQuestion question = readQuestion(body);
        QCOMPARE(question.id(), id);
        QCOMPARE(question.completed(), completed);
        QCOMPARE(question.locked(), locked);
        QCOMPARE(question.orderValue(), order);
        QCOMPARE(question.isCurrent(), current);
    }

    void questionTitleIsStrict()
    {
        // Unlike the flags, title is strict: null gives an empty string but a number throws.
        QCOMPARE(readQuestion(R"({"title":"Hello"})").title(), QString("Hello"));
        QCOMPARE(readQuestion(R"({"title":null})").title(), QString());
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, readQuestion(R"({"title":5})"));
    }

    void listPage()
    {
        // The second argument is the page size asked for; it caps how many list entries are read.
        const auto page = QSetListResponse::fromJson(
            parsed(
                R"({"list":[{"id":1,"title":"a"},{"id":2,"title":"b"}],"total":41,"page":3,"pageSize":20,"hasNext":true})"),
            20);
        QCOMPARE(page.list.size(), 2);
        QCOMPARE(page.total, 41);
        QCOMPARE(page.page, 3);
        QVERIFY(page.hasNext);
        const auto defaults = QSetListResponse::fromJson(parsed(R"({"list":[]})"), 20);
        QCOMPARE(defaults.page, 1);
        QVERIFY(!defaults.hasNext);
        // More than the page asked for is cut, unread; paging goes on as the reply says.
        const auto over = QSetListResponse::fromJson(
            parsed(R"({"list":[{"id":1,"title":"a"},{"id":2,"title":"b"},"junk"],"total":9,"hasNext":true})"), 2);
        QCOMPARE(over.list.size(), 2);
        QCOMPARE(over.list.at(1).id(), 2);
        QVERIFY(over.hasNext);
    }

    void listPageRejects_data()
    {
        QTest::addColumn<QByteArray>("body");
        // list must be present, non-null and an array of objects, and each element is read
        // strictly as a QSet.
        QTest::newRow("no list") << QByteArray(R"({"total":1})");
        QTest::newRow("null list") << QByteArray(R"({"list":null})");
        QTest::newRow("element not object") << QByteArray(R"({"list":[1]})");
        QTest::newRow("bad element") << QByteArray(R"({"list":[{"id":1,"title":"a","difficulty":"3"}]})");
        QTest::newRow("pageSize as text") << QByteArray(R"({"list":[],"pageSize":"20"})");
        QTest::newRow("hasNext as number") << QByteArray(R"({"list":[],"hasNext":1})");
        QTest::newRow("not an object") << QByteArray(R"("x")");
    }
    void listPageRejects()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, QSetListResponse::fromJson(parsed(body), 20));
    }

    void detailShapes()
    {
        // The set may sit at the top level; a null questions passes on to items, which gives the
        // one question.
        const auto own =
            QSetDetailResponse::fromJson(parsed(R"({"id":5,"title":"self","questions":null,"items":[{"id":1}]})"));
        QCOMPARE(own.qset.id(), 5);
        QCOMPARE(own.questions.size(), 1);
        // Or it may sit under qset, with questions going through the question reader, so finished
        // true marks completed.
        const auto nested = QSetDetailResponse::fromJson(
            parsed(R"({"qset":{"id":6,"title":"n"},"questions":[{"id":2,"finished":true}]})"));
        QCOMPARE(nested.qset.id(), 6);
        QVERIFY(nested.questions.at(0).completed());
        QVERIFY(QSetDetailResponse::fromJson(parsed(R"({"id":1,"title":"t"})")).questions.isEmpty());

        // Present but ill-shaped keys throw: qset not an object, questions or items not an array,
        // or a question that is not an object.
        for (const char *bad : {R"({"qset":"x","id":1,"title":"t"})", R"({"id":1,"title":"t","questions":{}})",
                                R"({"id":1,"title":"t","items":"x"})", R"({"id":1,"title":"t","questions":[1]})"})
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, QSetDetailResponse::fromJson(parsed(bad)));
    }

    void itemsRewrite()
    {
        // Items name the question by questionId and mark the current one by matching itemId
        // against currentItemId; each entry is read after those keys are rewritten onto the
        // question model's own.
        const auto items = QSetItemsResponse::fromJson(parsed(
            R"({"qsetId":1,"title":"T","joined":true,"currentItemId":7,"items":[)"
            R"({"itemId":7,"questionId":88,"id":5,"title":"Hello","finished":"1","displayOrder":1,"completed":false},)"
            R"({"itemId":8,"questionId":"88","id":5,"completed":true,"locked":true,"order":9},)"
            R"({"itemId":7,"id":6,"isCurrent":false},)"
            R"("junk",)"
            R"({"itemId":9.7,"isCurrent":null}]})"));
        QCOMPARE(items.title, QString("T"));
        QVERIFY(items.joined);
        // Five entries give four questions: the text entry "junk" is skipped, not rejected.
        QCOMPARE(items.items.size(), 4);

        const QSetQuestion &first = items.items.at(0);
        QCOMPARE(first.id(), 88);
        // finished "1" is what counts; the entry's own completed false is not read.
        QVERIFY(first.completed());
        // itemId 7 equals currentItemId 7, so this question is current without any isCurrent key.
        QVERIFY(first.isCurrent());
        QCOMPARE(first.order(), std::optional<qint64>(1));

        // Text is no number for the item reading; completed, locked and
        // order come only from the rewritten keys.
        const QSetQuestion &second = items.items.at(1);
        // questionId "88" is text, so the id falls back to the entry's id 5.
        QCOMPARE(second.id(), 5);
        QVERIFY(!second.completed() && !second.locked() && !second.order() && !second.isCurrent());

        // An explicit isCurrent false beats the itemId match with currentItemId 7.
        QVERIFY(!items.items.at(2).isCurrent());
        // itemId 9.7 does not match 7, and a null isCurrent adds nothing.
        QVERIFY(!items.items.at(3).isCurrent());

        const auto bare = QSetItemsResponse::fromJson(parsed("{}"));
        QVERIFY(bare.items.isEmpty() && !bare.joined && bare.title.isEmpty());
        // isCurrent as text, a numeric title, items not an array, or joined as text all throw
        // here.
        for (const char *bad : {R"({"items":[{"isCurrent":"yes"}]})", R"({"items":[{"title":3}]})", R"({"items":{}})",
                                R"({"items":[],"joined":"true"})"})
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, QSetItemsResponse::fromJson(parsed(bad)));
    }

    void joinAndResumeReplies()
    {
        const auto onlyOk = JoinQSetResponse::fromJson(parsed(R"({"ok":true})"));
        QVERIFY(onlyOk.ok && !onlyOk.needInviteCode && !onlyOk.msg);
        const auto needs = JoinQSetResponse::fromJson(
            parsed(R"({"ok":false,"msg":"需要邀请码","data":{"needInviteCode":true,"joined":false,"qsetId":2}})"));
        QVERIFY(!needs.ok && needs.needInviteCode);
        QCOMPARE(needs.msg, std::optional<QString>("需要邀请码"));
        QVERIFY(!JoinQSetResponse::fromJson(parsed(R"({"data":null})")).ok);
        // ok must be a boolean, data an object, qsetId inside data a number, msg a string, and the
        // body an object.
        for (const char *bad :
             {R"({"ok":"true"})", R"({"data":[]})", R"({"data":{"qsetId":"2"}})", R"({"msg":1})", "[]"})
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, JoinQSetResponse::fromJson(parsed(bad)));

        const auto resume = ResumeQSetResponse::fromJson(parsed(R"({"qsetId":1,"questionId":88})"));
        QCOMPARE(resume.qsetId, 1);
        QCOMPARE(resume.questionId, std::optional<qint64>(88));
        QVERIFY(!ResumeQSetResponse::fromJson(parsed(R"({"qsetId":1,"questionId":null})")).questionId);
        // qsetId is required and must be whole: 1.5 throws here, unlike a set's id, which is
        // truncated.
        for (const char *bad : {R"({"questionId":88})", R"({"qsetId":"1"})", R"({"qsetId":1.5})"})
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, ResumeQSetResponse::fromJson(parsed(bad)));
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::QSetModelsTest)
#include "tst_qset_models.moc"
