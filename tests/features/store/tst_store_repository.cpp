/*
 * Drives StoreRepository against the scripted service from TestEnvironment and checks both what
 * each call sends and how it reads replies. The table in callCases pairs a lambda that awaits one
 * repository call with the method, path, encoded query and body that call must produce, and with
 * the payload the service answers under data. The calls slot runs each row in a fresh environment.
 * The other slots script unusual reply envelopes for one endpoint and compare the outcome as short
 * text from failureOf, which keeps failures wrapped in RequestError apart from a bare
 * ApiException. orderResend checks that order creation is sent a second time, with the cart ids as
 * text, after a 400 or 422 reply but not after a time-out, a dropped connection, a 500 or a
 * refusing code.
 */
#include "support/TestEnvironment.h"

#include "core/json/Json.h"
#include "core/network/ApiException.h"
#include "features/store/data/StoreRepository.h"

#include <QTest>

#include <functional>

// Lets a QTest column hold QList<ScriptedReply>, as orderResend_data does.
Q_DECLARE_METATYPE(morvane::service::ScriptedReply)

namespace morvane {
using namespace morvane::test;

namespace {

using Call = std::function<void(StoreRepository &)>;

// One row of the call table: a repository call and everything the scripted service must see from
// it.
struct CallCase
{
    const char *name;
    // Must await exactly one repository call, because calls expects exactly one recorded request
    // to the path.
    Call call;
    const char *method;
    // Relative to the API root; TestEnvironment::apiPath turns it into the full path that is
    // scripted and looked up.
    const char *path;
    const char *query; // as sent, percent-encoded
    const char *body; // exactly as sent; empty: none
    const char *data; // what the service answers under "data"
};

// Built once as a function-local static and returned by reference, so the indices handed out by
// calls_data and looked up by calls always refer to the same list.
const QList<CallCase> &callCases()
{
    // Rows worth noting: a product list with no category omits categoryId, products and search use
    // page size 12 while orders use 10, and the search keyword " C++ & 书 " is trimmed and then
    // percent-encoded, with "+" as %2B, blanks as %20, "&" as %26 and the non-ASCII character as
    // its UTF-8 escapes.
    static const QList<CallCase> cases{
        {"getCategories", [](StoreRepository &r) { await(r.getCategories()); }, "GET", "/store/categories", "", "",
         "[]"},
        {"getProducts all", [](StoreRepository &r) { await(r.getProducts(std::nullopt, 1)); }, "GET", "/store/products",
         "page=1&size=12", "", "{}"},
        {"getProducts of a category", [](StoreRepository &r) { await(r.getProducts(4, 2)); }, "GET", "/store/products",
         "page=2&size=12&categoryId=4", "", "{}"},
        {"searchProducts", [](StoreRepository &r) { await(r.searchProducts(QStringLiteral(" C++ & 书 "), 3)); }, "GET",
         "/store/products/search", "kw=C%2B%2B%20%26%20%E4%B9%A6&page=3&size=12", "", "{}"},
        {"getProductDetail", [](StoreRepository &r) { await(r.getProductDetail(5)); }, "GET", "/store/products/detail",
         "id=5", "", "{}"},
        {"addToCart", [](StoreRepository &r) { await(r.addToCart(5)); }, "POST", "/store/cart/add", "",
         R"({"productId":5,"count":1})", "{}"},
        {"getCartItems", [](StoreRepository &r) { await(r.getCartItems()); }, "GET", "/store/cart", "", "", "[]"},
        {"getCartSummary", [](StoreRepository &r) { await(r.getCartSummary()); }, "GET", "/store/cart/summary", "", "",
         "{}"},
        {"selectCartItems",
         [](StoreRepository &r) {
             // Selection sends the ids twice, under ids and cartIds, each as the comma-joined text
             // "3,7,12", with selected as a JSON boolean; removeCartItems below does the same for
             // a single id.
             await(r.selectCartItems({3, 7, 12}, false));
         },
         "POST", "/store/cart/select", "", R"({"ids":"3,7,12","cartIds":"3,7,12","selected":false})", "null"},
        {"removeCartItems", [](StoreRepository &r) { await(r.removeCartItems({3})); }, "POST", "/store/cart/remove", "",
         R"({"ids":"3","cartIds":"3"})", "null"},
        {"updateCartItem", [](StoreRepository &r) { await(r.updateCartItem(3, 2)); }, "POST", "/store/cart/update", "",
         R"({"id":3,"count":2})", "{}"},
        {"createOrder",
         [](StoreRepository &r) {
             // The note is trimmed, the all-blank coupon is left out and the cart ids go as a JSON
             // array; the bare row shows that a missing address, an empty note and an empty id
             // list are also left out, while the coupon " X1 " is trimmed to "X1".
             await(r.createOrder(5, QStringLiteral("  请尽快 "), {3, 7}, QStringLiteral("   ")));
         },
         "POST", "/store/orders/create", "", R"({"addressId":5,"buyerMsg":"请尽快","cartIds":[3,7]})", "{}"},
        {"createOrder bare",
         [](StoreRepository &r) { await(r.createOrder(std::nullopt, QString(), {}, QStringLiteral(" X1 "))); }, "POST",
         "/store/orders/create", "", R"({"couponCode":"X1"})", "{}"},
        {"prepayOrder", [](StoreRepository &r) { await(r.prepayOrder(88)); }, "POST", "/store/orders/prepay", "",
         R"({"orderId":88})", "{}"},
        {"getOrders", [](StoreRepository &r) { await(r.getOrders()); }, "GET", "/store/orders", "page=1&size=10", "",
         "{}"},
        {"getOrderDetail", [](StoreRepository &r) { await(r.getOrderDetail(88)); }, "GET", "/store/orders/detail",
         "orderId=88", "", "{}"},
        {"cancelOrder", [](StoreRepository &r) { await(r.cancelOrder(88)); }, "POST", "/store/orders/cancel", "",
         R"({"orderId":88})", "null"},
        {"confirmOrder", [](StoreRepository &r) { await(r.confirmOrder(88)); }, "POST", "/store/orders/confirm", "",
         R"({"orderId":88})", "null"},
        {"updateOrderMessage", [](StoreRepository &r) { await(r.updateOrderMessage(88, QStringLiteral(" 周末送 "))); },
         "POST", "/store/orders/message", "", R"({"orderId":88,"message":" 周末送 "})", "null"},
        {"getAddresses", [](StoreRepository &r) { await(r.getAddresses()); }, "GET", "/store/addresses", "", "", "[]"},
        {"getDefaultAddress", [](StoreRepository &r) { await(r.getDefaultAddress()); }, "GET",
         "/store/addresses/default", "", "", "{}"},
        {"saveAddress new",
         [](StoreRepository &r) {
             // A new address carries no id key, and its empty zipcode is sent as JSON null.
             await(r.saveAddress(std::nullopt, QStringLiteral("张三"), QStringLiteral("13800138000"),
                                 QStringLiteral("广东省"), QStringLiteral("深圳市"), QStringLiteral("南山区"),
                                 QStringLiteral("科技园1号"), QString()));
         },
         "POST", "/store/addresses/save", "",
         R"({"username":"张三","mobile":"13800138000","province":"广东省","city":"深圳市","district":"南山区","detail":"科技园1号","zipcode":null})",
         "{}"},
        {"saveAddress edit",
         [](StoreRepository &r) {
             // An edit puts the id first; the empty province, city and district go as empty
             // strings, not as null like an empty zipcode.
             await(r.saveAddress(5, QStringLiteral("李四"), QStringLiteral("139"), QString(), QString(), QString(),
                                 QStringLiteral("1号"), QStringLiteral("518000")));
         },
         "POST", "/store/addresses/save", "",
         R"({"id":5,"username":"李四","mobile":"139","province":"","city":"","district":"","detail":"1号","zipcode":"518000"})",
         "{}"},
        {"deleteAddress", [](StoreRepository &r) { await(r.deleteAddress(5)); }, "POST", "/store/addresses/delete", "",
         R"({"id":5})", "null"},
        {"setDefaultAddress", [](StoreRepository &r) { await(r.setDefaultAddress(5)); }, "POST",
         "/store/addresses/setdefault", "", R"({"id":5})", "null"},
    };
    return cases;
}

// Wraps the given fields in an envelope whose ok is already true, so rows vary only code, msg,
// message and data; for example "\"code\":0" becomes {"ok":true,"code":0}.
QByteArray envelopeWith(const QByteArray &codeAndMore)
{
    return "{\"ok\":true," + codeAndMore + "}";
}

// The failure a call threw: "direct <code> <message>", "request <code>" or "none".
QString failureOf(const std::function<void()> &call)
{
    // RequestError is reported by the code of the ApiException it carries and nothing more, while
    // an ApiException thrown on its own also shows its message; any other exception escapes to
    // QTest and fails the test function.
    try {
        call();
    } catch (const RequestError &error) {
        return QStringLiteral("request %1").arg(error.apiException().code());
    } catch (const ApiException &error) {
        return QStringLiteral("direct %1 %2").arg(error.code()).arg(error.message());
    }
    return QStringLiteral("none");
}

} // namespace

class StoreRepositoryTest : public QObject
{
    Q_OBJECT
private slots:
    // Rows hold only an index into callCases, because CallCase contains a std::function that a
    // QTest column cannot hold.
    void calls_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < callCases().size(); ++i)
            QTest::newRow(callCases().at(i).name) << i;
    }
    // Each row scripts its path to answer with the row's data, runs the call once, and compares
    // the single request with the row's method, query and body.
    void calls()
    {
        QFETCH(int, index);
        const CallCase &c = callCases().at(index);
        TestEnvironment env;
        const QString path = TestEnvironment::apiPath(QString::fromUtf8(c.path));
        env.service().on(QString::fromLatin1(c.method), path, ScriptedReply::ok(c.data));
        StoreRepository repository(env.client());
        c.call(repository);
        const auto sent = env.service().requestsTo(path);
        // Exactly one request: the call neither repeats nor reaches this path twice.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QString::fromLatin1(c.method));
        // FullyEncoded makes the comparison see the percent escapes as sent, so "%2B" cannot pass
        // for "+".
        QCOMPARE(sent.first().query.toString(QUrl::FullyEncoded), QString::fromUtf8(c.query));
        // A byte comparison, so key order and spacing in the JSON body matter; an empty expected
        // body means the request carried none.
        QCOMPARE(sent.first().body, QByteArray(c.body));
    }

    // The envelope rules, observed through getCartSummary, whose data must be an object.
    void codeRule_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("code 0") << envelopeWith(R"("code":0,"data":{"selectedCount":1})") << "none";
        QTest::newRow("code 0.0") << envelopeWith(R"("code":0.0,"data":{})") << "none";
        // The code must be a number: the text "0" is refused with code 0 and the msg as the
        // message, and without a msg the default failure text is shown.
        QTest::newRow("code text 0 with msg")
            << envelopeWith(R"("code":"0","msg":"稍后再试","data":{})") << "direct 0 稍后再试";
        QTest::newRow("code text 0 bare") << envelopeWith(R"("code":"0","data":{})") << "direct 0 请求失败";
        // The fractional code 3.7 is reported as 3, and with no msg the message key supplies the
        // text.
        QTest::newRow("code 3, message") << envelopeWith(R"("code":3.7,"message":"库存不足")") << "direct 3 库存不足";
        // A msg key that is present wins even when it is empty, so message is ignored and the text
        // after the code is blank.
        QTest::newRow("empty msg wins") << envelopeWith(R"("code":2,"msg":"","message":"x")") << "direct 2 ";
        QTest::newRow("no code") << QByteArray(R"({"ok":true,"data":{}})") << "direct -1 请求失败";
        // Bodies that are not JSON objects fail with code -1 and the format message.
        QTest::newRow("body an array") << QByteArray("[1,2]") << "direct -1 接口返回格式无效";
        QTest::newRow("body text") << QByteArray("\"fine\"") << "direct -1 接口返回格式无效";
        // The envelope passes here, but a list or missing data fails with -1 and the cart
        // summary's own message.
        QTest::newRow("data a list") << envelopeWith(R"("code":0,"data":[])") << "direct -1 购物车汇总数据格式无效";
        QTest::newRow("data absent") << envelopeWith(R"("code":0)") << "direct -1 购物车汇总数据格式无效";
        // With ok false the client refuses the reply, so the failure arrives wrapped in
        // RequestError and shows only code 7.
        QTest::newRow("ok false is the client's") << QByteArray(R"({"ok":false,"code":7,"msg":"不行"})") << "request 7";
        // An empty body here stands for a reply with status 500, which codeRule scripts on its
        // own.
        QTest::newRow("HTTP 500") << QByteArray() << "request 500";
    }
    void codeRule()
    {
        QFETCH(QByteArray, body);
        TestEnvironment env;
        // The empty-body row is served as status 500 with "{}"; every other row is served exactly
        // as given.
        env.service().on("GET", TestEnvironment::apiPath("/store/cart/summary"),
                         body.isEmpty() ? ScriptedReply::json("{}", 500) : ScriptedReply::json(body));
        StoreRepository repository(env.client());
        QTEST(failureOf([&] { await(repository.getCartSummary()); }), "failure");
    }

    void failureMessages()
    {
        // Only a bare ApiException shows its own message on a store page.
        const QString fallback = QStringLiteral("加载商城数据失败");
        QCOMPARE(storeFailureMessage(std::make_exception_ptr(ApiException(3, QStringLiteral("库存不足"))), fallback),
                 "库存不足");
        // A RequestError built from default options and no reply; its inner message must not reach
        // the page, so the fallback is expected.
        const RequestError request(RequestOptions{}, std::nullopt, ApiException(-1, QStringLiteral("网络连接超时")));
        QCOMPARE(storeFailureMessage(std::make_exception_ptr(request), fallback), fallback);
        // Exceptions of any other type also fall back.
        QCOMPARE(storeFailureMessage(std::make_exception_ptr(std::runtime_error("x")), fallback), fallback);
    }

    void listsNeverFail()
    {
        TestEnvironment env;
        // The categories reply is an object rather than a list, and must still give an empty list
        // instead of a failure.
        env.service().on("GET", TestEnvironment::apiPath("/store/categories"), ScriptedReply::ok(R"({"list":[]})"));
        env.service().on("GET", TestEnvironment::apiPath("/store/cart"),
                         ScriptedReply::ok(R"([{"id":3,"selected":true},7,{"id":4}])"));
        StoreRepository repository(env.client());
        QVERIFY(await(repository.getCategories()).isEmpty());
        // The bare number 7 in the cart list is skipped, leaving two lines, the second with id 4.
        const QList<StoreCartItem> lines = await(repository.getCartItems());
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).id, 4);
    }

    // The default address may come as an object, as a list whose first object counts, or as
    // nothing at all; other shapes are format errors.
    void defaultAddress_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("result");
        QTest::newRow("object") << QByteArray(R"({"id":5,"username":"张三"})") << "5";
        QTest::newRow("empty object") << QByteArray("{}") << "none";
        QTest::newRow("list") << QByteArray(R"([{"id":6},{"id":7}])") << "6";
        QTest::newRow("empty list") << QByteArray("[]") << "none";
        QTest::newRow("null") << QByteArray("null") << "none";
        // Text made only of blanks counts as no address, while any other text is a format error.
        QTest::newRow("blank text") << QByteArray(R"("  ")") << "none";
        QTest::newRow("text") << QByteArray(R"("x")") << "direct -1 默认地址数据格式无效";
        QTest::newRow("number") << QByteArray("5") << "direct -1 默认地址数据格式无效";
        // A list holding a number instead of an object is refused, unlike an empty list.
        QTest::newRow("list of numbers") << QByteArray("[5]") << "direct -1 默认地址数据格式无效";
    }
    void defaultAddress()
    {
        QFETCH(QByteArray, data);
        TestEnvironment env;
        env.service().on("GET", TestEnvironment::apiPath("/store/addresses/default"), ScriptedReply::ok(data));
        StoreRepository repository(env.client());
        std::optional<StoreAddress> address;
        const QString failure = failureOf([&] { address = await(repository.getDefaultAddress()); });
        // The result is the failure text when the call throws, otherwise the address id, or "none"
        // when no address came back.
        QTEST(failure == QLatin1String("none") ? (address ? QString::number(address->id) : QStringLiteral("none"))
                                               : failure,
              "result");
    }

    // Result-less calls, observed through cancelOrder.
    void callsWithoutResult_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("code 0") << QByteArray(R"({"ok":true,"code":0})") << "none";
        // Unlike getCartSummary, a call without a result accepts an envelope with no code and even
        // an empty body.
        QTest::newRow("no code") << QByteArray(R"({"ok":true})") << "none";
        QTest::newRow("empty body") << QByteArray() << "none";
        QTest::newRow("refused with code 1")
            << QByteArray(R"({"ok":true,"code":1,"msg":"订单已发货"})") << "direct 1 订单已发货";
        // A refusing code without msg shows the default failure text.
        QTest::newRow("refused with code 3") << QByteArray(R"({"ok":true,"code":3})") << "direct 3 请求失败";
    }
    void callsWithoutResult()
    {
        QFETCH(QByteArray, body);
        TestEnvironment env;
        env.service().on("POST", TestEnvironment::apiPath("/store/orders/cancel"), ScriptedReply::json(body));
        StoreRepository repository(env.client());
        QTEST(failureOf([&] { await(repository.cancelOrder(88)); }), "failure");
    }

    // Removing an empty list of cart items finishes without sending any request.
    void removeNothingSendsNothing()
    {
        TestEnvironment env;
        StoreRepository repository(env.client());
        await(repository.removeCartItems({}));
        QCOMPARE(env.service().requests().size(), 0);
    }

    // Each row gives the replies in order, the number of create requests expected, and the
    // resulting failure.
    void orderResend_data()
    {
        QTest::addColumn<QList<ScriptedReply>>("replies");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("failure");
        const ScriptedReply created = ScriptedReply::ok(R"({"orderId":88,"amount":59.8,"trxNo":"T1"})");
        // A 400 is followed by a second attempt, which gets the created order.
        QTest::newRow("form refused, then created")
            << QList<ScriptedReply>{ScriptedReply::json("{}", 400), created} << 2 << "none";
        // The list holds one reply, yet the row expects two attempts and ends with a wrapped 422.
        QTest::newRow("form refused twice")
            << QList<ScriptedReply>{ScriptedReply::json("{}", 422)} << 2 << "request 422";
        // A reply that never comes times out as -1 and is not resent.
        QTest::newRow("time-out") << QList<ScriptedReply>{ScriptedReply::never(), created} << 1 << "request -1";
        QTest::newRow("dropped connection")
            << QList<ScriptedReply>{ScriptedReply::closed(), created} << 1 << "request -999";
        QTest::newRow("server error") << QList<ScriptedReply>{ScriptedReply::json("{}", 500), created} << 1
                                      << "request 500";
        // A refusal by code in a normal envelope is not resent either.
        QTest::newRow("refused by code") << QList<ScriptedReply>{ScriptedReply::json(R"({"ok":true,"code":5})"),
                                                                 created}
                                         << 1 << "direct 5 请求失败";
    }
    void orderResend()
    {
        QFETCH(QList<ScriptedReply>, replies);
        TestEnvironment env;
        // Shortened timeouts let the row whose reply never comes fail without a long wait.
        env.client().setTimeouts({2000, 2000, 300});
        const QString path = TestEnvironment::apiPath("/store/orders/create");
        // Replies are served in list order, one per request to the path.
        env.service().onSequence("POST", path, replies);
        StoreRepository repository(env.client());
        StoreOrderCreateResult result;
        QTEST(failureOf([&] { result = await(repository.createOrder(5, QString(), {3, 7}, QString())); }), "failure");
        const auto sent = env.service().requestsTo(path);
        QTEST(int(sent.size()), "attempts");
        // The first attempt sends the cart ids as a JSON array and leaves out the empty note and
        // coupon.
        QCOMPARE(sent.first().body, QByteArray(R"({"addressId":5,"cartIds":[3,7]})"));
        if (sent.size() > 1)
            QCOMPARE(sent.at(1).body, QByteArray(R"({"addressId":5,"cartIds":"3,7"})"));
        // The trade number is checked only when a second attempt was answered by the created
        // reply.
        if (sent.size() == 2 && replies.size() == 2)
            QCOMPARE(result.trxNo, "T1");
    }
};

} // namespace morvane

// The tests need no GUI, so a GUI-less application runs them.
QTEST_GUILESS_MAIN(morvane::StoreRepositoryTest)
#include "tst_store_repository.moc"
