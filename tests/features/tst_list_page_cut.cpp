// Every paged list the client asks for: a reply longer than the page asked
// for is cut to it, and paging goes on as the reply says.
#include "support/TestEnvironment.h"

#include "features/ai/data/AiRepository.h"
#include "features/home/data/HomeRepository.h"
#include "features/news/data/NewsRepository.h"
#include "features/notice/data/NoticeRepository.h"
#include "features/qset/data/QSetRepository.h"
#include "features/question/data/QuestionRepository.h"
#include "features/store/data/StoreRepository.h"
#include "features/store/presentation/pages/StorePageState.h"

#include <QTest>

#include <functional>

using namespace morvane;
using namespace morvane::test;

namespace {

// `count` items made by `item` (given the index) as a JSON list.
QByteArray listOf(int count, const std::function<QByteArray(int)> &item)
{
    // Numbers the items from 1 to count and joins them with commas; a count of 2 with titled gives
    // [{"id":1,...},{"id":2,...}], and a count of 0 gives "[]".
    QByteArray list = "[";
    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? "," : "") + item(i);
    return list + ']';
}

QByteArray titled(int i)
{
    // An object with id i and a title built from the same number.
    return R"({"id":)" + QByteArray::number(i) + R"(,"title":"第)" + QByteArray::number(i) + R"(项"})";
}

QByteArray conversation(int i)
{
    // Conversation ids are text, "c1", "c2" and so on, unlike the numeric ids of titled.
    return R"({"id":"c)" + QByteArray::number(i) + R"(","title":"对话"})";
}

// One item of a list, given its index.
using Item = std::function<QByteArray(int)>;
// How many items a repository call read from the reply.
using Read = std::function<qsizetype(ApiClient &)>;

} // namespace

// Lets QTest columns hold the two std::function types.
Q_DECLARE_METATYPE(Item)
Q_DECLARE_METATYPE(Read)

class ListPageCutTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row names the path, a reply template in which "%1" is replaced by the list, the builder
    // for one item, the page size the call asks for, and a Read that returns how many items the
    // call kept, or -1 when its paging information is not what the reply said, so the one count
    // comparison also checks that paging survives the cut.
    void cutToThePageAskedFor_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("data"); // "%1" is the list
        QTest::addColumn<Item>("item");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<Read>("read");

        // hasNext must stay true after the cut.
        QTest::addRow("question sets") << "/qsets" << QByteArray(R"({"list":%1,"hasNext":true})") << Item(titled) << 20
                                       << Read([](ApiClient &client) {
                                              const QSetListResponse page = await(QSetRepository(client).getQSets());
                                              return page.hasNext ? page.list.size() : -1;
                                          });
        // Home asks for six question sets through the pageSize option.
        QTest::addRow("home's question sets")
            << "/qsets" << QByteArray(R"({"list":%1})") << Item(titled) << 6 << Read([](ApiClient &client) {
                   return await(QSetRepository(client).getQSets({.pageSize = 6})).list.size();
               });
        QTest::addRow("favourites") << "/questions/favorites" << QByteArray(R"({"items":%1,"total":90})")
                                    << Item(titled) << 20 << Read([](ApiClient &client) {
                                           const auto page = await(QuestionRepository(client).getFavoriteQuestions(1));
                                           return page.hasMore ? page.items.size() : -1;
                                       });
        QTest::addRow("news") << "/lastnews" << QByteArray(R"({"list":%1,"total":90})") << Item(titled) << 20
                              << Read([](ApiClient &client) {
                                     const NewsListResponse page = await(NewsRepository(client).getNewsList(1));
                                     return page.hasNext ? page.list.size() : -1;
                                 });
        // A bare list carries no paging data, yet a list as long as the page (extra 0) must still
        // report a next page, or Read would return -1.
        QTest::addRow("news as a bare list")
            << "/lastnews" << QByteArray("%1") << Item(titled) << 20 << Read([](ApiClient &client) {
                   const auto page = await(NewsRepository(client).getNewsList(1));
                   return page.hasNext ? page.list.size() : -1;
               });
        QTest::addRow("home's articles") << "/lastnews" << QByteArray(R"({"list":%1})") << Item(titled) << 6
                                         << Read([](ApiClient &client) {
                                                return await(HomeRepository(client).getLatestArticles()).size();
                                            });
        QTest::addRow("notices") << "/sysnotice/list" << QByteArray(R"({"list":%1})") << Item(titled) << 20
                                 << Read([](ApiClient &client) {
                                        return await(NoticeRepository(client).getNoticeList()).size();
                                    });
        // totalPages from the reply must survive the cut unchanged.
        QTest::addRow("products") << "/store/products" << QByteArray(R"({"list":%1,"page":1,"totalPages":3})")
                                  << Item(titled) << 12 << Read([](ApiClient &client) {
                                         const auto page = await(StoreRepository(client).getProducts({}, 1));
                                         return page.totalPages == 3 ? page.list.size() : -1;
                                     });
        QTest::addRow("product search")
            << "/store/products/search" << QByteArray(R"({"list":%1,"totalPages":1})") << Item(titled) << 12
            << Read([](ApiClient &client) {
                   return await(StoreRepository(client).searchProducts("笔", 1)).list.size();
               });
        QTest::addRow("orders") << "/store/orders" << QByteArray(R"({"list":%1})") << Item(titled) << 10
                                << Read([](ApiClient &client) {
                                       return await(StoreRepository(client).getOrders()).list.size();
                                   });
        QTest::addRow("conversations") << "/ai/conversations" << QByteArray(R"({"list":%1})") << Item(conversation)
                                       << 20 << Read([](ApiClient &client) {
                                              return await(AiRepository(client).getConversations()).size();
                                          });
    }
    void cutToThePageAskedFor()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, data);
        QFETCH(Item, item);
        QFETCH(int, pageSize);
        QFETCH(Read, read);
        TestEnvironment env;
        env.storeToken("tok");
        // Replies of exactly the page size, 7 more and 5000 more must all come back cut to the
        // page size; each pass scripts the path again before reading.
        for (int extra : {0, 7, 5000}) {
            const QByteArray list = listOf(pageSize + extra, item);
            env.service().on("GET", TestEnvironment::apiPath(path),
                             ScriptedReply::ok(QByteArray(data).replace("%1", list)));
            QCOMPARE(read(env.client()), qsizetype(pageSize));
        }
        // The page size sent is the one cut to.
        const RecordedRequest sent = env.service().requestsTo(TestEnvironment::apiPath(path)).last();
        // Endpoints name the page size either size or pageSize; whichever the last request carries
        // must equal the size that the reply was cut to.
        QCOMPARE(sent.queryValue(sent.query.hasQueryItem("size") ? "size" : "pageSize"), QString::number(pageSize));
    }

    // The store list: a first page of 12 + 5 shows 12, and the next page is
    // asked for as usual.
    void pagingGoesOn()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/store/categories", ScriptedReply::ok("[]"));
        // Every page answers 17 items with ids page * 100 + i, so page 2 gives ids 201 to 217 and
        // the pages never share ids.
        env.service().on("GET", "/api/v1/store/products", [](const RecordedRequest &request) {
            const int page = request.queryValue("page").toInt();
            const QByteArray list = listOf(17, [page](int i) { return titled(page * 100 + i); });
            return ScriptedReply::ok(R"({"list":)" + list + R"(,"page":)" + QByteArray::number(page)
                                     + R"(,"totalPages":2})");
        });
        // The page state is built without a client argument and talks to the environment's service
        // by itself.
        StorePageState state;
        state.loadInitial();
        // Loading is asynchronous, so the test waits until it ends before counting.
        QTRY_VERIFY(!state.loading());
        QCOMPARE(state.productCount(), 12);
        state.loadMore();
        // 24 is the 12 kept from each page of 17.
        QTRY_COMPARE(state.productCount(), 24);
        // Paging follows the page number in the reply, so page 2 is asked for even though the
        // first reply held more than one page's worth.
        QCOMPARE(env.service().requestsTo("/api/v1/store/products").last().queryValue("page"), QString("2"));
    }
};

QTEST_MAIN(ListPageCutTest)
#include "tst_list_page_cut.moc"
