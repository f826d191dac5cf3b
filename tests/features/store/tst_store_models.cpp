#include "core/json/Json.h"
#include "features/store/data/models/StoreModels.h"

#include <QTest>

namespace morvane {

namespace {

json::object objectOf(const QByteArray &text)
{
    // Every caller passes text that is a JSON object literal.
    return json::parse(text)->as_object();
}

QString orNone(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("<none>");
}

template<typename T>
QString orNone(const std::optional<T> &value)
{
    // Formats numeric optionals with QString::number, so a count of 3 shows as "3".
    return value ? QString::number(*value) : QStringLiteral("<none>");
}

// Fixed origins passed to resolveStoreImageUrlOn so the expected URLs do not depend on configured
// hosts; the port and path show that both are kept in the result.
const QString resources = QStringLiteral("http://res.example:81/res");
const QString site = QStringLiteral("https://site.example:8443");

} // namespace

class StoreModelsTest : public QObject
{
    Q_OBJECT
private slots:
    // id reads an integer, a string of digits, or a real truncated toward zero (-4.9 gives -4),
    // and anything unreadable gives 0. title reads text, a number (12.0 gives "12") or a boolean
    // ("true"), while null or absent gives an empty string.
    void category_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << QByteArray(R"({"id":3,"title":"图书","slug":"books"})") << qint64(3) << "图书";
        QTest::newRow("id text, title number") << QByteArray(R"({"id":"15","title":7})") << qint64(15) << "7";
        QTest::newRow("id real truncated, title real")
            << QByteArray(R"({"id":-4.9,"title":12.0})") << qint64(-4) << "12";
        QTest::newRow("id x, title bool") << QByteArray(R"({"id":"x","title":true})") << qint64(0) << "true";
        QTest::newRow("absent and null") << QByteArray(R"({"title":null})") << qint64(0) << "";
    }
    void category()
    {
        QFETCH(QByteArray, json);
        const StoreCategory c = StoreCategory::fromJson(objectOf(json));
        QTEST(c.id, "id");
        QTEST(c.title, "title");
    }

    // price reads a number or a numeric string, and "x" gives 0. A salePrice of 0 is still
    // present, but displayPrice falls back to price, so only a positive sale price wins. A blank
    // thumbnail is absent, and any other is kept untrimmed. viewCount "abc" gives 0, while null
    // gives none.
    void productSummary_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("salePrice");
        QTest::addColumn<double>("displayPrice");
        QTest::addColumn<QString>("viewCount");
        QTest::newRow("sale price wins") << QByteArray(
            R"({"price":30,"salePrice":20,"viewCount":3,"thumbnail":"a.png"})")
                                         << "a.png" << 30.0 << "20" << 20.0 << "3";
        QTest::newRow("sale price 0") << QByteArray(R"({"price":30,"salePrice":0})") << "<none>" << 30.0 << "0" << 30.0
                                      << "<none>";
        QTest::newRow("sale price text") << QByteArray(R"({"price":"25","salePrice":"19.9"})") << "<none>" << 25.0
                                         << "19.9" << 19.9 << "<none>";
        QTest::newRow("blank thumbnail, odd counts")
            << QByteArray(R"({"price":"x","thumbnail":"   ","viewCount":"abc"})") << "<none>" << 0.0 << "<none>" << 0.0
            << "0";
        QTest::newRow("thumbnail keeps its spaces") << QByteArray(R"({"thumbnail":" uploads/a.png ","viewCount":null})")
                                                    << " uploads/a.png " << 0.0 << "<none>" << 0.0 << "<none>";
    }
    void productSummary()
    {
        QFETCH(QByteArray, json);
        const StoreProductSummary p = StoreProductSummary::fromJson(objectOf(json));
        QTEST(orNone(p.thumbnail), "thumbnail");
        QTEST(p.price, "price");
        QTEST(orNone(p.salePrice), "salePrice");
        QTEST(p.displayPrice(), "displayPrice");
        QTEST(orNone(p.viewCount), "viewCount");
    }

    void lists()
    {
        // Only objects of a list count; a list that is no array is empty.
        const auto page = StoreProductListResponse::fromJson(objectOf(R"({"list":[5,{"id":9},"x",null]})"), 12);
        QCOMPARE(page.list.size(), 1);
        QCOMPARE(page.list.first().id, 9);
        // With no page or totalPages the defaults are 1 and 0; in the next reply the string "2"
        // and the real 3.0 both read as integers.
        QCOMPARE(page.page, 1);
        QCOMPARE(page.totalPages, 0);
        const auto next =
            StoreProductListResponse::fromJson(objectOf(R"({"list":{},"page":"2","totalPages":3.0})"), 12);
        QVERIFY(next.list.isEmpty());
        QCOMPARE(next.page, 2);
        QCOMPARE(next.totalPages, 3);

        // displayPrice is 80 from the sale price. Blank content is absent, while summary keeps its
        // leading space. categories keeps only its object entry, and relevant entries are read as
        // product summaries.
        const auto detail = StoreProductDetail::fromJson(objectOf(
            R"({"id":5,"price":100,"salePrice":80,"content":"  ","summary":" 简介",)"
            R"("categories":[{"id":1,"title":"图书"},1],"relevant":[{"id":6,"title":"练习册","price":9.9}]})"));
        QCOMPARE(detail.displayPrice(), 80.0);
        QVERIFY(!detail.content);
        QCOMPARE(orNone(detail.summary), " 简介");
        QCOMPARE(detail.categories.size(), 1);
        QCOMPARE(detail.categories.first().title, "图书");
        QCOMPARE(detail.relevant.size(), 1);
        QCOMPARE(detail.relevant.first().price, 9.9);

        // The numeric ns is read into the text "1001", and the absent payStatus stays empty.
        const auto orders =
            StoreOrderListResponse::fromJson(objectOf(R"({"list":[{"id":88,"ns":1001}],"total":1})"), 10);
        QCOMPARE(orders.list.size(), 1);
        QCOMPARE(orders.list.first().ns, "1001");
        QVERIFY(!orders.list.first().payStatus);
    }

    // selected is true only for a JSON true. productCount defaults to 1 when it is absent, null or
    // unreadable.
    void cartLineFlagAndCount_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<qint64>("count");
        QTest::newRow("true") << QByteArray(R"({"selected":true,"productCount":2})") << true << qint64(2);
        QTest::newRow("1") << QByteArray(R"({"selected":1})") << false << qint64(1);
        QTest::newRow("text true") << QByteArray(R"({"selected":"true","productCount":"x"})") << false << qint64(1);
        QTest::newRow("absent") << QByteArray(R"({"productCount":null})") << false << qint64(1);
    }
    void cartLineFlagAndCount()
    {
        QFETCH(QByteArray, json);
        const StoreCartItem item = StoreCartItem::fromJson(objectOf(json));
        QTEST(item.selected, "selected");
        QTEST(item.productCount, "count");
    }

    void cartAndOrderValues()
    {
        // productThumbnail keeps its leading space, an empty productSpec is absent, and the string
        // "19.8" reads as a number; the summary below likewise reads "3" as an integer.
        const auto item = StoreCartItem::fromJson(objectOf(
            R"({"id":3,"productTitle":"A","productThumbnail":" x.png","productSpec":"","productPrice":9.9,"shouldPayPrice":"19.8"})"));
        QCOMPARE(orNone(item.productThumbnail), " x.png");
        QVERIFY(!item.productSpec);
        QCOMPARE(item.shouldPayPrice, 19.8);

        const auto summary = StoreCartSummary::fromJson(objectOf(R"({"selectedCount":"3","totalPrice":59.8})"));
        QCOMPARE(summary.selectedCount, 3);
        QCOMPARE(summary.totalPrice, 59.8);

        // payStatus given as text stays text. deliveryAddressText joins province, district and
        // detail with single spaces, skipping the blank city, and an empty object gives an empty
        // string. Items default productCount to 1 and read payAmount "5" as 5.
        const auto order = StoreOrderDetail::fromJson(objectOf(
            R"({"id":88,"payStatus":"9","deliveryAddrProvince":"广东省","deliveryAddrCity":" ",)"
            R"("deliveryAddrDistrict":"南山区","deliveryAddrDetail":"科技园1号","items":[{"id":1,"payAmount":"5"}],"trxNo":"T1"})"));
        QCOMPARE(orNone(order.payStatus), "9");
        QCOMPARE(order.deliveryAddressText(), "广东省 南山区 科技园1号");
        QCOMPARE(order.items.size(), 1);
        QCOMPARE(order.items.first().productCount, 1);
        QCOMPARE(order.items.first().payAmount, 5.0);
        QCOMPARE(StoreOrderDetail::fromJson(objectOf("{}")).deliveryAddressText(), QString());

        // orderId reads the string "88" as a number, and trxNo turns the number 123 into text.
        const auto created =
            StoreOrderCreateResult::fromJson(objectOf(R"({"orderId":"88","amount":59.8,"trxNo":123})"));
        QCOMPARE(created.orderId, 88);
        QCOMPARE(created.trxNo, "123");
    }

    // regionText joins the non-empty province, city and district with spaces, and fullAddress adds
    // detail; isDefault is true only for a JSON true, so 1 gives false.
    void address_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("full");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("empty city") << QByteArray(
            R"({"province":"广东省","city":"","district":"南山区","detail":"科技园1号","isDefault":true})")
                                    << "广东省 南山区"
                                    << "广东省 南山区 科技园1号" << true;
        QTest::newRow("no region") << QByteArray(R"({"detail":"科技园1号","isDefault":1})") << ""
                                   << "科技园1号" << false;
    }
    void address()
    {
        QFETCH(QByteArray, json);
        const StoreAddress a = StoreAddress::fromJson(objectOf(json));
        QTEST(a.regionText(), "region");
        QTEST(a.fullAddress(), "full");
        QTEST(a.isDefault, "isDefault");
    }

    void resolveImage_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("absolute") << "https://cdn.example/a.png"
                                  << "https://cdn.example/a.png";
        QTest::newRow("absolute http, trimmed") << "  http://cdn.example/a.png "
                                                << "http://cdn.example/a.png";
        QTest::newRow("protocol-relative") << "//cdn.example/a.png"
                                           << "https://cdn.example/a.png";
        QTest::newRow("data") << "data:image/png;base64,AAAA"
                              << "data:image/png;base64,AAAA";
        QTest::newRow("uploads with backslashes") << "uploads\\store\\a.png" << site + "/uploads/store/a.png";
        QTest::newRow("site path with slash") << "/static/a.png" << site + "/static/a.png";
        QTest::newRow("attachment") << "attachment/a.png" << site + "/attachment/a.png";
        QTest::newRow("statics") << "/statics/a.png" << site + "/statics/a.png";
        QTest::newRow("storage") << "storage/a.png" << site + "/storage/a.png";
        QTest::newRow("upload") << "/upload/a.png" << site + "/upload/a.png";
        QTest::newRow("other relative") << "store/a.png" << resources + "/store/a.png";
        QTest::newRow("other rooted") << "/images/a.png" << resources + "/images/a.png";
        QTest::newRow("site path in capitals") << "/Uploads/a.png" << resources + "/Uploads/a.png";
        QTest::newRow("scheme in capitals") << "HTTPS://cdn.example/a.png" << resources + "/HTTPS://cdn.example/a.png";
        QTest::newRow("prefix needs its slash") << "uploadsx/a.png" << resources + "/uploadsx/a.png";
        QTest::newRow("blank") << "   "
                               << "<none>";
    }
    void resolveImage()
    {
        QFETCH(QString, value);
        QTEST(orNone(resolveStoreImageUrlOn(resources, site, value)), "resolved");
        QVERIFY(!resolveStoreImageUrlOn(resources, site, std::nullopt));
    }

    // Values are rounded to two decimals. A whole result drops the decimals, and any other result
    // keeps both digits (12.5 gives "12.50", 0.125 gives "0.13"). 0.1 + 0.2 + 0.7, not exactly 1
    // in binary, still shows "1". NaN shows "0".
    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("100") << 100.0 << "100";
        QTest::newRow("12.5") << 12.5 << "12.50";
        QTest::newRow("99.9") << 99.9 << "99.90";
        QTest::newRow("0.1") << 0.1 << "0.10";
        QTest::newRow("0.125") << 0.125 << "0.13";
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("-3") << -3.0 << "-3";
        QTest::newRow("-0.5") << -0.5 << "-0.50";
        QTest::newRow("whole after sums") << 0.1 + 0.2 + 0.7 << "1";
        QTest::newRow("not a number") << qQNaN() << "0";
    }
    void money()
    {
        QFETCH(double, value);
        QTEST(formatMoney(value), "text");
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::StoreModelsTest)
#include "tst_store_models.moc"
