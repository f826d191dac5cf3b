/*
 * Tests the question-set state layer: a shared filter, the list notifier with its paging, and
 * per-id detail notifiers, all reached through providers and reset through RootScope invalidation.
 * Each test scripts the fake service, reads a provider, and waits with QTRY_* for the notifier's
 * kind to settle, because loads run asynchronously. Replies can be delayed with afterMs, and those
 * delays check that a reply to a superseded request never reaches the state. Fixed waits pass
 * through scaledMs and only confirm that nothing more happens.
 */
#include "support/TestEnvironment.h"

#include "core/state/RootScope.h"
#include "features/qset/presentation/providers/QSetProviders.h"

#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(morvane::service::ScriptedReply)

// Inside the namespace, QSet is the question set, not Qt's container.
namespace morvane {
using namespace morvane::test;

namespace {

const QString listPath = QStringLiteral("/api/v1/qsets");

// A list page of sets with the given ids.
QByteArray page(QList<int> ids, int pageNumber, bool hasNext, int currentId = 0)
{
    // Builds the list by hand with a comma before each entry but the first; total is always 99 and
    // each title is "set <id>".
    QByteArray list;
    for (int id : ids) {
        if (!list.isEmpty())
            list += ',';
        // Only the set whose id equals currentId is marked current; the default 0 marks none of
        // the ids used here.
        list += "{\"id\":" + QByteArray::number(id) + ",\"title\":\"set " + QByteArray::number(id)
            + "\",\"isCurrent\":" + (id == currentId ? "true" : "false") + "}";
    }
    return "{\"list\":[" + list + "],\"total\":99,\"page\":" + QByteArray::number(pageNumber)
        + ",\"hasNext\":" + (hasNext ? "true" : "false") + "}";
}

// Reads rows back through the notifier's model, in row order, so the tests check what the model
// exposes.
QList<QSet> setsOf(QSetListNotifier &notifier)
{
    QList<QSet> sets;
    for (int row = 0; row < notifier.model()->rowCount(); ++row)
        sets << notifier.model()->at(row);
    return sets;
}

QList<int> idsOf(QSetListNotifier &notifier)
{
    QList<int> ids;
    for (const QSet &qset : setsOf(notifier))
        ids << int(qset.id());
    return ids;
}

// The detail's own set says joined false and the items reply carries the joined flag plus one
// question (questionId 88), so the joined argument alone decides what the loaded detail shows.
void scriptDetail(FakeService &service, int id, bool joined)
{
    const QByteArray set = "{\"id\":" + QByteArray::number(id) + ",\"title\":\"详情\",\"joined\":false}";
    service.on("GET", "/api/v1/qsets/detail", ScriptedReply::ok("{\"qset\":" + set + ",\"questions\":[]}"));
    service.on("GET", "/api/v1/qsets/items",
               ScriptedReply::ok(QByteArray("{\"joined\":") + (joined ? "true" : "false")
                                 + ",\"items\":[{\"itemId\":1,\"questionId\":88}]}"));
}

} // namespace

class QSetStateTest : public QObject
{
    Q_OBJECT
private slots:
    void listLoadsPageOneOfTheFilter()
    {
        TestEnvironment env;
        env.service().on("GET", listPath, ScriptedReply::ok(page({1, 2}, 1, false)));
        // The filter is set before the list provider is first read, so the very first load uses
        // it.
        qsetFilterProvider().setFilter(QSetFilter{.query = QString("C++"), .difficulty = 2, .joinedOnly = true});
        QSetListNotifier &list = qsetListProvider();
        // The first read starts a load at once and reports Loading before any reply.
        QCOMPARE(list.kind(), QSetListNotifier::Loading);
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        QCOMPARE(idsOf(list), QList<int>({1, 2}));
        QCOMPARE(list.total(), 99);
        const auto request = env.service().requestsTo(listPath).at(0);
        QCOMPARE(request.queryValue("q"), QString("C++"));
        QCOMPARE(request.queryValue("difficulty"), QString("2"));
        QCOMPARE(request.queryValue("joinedOnly"), QString("true"));
        QCOMPARE(request.queryValue("page"), QString("1"));
    }

    // Every assignment reloads, even an equal filter; a reply meant for an
    // earlier filter never lands.
    void everyFilterReloadsAndLateRepliesDrop()
    {
        TestEnvironment env;
        // Replies go out in call order but arrive in reverse: the first waits 300 ms, the second
        // 150, the third none.
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::ok(page({1}, 1, false)).afterMs(300),
                                  ScriptedReply::ok(page({2}, 1, false)).afterMs(150),
                                  ScriptedReply::ok(page({3}, 1, false))});
        QSetListNotifier &list = qsetListProvider();
        QSignalSpy changes(&list, &Holder::stateChanged);
        // With the read above, these two equal assignments make three loads in all.
        qsetFilterProvider().setFilter(QSetFilter{});
        qsetFilterProvider().setFilter(QSetFilter{});
        // The provider hands back the same notifier, which reloads in place.
        QCOMPARE(&qsetListProvider(), &list);
        QTRY_COMPARE(env.service().countOf(listPath), 3);
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        QTest::qWait(scaledMs(400)); // nothing more: the late second reply lands nowhere
        // Only the last request's reply, ids {3}, stays; the delayed ones for {1} and {2} are
        // dropped.
        QCOMPARE(idsOf(list), QList<int>({3}));
        for (const auto &request : env.service().requestsTo(listPath))
            QCOMPARE(request.queryValue("page"), QString("1"));
        QVERIFY(changes.count() >= 1);
    }

    void loadMorePagesUntilTheLast()
    {
        TestEnvironment env;
        // The replies' page numbers jump from 1 to 3 to 4, and the last has hasNext false.
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::ok(page({1, 2}, 1, true)),
                                  ScriptedReply::ok(page({3}, 3, true)).afterMs(100),
                                  ScriptedReply::ok(page({2, 4}, 4, false))});
        QSetListNotifier &list = qsetListProvider();
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        // Loading more has its own signal and only adds rows to the model.
        QSignalSpy kinds(&list, &QSetListNotifier::kindChanged);
        QSignalSpy loadingMore(&list, &QSetListNotifier::isLoadingMoreChanged);
        QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(list.model(), &QAbstractItemModel::rowsInserted);

        // loadMore sets isLoadingMore at once; the second call while it is set sends nothing, as
        // the request count of 2 shows.
        list.loadMore();
        QVERIFY(list.isLoadingMore());
        list.loadMore(); // ignored while one is loading
        QTRY_VERIFY(!list.isLoadingMore());
        QCOMPARE(env.service().countOf(listPath), 2);
        QCOMPARE(idsOf(list), QList<int>({1, 2, 3}));
        // page() is the number the reply sent, 3, not the previous page plus one.
        QCOMPARE(list.page(), 3);
        // isLoadingMoreChanged fires twice, on and off; kind never changes, and the model gets one
        // rowsInserted and no reset.
        QCOMPARE(loadingMore.count(), 2);
        QCOMPARE(kinds.count(), 0);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserts.count(), 1);
        QCOMPARE(list.model()->rowCount(), 3);

        // The reply's page counts: the next request asks for page 4.
        await(list.fetchNextPage());
        QCOMPARE(env.service().requestsTo(listPath).at(2).queryValue("page"), QString("4"));
        QCOMPARE(idsOf(list), QList<int>({1, 2, 3, 2, 4})); // appended as sent
        // hasNext false in the third reply ends paging.
        QVERIFY(!list.hasMore());

        // With no more pages, fetchNextPage sends no request, so the count stays 3.
        await(list.fetchNextPage());
        QCOMPARE(env.service().countOf(listPath), 3);
    }

    void failedLoadMoreIsSilent()
    {
        TestEnvironment env;
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::ok(page({1}, 1, true)), ScriptedReply::failure(500, "坏了", 500)});
        QSetListNotifier &list = qsetListProvider();
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        // A failed next page leaves the list Loaded with its rows, sets no message, and keeps
        // hasMore true.
        await(list.fetchNextPage());
        QCOMPARE(list.kind(), QSetListNotifier::Loaded);
        QVERIFY(!list.isLoadingMore() && list.hasMore());
        QCOMPARE(idsOf(list), QList<int>({1}));
        QVERIFY(list.message().isEmpty());
    }

    void refreshDropsAPendingLoadMore()
    {
        TestEnvironment env;
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::ok(page({1}, 1, true)),
                                  ScriptedReply::ok(page({2}, 2, true)).afterMs(250),
                                  ScriptedReply::ok(page({5}, 1, true))});
        QSetListNotifier &list = qsetListProvider();
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        // loadMore's request gets the reply delayed 250 ms, then loadQSets starts over from page 1
        // at once.
        list.loadMore();
        list.loadQSets();
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        QTest::qWait(scaledMs(350)); // nothing more: the late second page lands nowhere
        // Only the refreshed first page remains: the late second-page reply neither appends nor
        // leaves isLoadingMore set.
        QCOMPARE(idsOf(list), QList<int>({5}));
        QCOMPARE(list.model()->rowCount(), 1);
        QVERIFY(!list.isLoadingMore());
    }

    void errorsAndRetry()
    {
        TestEnvironment env;
        // A service failure, then a body whose list is not an array, then a good page.
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::failure(1001, "题表加载失败"), ScriptedReply::ok(R"({"list":"x"})"),
                                  ScriptedReply::ok(page({1}, 1, false))});
        QSetListNotifier &list = qsetListProvider();
        QTRY_COMPARE(list.kind(), QSetListNotifier::Error);
        // A service failure shows the service's own message.
        QCOMPARE(list.message(), QString("题表加载失败"));
        await(list.fetchFirstPage());
        QCOMPARE(list.kind(), QSetListNotifier::Error);
        // A shape error shows a fixed message instead of the exception text.
        QCOMPARE(list.message(), QString("服务返回的数据有误，请稍后重试"));
        // fetchFirstPage retries from the Error state and reaches the good page.
        await(list.fetchFirstPage());
        QCOMPARE(idsOf(list), QList<int>({1}));
    }

    void markCurrentLearningInTheList()
    {
        TestEnvironment env;
        // Set 3 starts as current, and the 50 ms delay lets the first mark land while the list is
        // loading.
        env.service().on("GET", listPath, ScriptedReply::ok(page({3, 7, 9}, 1, false, 3)).afterMs(50));
        QSetListNotifier &list = qsetListProvider();
        // statePtr compares by identity: an equal pointer means the state object was not replaced.
        const auto loading = list.statePtr();
        list.markCurrentLearning(7); // still loading: nothing
        QCOMPARE(list.statePtr(), loading);
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        // Once loaded, marking 7 takes the flag off 3 and puts it on 7 alone, keeping the row
        // order.
        list.markCurrentLearning(7);
        QList<int> current;
        for (const QSet &qset : setsOf(list)) {
            if (qset.isCurrent())
                current << qset.id();
        }
        QCOMPARE(current, QList<int>({7}));
        QCOMPARE(idsOf(list), QList<int>({3, 7, 9}));
    }

    // Sign-out invalidates by name; the next reader starts page 1 with the
    // filter still held.
    void invalidationStartsOverOnTheNextRead()
    {
        TestEnvironment env;
        env.service().on("GET", listPath, ScriptedReply::ok(page({1}, 1, false)));
        qsetFilterProvider().setFilter(QSetFilter{.query = QString("py")});
        QSetListNotifier &list = qsetListProvider();
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        // Cleared so the counts below see only requests made after invalidation.
        env.service().clearRequests();

        // invalidate puts the notifier back to Initial at once without fetching anything.
        RootScope::instance().invalidate(qsetHolders::list);
        RootScope::instance().invalidate(qsetHolders::detail); // none created: a no-op
        QCOMPARE(list.kind(), QSetListNotifier::Initial);
        QTest::qWait(scaledMs(50)); // nothing more: no load until read
        QCOMPARE(env.service().countOf(listPath), 0);
        // Reading the provider again returns the same notifier and starts the load, with the held
        // filter "py".
        QCOMPARE(&qsetListProvider(), &list);
        QTRY_COMPARE(list.kind(), QSetListNotifier::Loaded);
        QCOMPARE(env.service().requestsTo(listPath).at(0).queryValue("q"), QString("py"));
    }

    void detailLoadsOncePerId()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 5, true);
        // Detail notifiers are keyed by id: the same id gives the same notifier, another id a
        // different one.
        QSetDetailNotifier &detail = qsetDetailProvider(5);
        QCOMPARE(&qsetDetailProvider(5), &detail);
        QVERIFY(&qsetDetailProvider(6) != &detail);
        QTRY_COMPARE(detail.kind(), QSetDetailNotifier::Loaded);
        // joined true comes from the items reply, since scriptDetail's own set says false.
        QVERIFY(detail.qset().joined());
        QCOMPARE(std::get<QSetDetailLoaded>(detail.state()).questions.size(), 1);

        // Invalidation resets the held notifier to Initial, and the next provider read reloads the
        // same object.
        RootScope::instance().invalidate(qsetHolders::detail);
        QCOMPARE(detail.kind(), QSetDetailNotifier::Initial);
        qsetDetailProvider(5);
        QTRY_COMPARE(detail.kind(), QSetDetailNotifier::Loaded);
    }

    void detailItemsPayloadMessage()
    {
        TestEnvironment env;
        // A top-level detail without questions plus an items reply without items makes the items
        // payload error, which the notifier shows as a fixed message naming the items path.
        env.service().on("GET", "/api/v1/qsets/detail", ScriptedReply::ok(R"({"id":5,"title":"t"})"));
        env.service().on("GET", "/api/v1/qsets/items", ScriptedReply::ok(R"({"list":[]})"));
        QSetDetailNotifier &detail = qsetDetailProvider(5);
        QTRY_COMPARE(detail.kind(), QSetDetailNotifier::Error);
        QCOMPARE(detail.message(),
                 QString("题表题目接口返回结构异常，请确认后端 /api/v1/qsets/items 已正确映射到 items()。"));
    }

    void joinSuccessReloadsFirst()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 5, false);
        QSetDetailNotifier &detail = qsetDetailProvider(5);
        QTRY_COMPARE(detail.kind(), QSetDetailNotifier::Loaded);
        QVERIFY(!detail.qset().joined());
        env.service().clearRequests();
        // The detail is scripted again to report joined, so a reload after the join shows in
        // qset().
        scriptDetail(env.service(), 5, true);
        env.service().on("POST", "/api/v1/qsets/join", ScriptedReply::json(R"({"ok":true,"data":{"joined":true}})"));

        // AB+C checks that the '+' reaches the service as '+', not as a blank.
        const JoinResult result = await(detail.join(QStringLiteral("AB+C")));
        QVERIFY(result.succeeded());
        QVERIFY(detail.qset().joined()); // reloaded before the result
        QStringList paths;
        for (const auto &request : env.service().requests())
            paths << request.path;
        // Exactly three requests: the join, then a full reload of detail and items, in that order.
        QCOMPARE(paths, QStringList({"/api/v1/qsets/join", "/api/v1/qsets/detail", "/api/v1/qsets/items"}));
        QCOMPARE(env.service().requests().at(0).queryValue("inviteCode"), QString("AB+C"));
    }

    void joinOutcomes_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("msg");
        // needInviteCode true inside data gives JoinNeedInviteCode with an empty message, whether
        // ok is false or missing.
        QTest::newRow("refused, body asks for a code")
            << ScriptedReply::json(R"({"ok":false,"code":4003,"msg":"需要邀请码","data":{"needInviteCode":true}})")
            << int(JoinResult::JoinNeedInviteCode) << "";
        // The 403 status changes nothing; the body decides.
        QTest::newRow("refused over HTTP 403, body asks for a code")
            << ScriptedReply::json(R"({"ok":false,"code":4003,"msg":"x","data":{"needInviteCode":true}})", 403)
            << int(JoinResult::JoinNeedInviteCode) << "";
        QTest::newRow("no ok, data asks for a code")
            << ScriptedReply::json(R"({"data":{"needInviteCode":true}})") << int(JoinResult::JoinNeedInviteCode) << "";
        // Without the flag, a refusal carries the service's msg.
        QTest::newRow("refused with a message") << ScriptedReply::json(R"({"ok":false,"code":4004,"msg":"邀请码错误"})")
                                                << int(JoinResult::JoinFailed) << "邀请码错误";
        // The flag as text "true" is not taken, so this is a plain failure.
        QTest::newRow("refused, code flag as text")
            << ScriptedReply::json(R"({"ok":false,"code":4004,"msg":"邀请码错误","data":{"needInviteCode":"true"}})")
            << int(JoinResult::JoinFailed) << "邀请码错误";
        // No ok and no msg give a fixed default message.
        QTest::newRow("no ok") << ScriptedReply::json(R"({"data":{}})") << int(JoinResult::JoinFailed) << "加入失败";
        QTest::newRow("no ok, own message")
            << ScriptedReply::json(R"({"msg":"名额已满"})") << int(JoinResult::JoinFailed) << "名额已满";
        // "*" marks a row where any non-empty message passes.
        QTest::newRow("connection dropped") << ScriptedReply::closed() << int(JoinResult::JoinFailed) << "*";
    }
    void joinOutcomes()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(int, kind);
        QFETCH(QString, msg);
        TestEnvironment env;
        scriptDetail(env.service(), 5, false);
        env.service().on("POST", "/api/v1/qsets/join", reply);
        QSetDetailNotifier &detail = qsetDetailProvider(5);
        QTRY_COMPARE(detail.kind(), QSetDetailNotifier::Loaded);
        env.service().clearRequests();

        // join() without a code sends no inviteCode key, as the loop below checks.
        const JoinResult result = await(detail.join());
        QCOMPARE(int(result.kind()), kind);
        if (msg == QLatin1String("*"))
            QVERIFY(!result.msg().isEmpty());
        else
            QCOMPARE(result.msg(), msg);
        // No reload unless joined. (The network layer may send the request
        // again once when the connection drops unanswered.)
        for (const auto &request : env.service().requests()) {
            QCOMPARE(request.path, QString("/api/v1/qsets/join"));
            QVERIFY(!request.query.hasQueryItem("inviteCode"));
        }
    }

    void resumeAndMarkCurrent()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 5, true);
        QSetDetailNotifier &detail = qsetDetailProvider(5);
        QTRY_COMPARE(detail.kind(), QSetDetailNotifier::Loaded);

        // A good resume, one without qsetId, then a failure; the last two both give an empty
        // result instead of throwing.
        env.service().onSequence("POST", "/api/v1/qsets/resume",
                                 {ScriptedReply::ok(R"({"qsetId":5,"questionId":88})"),
                                  ScriptedReply::ok(R"({"questionId":88})"), ScriptedReply::failure(500, "x", 500)});
        const auto resumed = await(detail.resume());
        QVERIFY(resumed);
        QCOMPARE(resumed->qsetId, 5);
        QVERIFY(!await(detail.resume()));
        QVERIFY(!await(detail.resume()));

        // Resuming alone does not mark the set current.
        QVERIFY(!detail.qset().isCurrent());
        const auto questions = std::get<QSetDetailLoaded>(detail.state()).questions;
        // markCurrentLearning sets isCurrent on the loaded set, keeps joined, and leaves the
        // questions unchanged.
        detail.markCurrentLearning();
        QVERIFY(detail.qset().isCurrent() && detail.qset().joined());
        QCOMPARE(std::get<QSetDetailLoaded>(detail.state()).questions, questions);
        // The page writes the local value, with the set the service named.
        QTest::qWait(scaledMs(50)); // nothing more: the notifier itself writes no local value
        QCOMPARE(await(SecureStorage::getLocalValue(SecureStorage::currentLearningQsetIdKey)), std::nullopt);
    }

    void lateDetailReplyAfterInvalidationDrops()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/qsets/detail", ScriptedReply::ok(R"({"id":5,"title":"旧"})").afterMs(200));
        env.service().on("GET", "/api/v1/qsets/items", ScriptedReply::ok(R"({"items":[]})"));
        QSetDetailNotifier &detail = qsetDetailProvider(5);
        // The detail reply waits 200 ms, so the notifier is still Loading when invalidated.
        QCOMPARE(detail.kind(), QSetDetailNotifier::Loading);
        RootScope::instance().invalidate(qsetHolders::detail);
        QTest::qWait(scaledMs(350)); // nothing more: the late detail lands nowhere
        // After the late reply would have landed, the state is still Initial.
        QCOMPARE(detail.kind(), QSetDetailNotifier::Initial);
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::QSetStateTest)
#include "tst_qset_state.moc"
