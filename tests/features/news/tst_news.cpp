/*
 * Checks how news lists and items are read from JSON, how an article's detail is fetched, and how
 * NewsNotifier pages through the list. The reading tests call the fromJson functions directly on
 * parsed bodies. The service tests script replies for a method and path on TestEnvironment's
 * service, let the provider start its own first load, and then wait with QTRY until the notifier's
 * kind settles. The helpers build article arrays and paged bodies, and read ids back through the
 * list model.
 */
#include "support/TestEnvironment.h"

#include "core/json/Json.h"
#include "core/state/RootScope.h"
#include "features/news/presentation/providers/NewsProviders.h"

#include <QSignalSpy>
#include <QTest>

namespace morvane {
using namespace morvane::test;

namespace {

// Each list test scripts its replies for GET on this path and counts the requests sent to it.
const QString listPath = QStringLiteral("/api/v1/lastnews");

// Builds a JSON array of count articles whose ids run from first to first + count - 1. For
// example, articles(3, 2) gives ids 3 and 4, and a count of 0 gives "[]".
QByteArray articles(int first, int count)
{
    QByteArray list;
    for (int id = first; id < first + count; ++id) {
        // The comma goes only between entries, so the array never gets a leading or trailing
        // comma.
        if (!list.isEmpty())
            list += ',';
        list += "{\"id\":" + QByteArray::number(id) + ",\"title\":\"第 " + QByteArray::number(id) + " 篇\"}";
    }
    return '[' + list + ']';
}

// A page in the object form with the service's own paging values.
QByteArray page(int number, int count, bool hasNext)
{
    // Ids follow a page size of 20, so page(2, 3, false) holds ids (2 - 1) * 20 + 1 = 21 through
    // 23. This keeps ids unique across appended pages.
    return "{\"records\":" + articles((number - 1) * 20 + 1, count) + ",\"page\":" + QByteArray::number(number)
        + ",\"hasNext\":" + (hasNext ? "true" : "false") + "}";
}

// Reads ids in row order through NewsIdRole, so the tests see the rows as the model serves them to
// a view.
QList<int> idsOf(NewsNotifier &news)
{
    QList<int> ids;
    for (int row = 0; row < news.model()->rowCount(); ++row)
        ids << news.model()->index(row).data(NewsListModel::NewsIdRole).toInt();
    return ids;
}

} // namespace

class NewsTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds a raw body, the expected list size, total, page and hasNext. All rows are
    // read with 3 as the requested page (see listReading). A plain array takes its total from its
    // own length and its page from that argument.
    void listReading_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<bool>("hasNext");
        // Twenty items fill the page size of 20, so more are expected; 19 items do not fill it, so
        // the list has ended.
        QTest::newRow("plain list of 20") << articles(1, 20) << 20 << qint64(20) << qint64(3) << true;
        QTest::newRow("plain list of 19") << articles(1, 19) << 19 << qint64(19) << qint64(3) << false;
        // The total given as the text "45" is read as the number 45. Page 2 of 20 covers 40 of 45
        // items, so a next page remains.
        QTest::newRow("records, total as text")
            << "{\"records\":" + articles(1, 20) + ",\"total\":\"45\",\"page\":2,\"pageSize\":20}" << 20 << qint64(45)
            << qint64(2) << true;
        // Page 3 of 20 reaches 60, which is not below the total of 45, so no next page follows
        // even though only 5 came.
        QTest::newRow("last page by counts")
            << "{\"list\":" + articles(1, 5) + ",\"total\":45,\"page\":3,\"pageSize\":20}" << 5 << qint64(45)
            << qint64(3) << false;
        // The counts alone would give a next page (40 < 45), but an explicit hasNext false
        // overrides them.
        QTest::newRow("hasNext false wins")
            << "{\"items\":" + articles(1, 20) + ",\"total\":\"45\",\"page\":2,\"hasNext\":false}" << 20 << qint64(45)
            << qint64(2) << false;
        // A null "list" is passed over and the "records" key that follows is used instead.
        QTest::newRow("null list key skipped")
            << "{\"list\":null,\"records\":" + articles(1, 2) + "}" << 2 << qint64(2) << qint64(3) << false;
        // A first list key that holds an object ends the search: the test expects an empty list,
        // not the empty "records" read as a fallback.
        QTest::newRow("first list key not a list")
            << QByteArray("{\"list\":{},\"records\":[]}") << 0 << qint64(0) << qint64(3) << false;
        // A body that is neither an object nor an array reads as an empty first-page result, not
        // as an error.
        QTest::newRow("text") << QByteArray("\"none\"") << 0 << qint64(0) << qint64(3) << false;
        // Longer than the page asked for: cut to it, counted as sent, and more to ask for.
        QTest::newRow("plain list of 25") << articles(1, 25) << 20 << qint64(25) << qint64(3) << true;
        // With no total, the total is the 25 items sent, and the list is still cut to 20.
        QTest::newRow("25 records, no total")
            << "{\"records\":" + articles(1, 25) + ",\"page\":1}" << 20 << qint64(25) << qint64(1) << true;
        // A pageSize of 30 in the body does not raise the cut, so the cut still falls at 20 items.
        QTest::newRow("25 records, page size 30") << "{\"records\":" + articles(1, 25) + ",\"page\":1,\"pageSize\":30}"
                                                  << 20 << qint64(25) << qint64(1) << true;
    }
    void listReading()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, count);
        // The second argument is the page number used when the body gives none, as the plain-array
        // rows show with page 3.
        const NewsListResponse response = NewsListResponse::fromJson(*json::parse(data), 3);
        QCOMPARE(response.list.size(), qsizetype(count));
        QTEST(response.total, "total");
        QTEST(response.page, "page");
        QTEST(response.hasNext, "hasNext");
    }

    // A text id "15" reads as 15, 7.9 is cut to 7, and true gives 0. A null title becomes an empty
    // string, and a null summary falls back to "brief". A brief of the wrong type and a non-object
    // list entry both throw JsonTypeError.
    void itemReading()
    {
        const NewsItem brief = NewsItem::fromJson(*json::parse(
            R"({"id":"15","title":null,"summary":null,"brief":"简介","content":"<p>x</p>","createdAt":1714550400000})"));
        QCOMPARE(brief.id, 15);
        QCOMPARE(brief.title, QString());
        QCOMPARE(brief.summary, std::optional<QString>(QStringLiteral("简介")));
        QCOMPARE(NewsItem::fromJson(*json::parse(R"({"id":7.9})")).id, 7);
        QCOMPARE(NewsItem::fromJson(*json::parse(R"({"id":true})")).id, 0);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, NewsItem::fromJson(*json::parse(R"({"id":1,"brief":3})")));
        // A single non-object entry fails the whole response, rather than being skipped.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, NewsListResponse::fromJson(*json::parse(R"([{"id":1},"x"])"), 1));
    }

    // The detail request carries the id in its query. A "null" body gives no item, and an array
    // body makes the awaited call throw.
    void detailRequestAndNone()
    {
        TestEnvironment env;
        const QString path = QStringLiteral("/api/v1/article/detail");
        env.service().on("GET", path, ScriptedReply::ok(R"({"id":15,"title":"春季赛","content":"<p>正文</p>"})"));
        // The await helper runs until the repository's result arrives, returning its value or
        // rethrowing its error, as the last check in this test relies on.
        const std::optional<NewsItem> found = await(newsRepositoryProvider().getNewsDetail(15));
        QVERIFY(found);
        QCOMPARE(found->content, std::optional<QString>(QStringLiteral("<p>正文</p>")));
        QCOMPARE(env.service().requestsTo(path).at(0).queryValue("id"), QString("15"));
        env.service().on("GET", path, ScriptedReply::ok("null"));
        QVERIFY(!await(newsRepositoryProvider().getNewsDetail(15)));
        // A body that is no object fails instead of reading as nothing.
        env.service().on("GET", path, ScriptedReply::json("[1]"));
        QVERIFY_THROWS_EXCEPTION(std::exception, await(newsRepositoryProvider().getNewsDetail(15)));
    }

    // Pages append as rows until the service says there is no next page;
    // then loading more sends nothing.
    void pagingStopsAtLastPage()
    {
        TestEnvironment env;
        // onSequence hands out its replies in order, one per request: a full first page, then a
        // last page of 3.
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::ok(page(1, 20, true)), ScriptedReply::ok(page(2, 3, false))});
        // No load() call is made here, so getting the provider alone starts the first page.
        NewsNotifier &news = newsProvider();
        QTRY_COMPARE(news.kind(), NewsNotifier::Loaded);
        // The first request asks for 20 per page, which matches the ids that page() lays out.
        QCOMPARE(env.service().requestsTo(listPath).at(0).queryValue("pageSize"), QString("20"));
        // The two spies show that a further page arrives as one insertion, with no reset, so the
        // rows already shown stay in place.
        QSignalSpy inserted(news.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(news.model(), &QAbstractItemModel::modelReset);
        news.loadMore();
        QVERIFY(news.isLoadingMore());
        news.loadMore(); // ignored while one is on its way
        QTRY_VERIFY(!news.isLoadingMore());
        // Two requests in total: the first load and one loadMore, because the second loadMore was
        // ignored.
        QCOMPARE(env.service().countOf(listPath), 2);
        QCOMPARE(env.service().requestsTo(listPath).at(1).queryValue("page"), QString("2"));
        // 20 rows from page 1 plus 3 from page 2 gives 23.
        QCOMPARE(news.count(), 23);
        QCOMPARE(news.model()->rowCount(), 23);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(reset.size(), 0);
        // Page 2 said hasNext false, so hasMore is now off and the next loadMore must send
        // nothing.
        QVERIFY(!news.hasMore());
        news.loadMore();
        QTest::qWait(scaledMs(50)); // nothing more: no request past the end
        QCOMPARE(env.service().countOf(listPath), 2);
    }

    void failures()
    {
        TestEnvironment env;
        // The replies come in order: a 500 with a message, then a full first page, then a closed
        // connection for the further page.
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::failure(500, QStringLiteral("服务繁忙")),
                                  ScriptedReply::ok(page(1, 20, true)), ScriptedReply::closed()});
        NewsNotifier &news = newsProvider();
        QTRY_COMPARE(news.kind(), NewsNotifier::Error);
        // The error state carries the message from the service's failure reply.
        QCOMPARE(news.message(), QStringLiteral("服务繁忙"));
        // A manual load() retries after an error and takes the second scripted reply.
        news.load();
        QTRY_COMPARE(news.kind(), NewsNotifier::Loaded);
        // A failed further page keeps the list and can be tried again.
        news.loadMore();
        QTRY_VERIFY(!news.isLoadingMore());
        QCOMPARE(news.kind(), NewsNotifier::Loaded);
        QCOMPARE(news.count(), 20);
        // Page 1 said hasNext true, and the failed further page leaves hasMore as it was, so the
        // page can be asked for again.
        QVERIFY(news.hasMore());
    }

    // A further page asked for before a refresh is not appended to the fresh list.
    void refreshDropsPageOnItsWay()
    {
        TestEnvironment env;
        // The further page is delayed by 300 ms, and the third reply is a fresh page 1 for the
        // refresh.
        env.service().onSequence("GET", listPath,
                                 {ScriptedReply::ok(page(1, 20, true)),
                                  ScriptedReply::ok(page(2, 20, true)).afterMs(300),
                                  ScriptedReply::ok(page(1, 20, true))});
        NewsNotifier &news = newsProvider();
        QTRY_COMPARE(news.kind(), NewsNotifier::Loaded);
        news.loadMore();
        // This waits until the further-page request is on record, so the refresh goes out after it
        // and takes the third reply.
        QTRY_COMPARE(env.service().countOf(listPath), 2);
        news.load();
        QTRY_COMPARE(news.kind(), NewsNotifier::Loaded);
        // 400 ms is longer than the 300 ms delay, so the late page has arrived by now. Had it been
        // appended, the row count would be 40 and the last id 40.
        QTest::qWait(scaledMs(400)); // nothing more: the late second page lands nowhere
        QCOMPARE(idsOf(news).size(), 20);
        QCOMPARE(idsOf(news).last(), 20);
        QVERIFY(!news.isLoadingMore());
    }

    // Invalidating learner data neither resets the news notifier nor sends a new list request.
    void signOutKeepsNews()
    {
        TestEnvironment env;
        env.service().on("GET", listPath, ScriptedReply::ok(articles(1, 2)));
        NewsNotifier &news = newsProvider();
        QTRY_COMPARE(news.kind(), NewsNotifier::Loaded);
        RootScope::instance().invalidateLearnerData();
        QCOMPARE(newsProvider().kind(), NewsNotifier::Loaded);
        QCOMPARE(env.service().countOf(listPath), 1);
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::NewsTest)
#include "tst_news.moc"
