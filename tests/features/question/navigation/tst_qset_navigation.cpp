/*
 * Tests the question-set navigator and its free helper functions against a scripted fake service
 * and a real router. The helpers at the top build question lists and script the set's detail and
 * item endpoints. They also script the previous and next lookups, with optional delays. `routerAt`
 * and `openNavigator` rebuild the page: a router holding root, set page and question, and a
 * navigator wired in the order the page uses. Completing the navigator starts the neighbour
 * lookup. Tests then wait on loading flags and compare recorded requests and the router's stack. A
 * spy on the message service's `requested` signal collects what the user would be told.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"

#include "core/router/AppRouter.h"
#include "features/qset/presentation/providers/QSetProviders.h"
#include "features/question/presentation/navigation/QsetNavigator.h"

#include <QSignalSpy>
#include <QTest>

// Registers `ScriptedReply` with the meta-type system so it can serve as a `QTest` data column and
// be read back with `QFETCH`.
Q_DECLARE_METATYPE(morvane::service::ScriptedReply)

// Inside the namespace, QSet is the question set, not Qt's container.
namespace morvane {
using namespace morvane::test;

namespace {

// Prefixes an endpoint with the environment's API path, so scripted routes and the `countOf` and
// `requestsTo` lookups name the same string.
QString path(const char *relative)
{
    return TestEnvironment::apiPath(QString::fromUtf8(relative));
}

// Shared by the scripting helpers and the request counts, so both always refer to the same lookup
// endpoints.
const char *const nextPath = "/questions/nextquestion";
const char *const previousPath = "/questions/prequestion";

// Only id, completion and order vary; the title is "Q" plus the id, and the other boolean
// arguments stay false.
QSetQuestion question(int id, bool completed, std::optional<qint64> order)
{
    return QSetQuestion(id, QStringLiteral("Q%1").arg(id), completed, false, order, false);
}

// Reduces questions to their ids in list order, so a sorted result can be compared with a plain
// expected `QList<int>`.
QList<int> idsOf(const QList<QSetQuestion> &questions)
{
    QList<int> ids;
    for (const QSetQuestion &q : questions)
        ids.append(q.id());
    return ids;
}

// Uses set id 9, the same id the navigator is given and the scripts answer with; only the title
// and optional progress vary.
QSet setTitled(const QString &title, std::optional<QSetProgress> progress = std::nullopt)
{
    return QSet(9, title, std::nullopt, std::nullopt, 1, 10, 1, true, false, progress);
}

// Ten questions 11..20 listed out of order; `order` puts 15 fifth. Ids in
// `completed` are finished.
QList<QSetQuestion> tenQuestions(const QList<int> &completed)
{
    QList<QSetQuestion> list;
    // Order is id minus 10, so question 15 has order 5 but sits fourth in the list. Header rows
    // expect position 5, which shows that the position comes from the order and not from the list
    // index.
    for (int id : {20, 13, 11, 15, 12, 17, 14, 16, 19, 18})
        list.append(question(id, completed.contains(id), id - 10));
    return list;
}

// "/qsets/detail" and "/qsets/items" of the sample set 9: ten items, 11 to
// 20, with `finished` as given; `progress` is placed inside "qset".
void scriptSampleSet(FakeService &service, const QList<int> &finished, const QByteArray &progress = {})
{
    // The progress JSON is spliced in raw before the closing brace. An empty `progress` therefore
    // leaves out the key entirely rather than sending null.
    QByteArray qset = R"({"id":9,"title":"入门题表","questionCount":10)";
    if (!progress.isEmpty())
        qset += R"(,"progress":)" + progress;
    qset += "}";
    service.on("GET", path("/qsets/detail"), ScriptedReply::ok(R"({"qset":)" + qset + R"(,"questions":[]})"));
    QByteArray items;
    // Item k carries question 10+k with display order k; k = 5 gives question 15 at order 5. The
    // comma goes before every item but the first, which keeps the array valid.
    for (int k = 1; k <= 10; ++k) {
        const int id = 10 + k;
        items += (k > 1 ? "," : "")
            + QStringLiteral(R"({"itemId":%1,"questionId":%2,"displayOrder":%1,"finished":%3})")
                  .arg(k)
                  .arg(id)
                  .arg(finished.contains(id) ? "true" : "false")
                  .toUtf8();
    }
    service.on("GET", path("/qsets/items"),
               ScriptedReply::ok(R"({"title":"入门题表","joined":true,"items":[)" + items + "]}"));
}

// The default order 5 matches question 15; `scriptLateFor15` passes 6 when the replies describe
// question 16.
ScriptedReply nextReply(int next, int order = 5)
{
    return ScriptedReply::ok(
        QStringLiteral(R"({"nextQuestionId":%1,"questionSetId":9,"currentOrder":%2,"hasNextQuestion":true})")
            .arg(next)
            .arg(order)
            .toUtf8());
}

ScriptedReply previousReply(int previous, int order = 5)
{
    return ScriptedReply::ok(
        QStringLiteral(R"({"preQuestionId":%1,"questionSetId":9,"currentOrder":%2,"hasPreQuestion":true})")
            .arg(previous)
            .arg(order)
            .toUtf8());
}

// Carries only the false flag and no id, which is the service's way of saying there is no
// neighbour.
ScriptedReply noNext()
{
    return ScriptedReply::ok(R"({"hasNextQuestion":false})");
}

ScriptedReply noPrevious()
{
    return ScriptedReply::ok(R"({"hasPreQuestion":false})");
}

// The sample set, with 14 and 16 as the neighbours of question 15.
void scriptSamplePage(FakeService &service)
{
    scriptSampleSet(service, {});
    service.on("GET", path(previousPath), previousReply(14));
    service.on("GET", path(nextPath), nextReply(16));
}

// Replies by question: 15's neighbours answer late, 16's at once.
void scriptLateFor15(FakeService &service)
{
    // Chooses by the `questionId` query. Lookups for 15 answer after 500 ms; any other question at
    // once gets 15 and 17 with order 6. A lookup started earlier can therefore finish after a
    // later one.
    service.on("GET", path(previousPath), [](const RecordedRequest &request) {
        return request.queryValue(u"questionId"_qs) == u"15"_qs ? previousReply(14).afterMs(500) : previousReply(15, 6);
    });
    service.on("GET", path(nextPath), [](const RecordedRequest &request) {
        return request.queryValue(u"questionId"_qs) == u"15"_qs ? nextReply(16).afterMs(500) : nextReply(17, 6);
    });
}

// A signed-in router showing the question under a pushed stack.
std::unique_ptr<AppRouter> routerAt(const QString &location)
{
    // Starts from the root entry, since `stackAfter("")` expects "/" below the two pushed
    // locations.
    auto router = std::make_unique<AppRouter>();
    router->setAuthPhase(AuthPhase::Authenticated);
    router->push(u"/qsets/9"_qs);
    router->push(location);
    return router;
}

// A navigator as the page builds it: properties first, then completion,
// which starts the neighbour lookup.
std::unique_ptr<QsetNavigator> openNavigator(AppRouter &router, int questionId, QVariant qsetId = 9)
{
    // `classBegin` comes before the setters and `componentComplete` comes last, as when the page
    // is built. The setters alone start no lookup, as the uncompleted navigator in
    // `onlyTheLatestLookupLands` shows. An invalid `qsetId` models a question opened without a
    // set.
    auto navigator = std::make_unique<QsetNavigator>();
    navigator->classBegin();
    navigator->setRouter(&router);
    navigator->setQuestionId(questionId);
    navigator->setQsetId(qsetId);
    navigator->componentComplete();
    return navigator;
}

// The stack after a move to `location`, or the one it started with when
// `location` is empty.
QStringList stackAfter(const QString &location)
{
    // An empty `location` means no move happened, so the expected stack is the three entries
    // `routerAt` builds for question 15. Any move replaces them with a single entry.
    if (location.isEmpty())
        return {u"/"_qs, u"/qsets/9"_qs, u"/questions/15?qsetId=9"_qs};
    return {location};
}

// Takes the first argument of each `requested` emission as its text, keeping emission order so
// duplicates would also show.
QStringList messagesOf(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &args : spy)
        texts.append(args.at(0).toString());
    return texts;
}

} // namespace

// Each `_data` slot feeds rows to the slot of the same name. The navigator tests each build a
// fresh `TestEnvironment`, so scripts and recorded requests never carry over.
class QsetNavigationTest : public QObject
{
    Q_OBJECT
private slots:
    // Expected rule: ascending order, questions with no order after all ordered ones, and ties
    // kept in input order. In "equal orders", ids 7, 6, 5, 4 have orders 2, 1, 2, 1, giving 6 and
    // 4 first, then 7 and 5.
    void ordersByOrderThenListPosition_data()
    {
        QTest::addColumn<QList<QSetQuestion>>("questions");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("by order") << QList{question(1, false, 3), question(2, false, 1), question(3, false, 2)}
                                  << QList{2, 3, 1};
        QTest::newRow("ordered before unordered") << QList{question(1, false, std::nullopt), question(2, false, 9),
                                                           question(3, false, std::nullopt), question(4, false, 1)}
                                                  << QList{4, 2, 1, 3};
        QTest::newRow("none ordered keeps the list")
            << QList{question(5, false, std::nullopt), question(3, false, std::nullopt),
                     question(4, false, std::nullopt)}
            << QList{5, 3, 4};
        QTest::newRow("equal orders keep the list")
            << QList{question(7, false, 2), question(6, false, 1), question(5, false, 2), question(4, false, 1)}
            << QList{6, 4, 7, 5};
    }
    void ordersByOrderThenListPosition()
    {
        QFETCH(QList<QSetQuestion>, questions);
        QTEST(idsOf(orderQsetQuestions(questions)), "ids");
    }

    // `completed`, `position`, `total` and `fraction` are the fields of the resolved header data;
    // `tooltip` is what `buildQsetProgressTooltip` makes from them.
    void headerDataAndTooltip_data()
    {
        QTest::addColumn<QSet>("qset");
        QTest::addColumn<QList<QSetQuestion>>("questions");
        QTest::addColumn<int>("questionId");
        QTest::addColumn<int>("currentOrder"); // 0: unknown
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("tooltip");

        const QSet plain = setTitled(u" 入门题表 "_qs);
        // Three finished flags give completed 3, and 15's order gives position 5. Fraction 0.5 is
        // position 5 of 10, not the 3 done.
        QTest::newRow("3 of 10 done, fifth in display order") << plain << tenQuestions({11, 12, 13}) << 15 << 0 << 3
                                                              << 5 << 10 << 0.5 << u"已完成3/10，当前题目是第5题"_qs;
        // With nothing finished, completed becomes 3, one less than 14's position 4; the fraction
        // is 4 of 10.
        QTest::newRow("none done: position minus one")
            << plain << tenQuestions({}) << 14 << 0 << 3 << 4 << 10 << 0.4 << u"已完成3/10，当前题目是第4题"_qs;
        // A progress entry overrides the flags: only 11 is finished, yet completed is 3 and the
        // fraction 0.3 rather than position 5 of 10.
        QTest::newRow("progress counts") << setTitled(u"入门题表"_qs, QSetProgress(3, 10, 30)) << tenQuestions({11})
                                         << 15 << 0 << 3 << 5 << 10 << 0.3 << u"已完成3/10，当前题目是第5题"_qs;
        // The header keeps the raw 12, but the tooltip shows 10/10 and the fraction stops at 1.0.
        QTest::newRow("progress past its total is clamped")
            << setTitled(u"入门题表"_qs, QSetProgress(12, 10, 130)) << tenQuestions({}) << 15 << 0 << 12 << 5 << 10
            << 1.0 << u"已完成10/10，当前题目是第5题"_qs;
        // A progress total of 0 is ignored: completed 2 comes from the flags and the fraction from
        // position 5 of 10.
        QTest::newRow("progress with total 0 counts the questions")
            << setTitled(u"入门题表"_qs, QSetProgress(4, 0, 50)) << tenQuestions({11, 12}) << 15 << 0 << 2 << 5 << 10
            << 0.5 << u"已完成2/10，当前题目是第5题"_qs;
        // Id 99 is not in the list and no order is known, so position is 0 and the tooltip prints
        // "-". The fraction falls back to 3 done of 10.
        QTest::newRow("not listed, no order") << plain << tenQuestions({11, 12, 13}) << 99 << 0 << 3 << 0 << 10 << 0.3
                                              << u"已完成3/10，当前题目是第-题"_qs;
        // The lookup's order 7 stands in for the missing list position, and completed becomes 6,
        // one below it, as in the "none done" row.
        QTest::newRow("not listed, the lookup's order")
            << plain << tenQuestions({}) << 99 << 7 << 6 << 7 << 10 << 0.7 << u"已完成6/10，当前题目是第7题"_qs;
        // With no questions the total is 0 and the tooltip prints "--" for it.
        QTest::newRow("no questions") << plain << QList<QSetQuestion>{} << 15 << 0 << 0 << 0 << 0 << 0.0
                                      << u"已完成0/--，当前题目是第-题"_qs;
    }
    void headerDataAndTooltip()
    {
        QFETCH(QSet, qset);
        QFETCH(QList<QSetQuestion>, questions);
        QFETCH(int, questionId);
        QFETCH(int, currentOrder);
        // Builds the loaded state directly, so the resolver is checked without any service or
        // navigator.
        const QSetDetailState state = QSetDetailLoaded{qset, questions};
        const std::optional<QsetHeaderData> data =
            resolveQsetHeaderData(9, state, questionId, currentOrder ? std::optional<int>(currentOrder) : std::nullopt);
        QVERIFY(data);
        // The "plain" rows use a title padded with spaces, so this also checks that the title is
        // trimmed.
        QCOMPARE(data->title, u"入门题表"_qs);
        QCOMPARE(data->qsetId, 9);
        QTEST(data->completed, "completed");
        QTEST(data->position, "position");
        QTEST(data->total, "total");
        QFETCH(double, fraction);
        // Compared with a tolerance because the fraction comes from a division; the message prints
        // the actual value on failure.
        QVERIFY2(qAbs(data->fraction - fraction) < 1e-9, qPrintable(QString::number(data->fraction)));
        QTEST(buildQsetProgressTooltip(*data), "tooltip");
    }

    void noHeaderData()
    {
        // Any one of these gives no header: no set id, a set still loading, a failed load, or a
        // title of only spaces.
        const QSetDetailState loaded = QSetDetailLoaded{setTitled(u"入门题表"_qs), tenQuestions({})};
        QVERIFY(!resolveQsetHeaderData(std::nullopt, loaded, 15, std::nullopt));
        QVERIFY(!resolveQsetHeaderData(9, QSetDetailState{QSetDetailLoading{}}, 15, std::nullopt));
        QVERIFY(!resolveQsetHeaderData(9, QSetDetailState{QSetDetailError{u"x"_qs}}, 15, std::nullopt));
        const QSetDetailState blank = QSetDetailLoaded{setTitled(u"   "_qs), tenQuestions({})};
        QVERIFY(!resolveQsetHeaderData(9, blank, 15, std::nullopt));
    }

    void titleLine()
    {
        QsetHeaderData data;
        data.title = u"入门题表"_qs;
        // Set and question titles are joined with a middle dot; an empty question title leaves the
        // set title alone.
        QCOMPARE(buildQsetAppBarTitle(data, u"两数之和"_qs), u"入门题表 · 两数之和"_qs);
        QCOMPARE(buildQsetAppBarTitle(data, QString()), u"入门题表"_qs);
    }

    // The sample sets as the service sends them, through the set's holder.
    void headerFromTheService_data()
    {
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("counted from the items") << QByteArray() << 0.5 << u"已完成3/10，当前题目是第5题"_qs;
        QTest::newRow("the set's progress")
            << QByteArray(R"({"currentIndex":3,"total":10,"percent":30})") << 0.3 << u"已完成3/10，当前题目是第5题"_qs;
    }
    // The same two outcomes as the resolver rows, reached through the service's JSON: without
    // progress, the three finished items give 0.5; with progress, 0.3.
    void headerFromTheService()
    {
        QFETCH(QByteArray, progress);
        TestEnvironment env;
        scriptSampleSet(env.service(), {11, 12, 13}, progress);
        env.service().on("GET", path(nextPath), nextReply(16));
        env.service().on("GET", path(previousPath), previousReply(14));
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);

        QTRY_VERIFY(navigator->hasHeader());
        QCOMPARE(navigator->header()->title, u"入门题表"_qs);
        QFETCH(double, fraction);
        QVERIFY(qAbs(navigator->header()->fraction - fraction) < 1e-9);
        QTEST(navigator->progressTooltip(), "tooltip");
        // The question title's spaces are trimmed, and each part is wrapped in the Unicode
        // first-strong-isolate and pop-directional-isolate marks.
        QCOMPARE(navigator->appBarTitle(u" 两数之和 "_qs), u"\u2068入门题表\u2069 · \u2068两数之和\u2069"_qs);
    }

    // With an invalid set id every entry point does nothing. No header, no loading, no message, no
    // request, and the route stays, even for the direct jump by id.
    void withoutSetNothingShowsOrActs()
    {
        TestEnvironment env;
        auto router = routerAt(u"/questions/15"_qs);
        auto navigator = openNavigator(*router, 15, QVariant());
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);

        await(navigator->jumpToAdjacentQuestionAsync(true));
        await(navigator->goToNextQuestionAsync());
        await(navigator->jumpToQsetResumeQuestionAsync(9));
        navigator->jumpToQuestionById(16);

        QVERIFY(!navigator->hasHeader());
        QVERIFY(!navigator->isLoadingAdjacent());
        QVERIFY(messages.isEmpty());
        QVERIFY(env.service().requests().isEmpty());
        QCOMPARE(router->currentLocation(), u"/questions/15"_qs);
    }

    // The previous lookup is held for 400 ms while the next one answers at once.
    void neighboursAreLookedUpSideBySide()
    {
        TestEnvironment env;
        scriptSampleSet(env.service(), {});
        env.service().on("GET", path(previousPath), previousReply(14).afterMs(400));
        env.service().on("GET", path(nextPath), nextReply(16, 6));
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);

        // True straight after completion, so the lookup starts inside `componentComplete` itself.
        QVERIFY(navigator->isLoadingAdjacent());
        // The next lookup is asked before the slow previous one has answered.
        QTRY_COMPARE(env.service().countOf(path(nextPath)), 1);
        QCOMPARE(env.service().countOf(path(previousPath)), 1);
        QVERIFY(navigator->isLoadingAdjacent());

        QTRY_VERIFY(!navigator->isLoadingAdjacent());
        QCOMPARE(navigator->previousQuestionId(), 14);
        QCOMPARE(navigator->nextQuestionId(), 16);
        QCOMPARE(navigator->currentOrder(), 5); // the previous reply's, before the next one's
        const RecordedRequest asked = env.service().requestsTo(path(nextPath)).first();
        QCOMPARE(asked.queryValue(u"questionId"_qs), u"15"_qs);
        QCOMPARE(asked.queryValue(u"questionSetId"_qs), u"9"_qs);
    }

    // One failed side with a 500 still clears both neighbours and the order, even though the
    // previous lookup succeeded.
    void aFailedLookupClearsTheNeighboursQuietly()
    {
        TestEnvironment env;
        scriptSampleSet(env.service(), {});
        env.service().on("GET", path(previousPath), previousReply(14));
        env.service().on("GET", path(nextPath), ScriptedReply::json("{}", 500));
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);

        QTRY_VERIFY(!navigator->isLoadingAdjacent());
        QVERIFY(!navigator->previousQuestionId());
        QVERIFY(!navigator->nextQuestionId());
        QVERIFY(!navigator->currentOrder());
        // The spy is attached before the lookup ends, so an empty list shows the failure raised no
        // message.
        QVERIFY(messages.isEmpty());
    }

    // Two lookups in flight after a quick change of the question: the older
    // one ends last and changes nothing, its loading flag included.
    void onlyTheLatestLookupLands()
    {
        TestEnvironment env;
        scriptLateFor15(env.service());
        AppRouter router;
        QsetNavigator navigator; // not completed: only the lookups below run
        navigator.setRouter(&router);
        navigator.setQsetId(9);
        navigator.setQuestionId(15);

        QCoro::Task<void> older = navigator.loadAdjacentQuestionIdsAsync();
        navigator.setQuestionId(16);
        QCoro::Task<void> latest = navigator.loadAdjacentQuestionIdsAsync();
        await(std::move(latest));
        QCOMPARE(navigator.nextQuestionId(), 17);
        QVERIFY(!navigator.isLoadingAdjacent());

        // Attached only after the latest lookup has landed, so any signal from the older one would
        // be caught here.
        QSignalSpy changes(&navigator, &QsetNavigator::adjacentChanged);
        QSignalSpy busy(&navigator, &QsetNavigator::busyChanged);
        await(std::move(older));
        QVERIFY(changes.isEmpty());
        QVERIFY(busy.isEmpty());
        QCOMPARE(navigator.previousQuestionId(), 15);
        QCOMPARE(navigator.nextQuestionId(), 17);
        QCOMPARE(navigator.currentOrder(), 6);
    }

    // Changing the question during the first lookup starts a new one. Clearing the set then resets
    // neighbours and header at once, without waiting.
    void anotherQuestionOrSetLooksUpAgain()
    {
        TestEnvironment env;
        scriptSampleSet(env.service(), {});
        scriptLateFor15(env.service());
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);
        QVERIFY(navigator->isLoadingAdjacent());

        navigator->setQuestionId(16);
        QTRY_VERIFY(!navigator->isLoadingAdjacent());
        QCOMPARE(navigator->nextQuestionId(), 17);

        env.service().clearRequests();
        navigator->setQsetId(QVariant());
        QVERIFY(!navigator->nextQuestionId() && !navigator->previousQuestionId() && !navigator->currentOrder());
        QVERIFY(!navigator->hasHeader());
        // 700 outlasts the 500 ms delay of 15's replies, so those replies have surely arrived by
        // the checks below.
        QTest::qWait(scaledMs(700)); // nothing more: 15's late replies arrive and change nothing
        QVERIFY(!navigator->nextQuestionId());
        // The set's own details may still be arriving; no neighbour is asked.
        QCOMPARE(env.service().countOf(path(nextPath)), 0);
        QCOMPARE(env.service().countOf(path(previousPath)), 0);
    }

    // Every move replaces the whole stack with the new question.
    void knownNeighboursMoveAtOnce_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("location");
        QTest::newRow("next") << true << u"/questions/16?qsetId=9"_qs;
        QTest::newRow("previous") << false << u"/questions/14?qsetId=9"_qs;
    }
    // Neighbours found at page open are used directly: the move sends no request at all.
    void knownNeighboursMoveAtOnce()
    {
        QFETCH(bool, next);
        TestEnvironment env;
        scriptSamplePage(env.service());
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);
        QTRY_VERIFY(!navigator->isLoadingAdjacent());
        env.service().clearRequests();

        await(navigator->jumpToAdjacentQuestionAsync(next));
        QFETCH(QString, location);
        QCOMPARE(router->stack(), QStringList{location});
        QCOMPARE(env.service().requests().size(), 0);
    }

    // Both lookups take 300 ms, so the jump is tried while loading.
    void noMoveWhileTheLookupRuns()
    {
        TestEnvironment env;
        scriptSampleSet(env.service(), {});
        env.service().on("GET", path(previousPath), previousReply(14).afterMs(300));
        env.service().on("GET", path(nextPath), nextReply(16).afterMs(300));
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);

        await(navigator->jumpToAdjacentQuestionAsync(true));
        // The jump returned without moving, because the neighbours were not known yet.
        QCOMPARE(router->currentLocation(), u"/questions/15?qsetId=9"_qs);
        QTRY_VERIFY(!navigator->isLoadingAdjacent());
        // Only the lookup itself asked; the key press asked nothing.
        QCOMPARE(env.service().countOf(path(nextPath)), 1);
    }

    // The lookup at page open failed; the keys ask the service again.
    void unknownNeighbourAsksTheService_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("location"); // empty: stays
        QTest::addColumn<QString>("message");
        QTest::newRow("next now answers") << true << nextReply(16) << u"/questions/16?qsetId=9"_qs << QString();
        QTest::newRow("next in another set") << true << ScriptedReply::ok(R"({"nextQuestionId":301,"questionSetId":3})")
                                             << u"/questions/301?qsetId=3"_qs << QString();
        QTest::newRow("next without a set keeps the page's")
            << true << ScriptedReply::ok(R"({"nextQuestionId":16})") << u"/questions/16?qsetId=9"_qs << QString();
        QTest::newRow("last") << true << noNext() << QString() << u"已经是最后一题"_qs;
        QTest::newRow("first") << false << noPrevious() << QString() << u"已经是第一题"_qs;
        QTest::newRow("naming the same question is no neighbour")
            << false << previousReply(15) << QString() << u"已经是第一题"_qs;
        QTest::newRow("next fails with the message, not its printed form")
            << true << ScriptedReply::failure(5001, u"服务繁忙"_qs) << QString() << u"进入下一题失败: 服务繁忙"_qs;
        QTest::newRow("previous fails") << false << ScriptedReply::failure(5001, u"服务繁忙"_qs) << QString()
                                        << u"进入上一题失败: 服务繁忙"_qs;
    }
    // The page-open lookups fail with 500, so both neighbours are unknown. The route is then
    // re-scripted with the row's reply, and the jump's own request gets that reply.
    void unknownNeighbourAsksTheService()
    {
        QFETCH(bool, next);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, location);
        QFETCH(QString, message);
        TestEnvironment env;
        scriptSampleSet(env.service(), {});
        env.service().on("GET", path(previousPath), ScriptedReply::json("{}", 500));
        env.service().on("GET", path(nextPath), ScriptedReply::json("{}", 500));
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);
        QTRY_VERIFY(!navigator->isLoadingAdjacent());
        QVERIFY(!navigator->nextQuestionId() && !navigator->previousQuestionId());

        // Scripting the same route again replaces the failing reply for this lookup.
        env.service().on("GET", path(next ? nextPath : previousPath), reply);
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        await(navigator->jumpToAdjacentQuestionAsync(next));

        // Rows show the reply's `questionSetId` wins when given and the page's set 9 is used
        // otherwise. A reply naming 15 itself counts as no neighbour, and a failure shows a prefix
        // plus the service's message.
        QCOMPARE(router->stack(), stackAfter(location));
        QCOMPARE(messagesOf(messages), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void nextAfterACorrectAnswerAsksAgain_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("location"); // empty: stays
        QTest::addColumn<QString>("message");
        // The stored neighbour is 16; a correct answer made 18 the next one.
        QTest::newRow("what the service says now") << nextReply(18) << u"/questions/18?qsetId=9"_qs << QString();
        QTest::newRow("none") << noNext() << QString() << u"暂时没有可进入的下一题"_qs;
        QTest::newRow("the same question") << nextReply(15) << QString() << u"暂时没有可进入的下一题"_qs;
        QTest::newRow("fails") << ScriptedReply::failure(5001, u"服务繁忙"_qs) << QString()
                               << u"进入下一题失败: 服务繁忙"_qs;
    }
    // The stored next neighbour is 16, yet `goToNextQuestionAsync` asks the service again and
    // follows only the new reply.
    void nextAfterACorrectAnswerAsksAgain()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, location);
        QFETCH(QString, message);
        TestEnvironment env;
        scriptSamplePage(env.service());
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);
        QTRY_VERIFY(!navigator->isLoadingAdjacent());
        QCOMPARE(navigator->nextQuestionId(), 16);

        env.service().on("GET", path(nextPath), reply);
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        await(navigator->goToNextQuestionAsync());

        QCOMPARE(router->stack(), stackAfter(location));
        QCOMPARE(messagesOf(messages), message.isEmpty() ? QStringList() : QStringList{message});
        // Checked on every row, including failures, so the in-progress flag is always reset.
        QVERIFY(!navigator->isGoingToNextQuestion());
    }

    void resume_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("location"); // empty: stays
        QTest::addColumn<QString>("message");
        QTest::newRow("another question")
            << ScriptedReply::ok(R"({"questionId":12,"qsetId":9})") << u"/questions/12?qsetId=9"_qs << QString();
        QTest::newRow("the reply's set") << ScriptedReply::ok(R"({"questionId":15,"qsetId":4})")
                                         << u"/questions/15?qsetId=4"_qs << QString();
        QTest::newRow("this very question only stops the spinner")
            << ScriptedReply::ok(R"({"questionId":15,"qsetId":9})") << QString() << QString();
        QTest::newRow("no question") << ScriptedReply::ok(R"({"qsetId":9})") << QString()
                                     << u"当前题表暂无可继续学习的题目"_qs;
        QTest::newRow("refused") << ScriptedReply::failure(4005, u"请先加入题表"_qs) << QString()
                                 << u"进入题表继续学习失败: 请先加入题表"_qs;
    }
    // The reply is held 100 ms, so the second call comes while the first still runs.
    void resume()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, location);
        QFETCH(QString, message);
        TestEnvironment env;
        scriptSamplePage(env.service());
        env.service().on("POST", path("/qsets/resume"), reply.afterMs(100));
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);

        QCoro::Task<void> resuming = navigator->jumpToQsetResumeQuestionAsync(9);
        QVERIFY(navigator->isResumingQset());
        // A second tap while it runs does nothing.
        await(navigator->jumpToQsetResumeQuestionAsync(9));
        await(std::move(resuming));

        // Only one POST went out, with the set passed as the `id` query, so the second tap was
        // dropped, not queued.
        QCOMPARE(env.service().countOf(path("/qsets/resume")), 1);
        QCOMPARE(env.service().requestsTo(path("/qsets/resume")).first().queryValue(u"id"_qs), u"9"_qs);
        QVERIFY(!navigator->isResumingQset());
        // A reply naming the current question in the current set neither moves nor shows a
        // message; it only ends the resuming state.
        QCOMPARE(router->stack(), stackAfter(location));
        QCOMPARE(messagesOf(messages), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // No neighbour lookup is scripted, since only direct jumps by id are checked.
    void moveById()
    {
        TestEnvironment env;
        scriptSampleSet(env.service(), {});
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);

        // Jumping to the question already shown leaves the three-entry stack untouched.
        navigator->jumpToQuestionById(15);
        QCOMPARE(router->stack().size(), 3);
        // An explicit set id goes into the new location, and the stack is replaced by it alone.
        navigator->jumpToQuestionById(17, QVariant(4));
        QCOMPARE(router->stack(), QStringList{u"/questions/17?qsetId=4"_qs});
    }

    // A page that closed while its request ran neither moves nor speaks.
    void aClosedPageDoesNothing()
    {
        TestEnvironment env;
        scriptSamplePage(env.service());
        auto router = routerAt(u"/questions/15?qsetId=9"_qs);
        auto navigator = openNavigator(*router, 15);
        QTRY_VERIFY(!navigator->isLoadingAdjacent());

        // Both replies are held 200 ms, so the navigator is destroyed while both requests are
        // still open.
        env.service().on("GET", path(nextPath), nextReply(18).afterMs(200));
        env.service().on("POST", path("/qsets/resume"),
                         ScriptedReply::ok(R"({"questionId":12,"qsetId":9})").afterMs(200));
        QCoro::Task<void> next = navigator->goToNextQuestionAsync();
        QCoro::Task<void> resuming = navigator->jumpToQsetResumeQuestionAsync(9);
        // The tasks are awaited after the navigator is gone; the router must still show question
        // 15.
        navigator.reset();
        await(std::move(next));
        await(std::move(resuming));
        QCOMPARE(router->currentLocation(), u"/questions/15?qsetId=9"_qs);
    }
};

} // namespace morvane

// Runs the tests under a core application with no GUI. The moc include is needed because the
// `Q_OBJECT` class is declared in this source file.
QTEST_GUILESS_MAIN(morvane::QsetNavigationTest)
#include "tst_qset_navigation.moc"
