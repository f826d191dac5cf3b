/*
 * Serves a demo store to the app: a fixed catalogue of 35 products (plus benchmark extras) in five
 * categories, generated product pictures, and in-memory carts, orders and address books kept per
 * account. registerStore is queued as a demo feature during static initialisation and mounts
 * catalogue, cart, order and address endpoints on the fake service. Each account handler finds the
 * caller's Shop through shopOf, which seeds a new account with a sample cart, two addresses and
 * one order per state, then changes it in place. Catalogue replies mix thumbnail address forms and
 * HTML descriptions, and the picture routes draw PNGs for any p-N or detail-N file name. Unpaid
 * orders become paid when settlePaidOrders sees their transaction number paid by the demo phone.
 */
#include "DemoAuth.h"
#include "DemoPictures.h"
#include "DemoReplies.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// The store: categories, products whose pictures come from every kind of
// address the app resolves, HTML descriptions, and per learner a cart,
// orders in each state and an address book.
namespace morvane::demo {

using service::RecordedRequest;

namespace {

// The sample catalogue holds 5 categories of 7 titles, which gives this count; ids above it are
// benchmark products and get an absolute thumbnail in thumbnailOf.
constexpr int productCount = 35;
constexpr int pageSizeDefault = 12;

// One catalogue entry; salePrice, when set, replaces price in cart and order amounts through
// unitPrice.
struct Product
{
    int id;
    int categoryId;
    QString title;
    double price;
    double salePrice; // 0: none
    QString spec;
};

const QList<std::pair<int, QString>> &categories()
{
    // Category ids run 1 to 5 in order, so the detail reply finds a product's category by position
    // at categoryId - 1.
    static const QList<std::pair<int, QString>> list{{1, QStringLiteral("编程图书")},
                                                     {2, QStringLiteral("学习文具")},
                                                     {3, QStringLiteral("电子积木")},
                                                     {4, QStringLiteral("在线课程")},
                                                     {5, QStringLiteral("周边礼品")}};
    return list;
}

const QList<Product> &products()
{
    // Built once on first use; benchScale() must already hold its final items count by then,
    // because later changes never reach the list.
    static const QList<Product> list = [] {
        static const QStringList names[5] = {
            {QStringLiteral("C++ 入门精讲"), QStringLiteral("Python 趣味编程"), QStringLiteral("算法图解少儿版"),
             QStringLiteral("Scratch 创意项目"), QStringLiteral("信息学奥赛一本通"), QStringLiteral("Java 小课堂"),
             QStringLiteral("数据结构漫画")},
            {QStringLiteral("方格草稿本"), QStringLiteral("程序员铅笔套装"), QStringLiteral("键盘鼠标垫"),
             QStringLiteral("流程图模板尺"), QStringLiteral("便利贴组合"), QStringLiteral("代码笔记本"),
             QStringLiteral("荧光笔六色")},
            {QStringLiteral("编程机器人套件"), QStringLiteral("Arduino 入门盒"), QStringLiteral("传感器大礼包"),
             QStringLiteral("LED 点阵屏"), QStringLiteral("智能小车"), QStringLiteral("电路积木 100 件"),
             QStringLiteral("遥控模块")},
            {QStringLiteral("C++ 竞赛冲刺课"), QStringLiteral("Python 数据分析课"), QStringLiteral("图形化编程启蒙课"),
             QStringLiteral("网页制作入门课"), QStringLiteral("算法提高课"), QStringLiteral("Linux 命令行课"),
             QStringLiteral("AI 入门体验课")},
            {QStringLiteral("Morvane 帆布包"), QStringLiteral("吉祥物公仔"), QStringLiteral("定制水杯"),
             QStringLiteral("徽章盲盒"), QStringLiteral("极客 T 恤"), QStringLiteral("冰箱贴套装"),
             // A title that reads as markup, with a picture no one serves: shown as written, never fetched.
             QStringLiteral("<b>标签</b>贴纸 a<b 与 b>c <img src=\"http://127.0.0.1:8788/probe.png\">")}};
        QList<Product> all;
        int id = 1;
        // Ids run on across categories: 1 to 7 in category 1, 8 to 14 in category 2, and so on.
        for (int category = 1; category <= 5; ++category) {
            for (const QString &name : names[category - 1]) {
                // Prices step by 10 from 19.9. Id 1 gives 37 % 23 = 14, so 159.9. Id 3 gives 19,
                // so 209.9, with a sale price of round(1679.2) / 10 = 167.9. Id 8 gives 219.9 and
                // sells at 229.9.
                const double price = 19.9 + (id * 37 % 23) * 10;
                // Every third product is on sale; one sells above its price.
                double sale = id % 3 == 0 ? std::round(price * 0.8 * 10) / 10 : 0;
                if (id == 8)
                    sale = price + 10;
                all.append({id, category, name, price, sale,
                            category == 4 ? QStringLiteral("一年有效") : QStringLiteral("标准款")});
                ++id;
            }
        }
        // Benchmark products continue the ids up to items, cycle through categories by id % 5 + 1
        // and have no sale price; id 36 lands in category 2 at 29.9 + 2 × 10 = 49.9.
        for (; id <= benchScale().items; ++id)
            all.append({id, id % 5 + 1, QStringLiteral("编程好物 %1 号").arg(id), 29.9 + id % 17 * 10, 0,
                        QStringLiteral("标准款")});
        return all;
    }();
    return list;
}

// Linear search by id. The pointer refers into the static list, so it stays valid; unknown ids
// give null, which callers turn into a refusal or into empty titles and zero prices.
const Product *productById(int id)
{
    for (const Product &p : products()) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

QString hostOf(const RecordedRequest &request)
{
    // Absolute picture addresses are built from the Host header so they point back at whatever
    // address the request used; without that header a fixed local address stands in.
    const QByteArray host = request.header("host");
    return QString::fromLatin1(host.isEmpty() ? QByteArray("127.0.0.1:8787") : host);
}

// A small picture for the data: address (drawn once).
QString dataPicture()
{
    // Drawn once as a 48×48 image with three bytes per pixel, with a ring wherever the distance
    // from the centre lies between 9 and 19.
    static const QString text = [] {
        const int size = 48;
        QByteArray rows;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const bool ring = std::abs(std::hypot(x - 24, y - 24) - 14) < 5;
                rows.append(char(ring ? 233 : 255)).append(char(ring ? 30 : 243)).append(char(ring ? 99 : 224));
            }
        }
        // The encoded PNG is embedded as base64, so this thumbnail needs no request to the
        // service.
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(encodePng(size, size, rows).toBase64());
    }();
    return text;
}

// The thumbnail as the service would store it, one kind of address after
// another: absolute, site path, site path with backslashes, resource path,
// data:, none; product 5 is protocol-relative and product 11 missing.
QJsonValue thumbnailOf(int id, const RecordedRequest &request)
{
    // Ids beyond the catalogue always get an absolute address. Sample ids cycle by id % 6: id 6 is
    // absolute, 7 a site path, 8 a padded backslash path, 9 a bare resource path, 10 data:, and 17
    // none.
    const QString file = QStringLiteral("p-%1.png").arg(id);
    if (id > productCount)
        return QStringLiteral("http://%1/cdn/store/%2").arg(hostOf(request), file);
    // Checked before the cycle, because id 5 would otherwise fall on the none case.
    if (id == 5)
        return QStringLiteral("//%1/cdn/store/%2").arg(hostOf(request), file);
    // pictureReply does not match this file name, so a fetch of it gets a 404.
    if (id == 11)
        return QStringLiteral("uploads/store/missing-%1.png").arg(id);
    switch (id % 6) {
    case 0:
        return QStringLiteral("http://%1/cdn/store/%2").arg(hostOf(request), file);
    case 1:
        return QStringLiteral("/uploads/store/") + file;
    case 2:
        // The surrounding spaces and the backslashes are part of the stored value.
        return QStringLiteral(" uploads\\store\\%1 ").arg(file);
    case 3:
        return QStringLiteral("store/") + file;
    case 4:
        return dataPicture();
    default:
        // A JSON null, so the thumbnail key is present but has no address.
        return QJsonValue();
    }
}

QJsonObject summaryJson(const Product &p, const RecordedRequest &request)
{
    // The list card for a product. salePrice appears only when set, and the counts are left out
    // for ids divisible by 7 or by 4, so id 28 carries neither while id 3 shows 159 views and 21
    // comments.
    QJsonObject o{{"id", p.id},
                  {"title", p.title},
                  {"slug", QStringLiteral("product-%1").arg(p.id)},
                  {"price", p.price},
                  {"thumbnail", thumbnailOf(p.id, request)}};
    if (p.salePrice > 0)
        o.insert("salePrice", p.salePrice);
    // Some products have never been seen or discussed.
    if (p.id % 7 != 0)
        o.insert("viewCount", p.id * 53 % 400);
    if (p.id % 4 != 0)
        o.insert("commentCount", p.id * 7 % 30);
    return o;
}

QString descriptionOf(const Product &p)
{
    // A description that is blank but not empty.
    if (p.id == 9)
        return QStringLiteral("   ");
    // References the app must never fetch (the probe logs any), a quoted
    // '>' and a width with decimals.
    if (p.id == 1)
        return QStringLiteral("<h3>为什么选择「%1」</h3>"
                              "<table background=\"/probe/store-table.png\"><tr><td "
                              "style=\"background-image:url(/probe/store-css.png)\">"
                              "表格背景与样式里的地址都不会加载。</td></tr></table>"
                              "<img alt=\"a>b\" src=\"/uploads/store/detail-1.png\" width=\"200.5\">"
                              "<p>上图宽 200.5，图注 alt 为 a>b。</p>")
            .arg(p.title);
    // The usual description escapes the title for HTML and links this id's detail picture. It adds
    // a lazy image whose data-src names the detail picture of id % 5 + 1, an unquoted src, and one
    // external and one site link; for id 7 the lazy image is detail-3.png.
    return QStringLiteral("<h3>为什么选择「%1」</h3>"
                          "<p>专为 8–16 岁的编程学习者准备，<b>边学边练</b>，配合 Morvane 题表使用效果更好。</p>"
                          "<img src=\"/uploads/store/detail-%2.png\" width=\"480\" alt=\"细节图\">"
                          "<ul><li>配套练习题 30 道</li><li>讲解视频随书附赠</li><li>家长也能看懂的说明</li></ul>"
                          "<p>更多细节：</p>"
                          "<img src=\"\" data-src=\"store/detail-%3.png\" alt=\"懒加载图\">"
                          "<img src=uploads/store/p-%2.png width=200>"
                          "<p>了解<a href=\"https://example.com/morvane-store\">官方店铺</a>或查看"
                          "<a href=\"/help/shipping\">配送说明</a>。</p>")
        .arg(p.title.toHtmlEscaped())
        .arg(p.id)
        .arg(p.id % 5 + 1);
}

// --- pictures ---------------------------------------------------------------

QByteArray productPng(int id, bool wide)
{
    // Drawn pictures are cached for the life of the process; the key is negated for wide pictures
    // so that the square and the banner of one id are kept apart.
    static QHash<int, QByteArray> drawn;
    const int key = wide ? -id : id;
    if (drawn.contains(key))
        return drawn.value(key);
    static const int colours[6][3] = {{66, 133, 244}, {255, 167, 38}, {102, 187, 106},
                                      {171, 71, 188}, {239, 83, 80},  {38, 198, 218}};
    // The colour is picked by id % 6, so ids six apart look alike.
    const int *c = colours[id % 6];
    // Product pictures are 360 pixels square; detail banners are 640 by 360.
    const int width = wide ? 640 : 360, height = 360;
    QByteArray rows;
    rows.reserve(width * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A light ground with a round "product" in the middle.
            const double d = std::hypot(x - width / 2.0, y - height / 2.0);
            const bool body = d < 110;
            const bool shine = std::hypot(x - width / 2.0 + 40, y - height / 2.0 + 40) < 26;
            for (int k = 0; k < 3; ++k) {
                // The ground brightens from 236 on the top row to 253 on the bottom row, tinted by
                // a sixth of the colour and capped at 255.
                const int ground = 236 + (y * 18 / height);
                rows.append(char(shine ? 255 : body ? c[k] : std::min(255, (ground + c[k] / 6))));
            }
        }
    }
    // Stored before returning so that later requests for the same key skip the drawing.
    drawn.insert(key, encodePng(width, height, rows));
    return drawn.value(key);
}

service::ScriptedReply pictureReply(const RecordedRequest &request)
{
    // Only the trailing file name matters, so all three picture routes serve the same pictures;
    // detail-N gives the wide banner and p-N the square.
    static const QRegularExpression name(QStringLiteral(R"((p|detail)-(\d+)\.png$)"));
    const auto match = name.match(request.path);
    if (!match.hasMatch())
        return service::ScriptedReply::json("{}", 404);
    return pngReply(productPng(match.captured(2).toInt(), match.captured(1) == QLatin1String("detail")));
}

// --- the learner's cart, orders and addresses --------------------------------

struct CartLine
{
    // The cart line's own id, separate from productId; the select, remove, update and order-create
    // endpoints name lines by this id.
    int id;
    int productId;
    int count;
    // Only selected lines count in the summary, and only they go into an order when no cart ids
    // are given.
    bool selected;
};

struct OrderLine
{
    int productId;
    int count;
};

// A placed order. Its lines copy product and count at checkout, while amounts are recomputed from
// current prices each time they are shown.
struct Order
{
    int id;
    // The order number shown to the learner; endpoints look orders up by id instead.
    QString ns;
    QList<OrderLine> lines;
    int state; // 0 unpaid, 1 paid, 2 shipped, 3 completed, 4 cancelled
    QString buyerMsg;
    // A copy of the address-book entry taken at checkout, so later edits to the book leave it
    // unchanged.
    QJsonObject address;
    // The transaction number the demo phone pays against. Prepay replaces it, and settlePaidOrders
    // checks only the current one.
    QString trxNo;
};

// Everything one account has in the store; the next* counters hand out ids per account, starting
// above the seeded ids.
struct Shop
{
    QList<CartLine> cart;
    QList<Order> orders;
    QList<QJsonObject> addresses;
    int nextCartId = 100;
    int nextOrderId = 9000;
    int nextAddressId = 60;
    int nextTrx = 1;
};

QJsonObject addressJson(int id, const QString &name, const QString &mobile, const QString &province,
                        const QString &city, const QString &district, const QString &detail, bool isDefault)
{
    return {{"id", id},
            {"username", name},
            {"mobile", mobile},
            {"province", province},
            {"city", city},
            {"district", district},
            {"detail", detail},
            {"zipcode", "518000"},
            {"isDefault", isDefault}};
}

Shop &shopOf(const RecordedRequest &request)
{
    // Shops live for the life of the process, one per account as accountOf resolves it.
    static QHash<int, Shop> shops;
    const int account = accountOf(request);
    // An account's first request seeds three cart lines (the third unselected), two addresses with
    // 51 as the default, and orders 8001 to 8005 in states 0 to 4, all delivering to address 51.
    if (!shops.contains(account)) {
        Shop shop;
        shop.cart = {{1, 1, 1, true}, {2, 15, 2, true}, {3, 24, 1, false}};
        shop.addresses = {
            addressJson(51, QStringLiteral("王小明"), QStringLiteral("13800000001"), QStringLiteral("广东省"),
                        QStringLiteral("深圳市"), QStringLiteral("南山区"), QStringLiteral("科技园路 1 号"), true),
            addressJson(52, QStringLiteral("王妈妈"), QStringLiteral("13900000002"), QStringLiteral("北京市"),
                        QStringLiteral("北京市"), QStringLiteral("海淀区"), QStringLiteral("中关村大街 27 号"), false)};
        const QJsonObject home = shop.addresses.first();
        shop.orders = {{8001, QStringLiteral("S20261201001"), {{3, 1}}, 0, {}, home, QStringLiteral("T-8001")},
                       {8002,
                        QStringLiteral("S20261125002"),
                        {{16, 2}, {17, 1}},
                        1,
                        QStringLiteral("请周末送达"),
                        home,
                        QStringLiteral("T-8002")},
                       {8003, QStringLiteral("S20261118003"), {{22, 1}}, 2, {}, home, QStringLiteral("T-8003")},
                       {8004, QStringLiteral("S20261102004"), {{29, 1}}, 3, {}, home, QStringLiteral("T-8004")},
                       {8005, QStringLiteral("S20261020005"), {{30, 3}}, 4, {}, home, QStringLiteral("T-8005")}};
        shops.insert(account, shop);
    }
    // Returned by reference so handlers change the stored shop rather than a copy.
    return shops[account];
}

double unitPrice(const Product &p)
{
    // Any sale price, even one above the list price such as product 8's, replaces the price.
    return p.salePrice > 0 ? p.salePrice : p.price;
}

double money(double value)
{
    // Rounds to cents so sums of floating prices keep at most two decimals; for example, 2 × 167.9
    // gives 335.8.
    return std::round(value * 100) / 100;
}

QJsonObject cartLineJson(const CartLine &line, const RecordedRequest &request)
{
    // An unknown product still yields a line, with an empty title and zero prices.
    const Product *p = productById(line.productId);
    const double unit = p ? unitPrice(*p) : 0;
    // This thumbnail is always the absolute store address, unlike the mixed forms from
    // thumbnailOf.
    return {
        {"id", line.id},
        {"productId", line.productId},
        {"productType", "goods"},
        {"productTitle", p ? p->title : QString()},
        {"productThumbnail", QStringLiteral("http://%1/cdn/store/p-%2.png").arg(hostOf(request)).arg(line.productId)},
        {"productSpec", p ? p->spec : QString()},
        {"productCount", line.count},
        {"productPrice", unit},
        {"shouldPayPrice", money(unit * line.count)},
        {"selected", line.selected}};
}

double orderAmount(const Order &order)
{
    // Lines whose product is unknown add nothing to the total.
    double sum = 0;
    for (const OrderLine &line : order.lines) {
        if (const Product *p = productById(line.productId))
            sum += unitPrice(*p) * line.count;
    }
    return money(sum);
}

// An unpaid order whose number the demo phone paid becomes paid.
void settlePaidOrders(Shop &shop)
{
    // Only unpaid orders move, so a cancelled order stays cancelled even if its number was paid.
    for (Order &order : shop.orders) {
        if (order.state == 0 && demoPaymentScanned(order.trxNo))
            order.state = 1;
    }
}

QJsonObject orderJson(const Order &order, const RecordedRequest &request, bool detail)
{
    // Both tables are indexed by state, so state must lie between 0 and 4.
    static const char *trade[] = {"待付款", "待发货", "已发货", "已完成", "已取消"};
    static const char *delivery[] = {"未发货", "未发货", "已发货", "已签收", "未发货"};
    // The title is the first product's, plus the number of lines (not units) when there are
    // several: order 8002, with lines for products 16 and 17, shows product 16's title followed by
    // 等 2 件.
    const Product *first = order.lines.isEmpty() ? nullptr : productById(order.lines.first().productId);
    QString title = first ? first->title : QString();
    if (order.lines.size() > 1)
        title += QStringLiteral(" 等 %1 件").arg(order.lines.size());
    // States 1 to 3 count as paid; unpaid and cancelled orders do not.
    const bool paid = order.state >= 1 && order.state <= 3;
    QJsonObject o{{"id", order.id},
                  {"ns", order.ns},
                  {"productTitle", title},
                  {"orderRealAmount", orderAmount(order)},
                  {"orderTotalAmount", orderAmount(order)},
                  {"payStatus", paid ? 9 : 0},
                  {"payStatusStr", QString::fromUtf8(paid ? "已支付" : "未支付")},
                  {"tradeStatus", order.state},
                  {"tradeStatusStr", QString::fromUtf8(trade[order.state])},
                  {"deliveryStatusStr", QString::fromUtf8(delivery[order.state])}};
    // The list shows only this summary; the detail adds the lines, the buyer message, the
    // transaction number and the delivery address.
    if (!detail)
        return o;
    QJsonArray items;
    int itemId = 1;
    for (const OrderLine &line : order.lines) {
        const Product *p = productById(line.productId);
        // Item ids are the order id times ten plus a running number, so order 8002 has items 80021
        // and 80022.
        items.append(
            QJsonObject{{"id", order.id * 10 + itemId++},
                        {"productId", line.productId},
                        {"productTitle", p ? p->title : QString()},
                        {"productThumbnail",
                         QStringLiteral("http://%1/cdn/store/p-%2.png").arg(hostOf(request)).arg(line.productId)},
                        {"productSpec", p ? p->spec : QString()},
                        {"productCount", line.count},
                        {"payAmount", p ? money(unitPrice(*p) * line.count) : 0}});
    }
    o.insert("items", items);
    o.insert("buyerMsg", order.buyerMsg);
    o.insert("trxNo", order.trxNo);
    const QJsonObject &a = order.address;
    // When checkout matched no address, the object here is empty, the values are undefined and
    // inserting them leaves these keys out of the reply.
    o.insert("deliveryAddrUsername", a.value("username"));
    o.insert("deliveryAddrMobile", a.value("mobile"));
    o.insert("deliveryAddrProvince", a.value("province"));
    o.insert("deliveryAddrCity", a.value("city"));
    o.insert("deliveryAddrDistrict", a.value("district"));
    o.insert("deliveryAddrDetail", a.value("detail"));
    return o;
}

Order *orderById(Shop &shop, int id)
{
    // Returns null for unknown ids, and each caller answers that with a refusal.
    for (Order &order : shop.orders) {
        if (order.id == id)
            return &order;
    }
    return nullptr;
}

// "3,7" or [3,7].
QList<int> idsOf(const QJsonValue &value)
{
    QList<int> ids;
    if (value.isArray()) {
        // Array elements that are not numbers become 0.
        for (const QJsonValue &v : value.toArray())
            ids.append(v.toInt());
    } else {
        // Parts that do not parse become 0, and empty parts between commas are skipped, so "3,,7"
        // gives 3 and 7; any value that is neither an array nor a string gives an empty list.
        for (const QString &part : value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids.append(part.trimmed().toInt());
    }
    return ids;
}

service::ScriptedReply done()
{
    // The success envelope with a null data field.
    return ok(QJsonValue());
}

// A refusal the store sends inside a successful reply.
service::ScriptedReply storeRefusal(int code, const QString &msg)
{
    // Unlike refusal, ok stays true, no status is given and no data is sent; only code and msg
    // carry the failure.
    return service::ScriptedReply::json(
        QJsonDocument(QJsonObject{{"ok", true}, {"code", code}, {"msg", msg}}).toJson(QJsonDocument::Compact));
}

QJsonObject page(const QList<const Product *> &found, int pageNo, int size, const RecordedRequest &request)
{
    QJsonArray list;
    // Slices page pageNo: with 35 products and size 12, page 3 covers indices 24 to 34 and
    // totalPages is (35 + 11) / 12 = 3. A page past the end gives an empty list with the same
    // totals.
    for (int i = (pageNo - 1) * size; i < std::min<int>(int(found.size()), pageNo * size); ++i)
        list.append(summaryJson(*found.at(i), request));
    const int totalPages = (int(found.size()) + size - 1) / size;
    return {{"list", list}, {"page", pageNo}, {"size", size}, {"total", found.size()}, {"totalPages", totalPages}};
}

void registerCatalogue(service::FakeService &service)
{
    service.on("GET", "/api/v1/store/categories", [](const RecordedRequest &) {
        QJsonArray list;
        for (const auto &[id, title] : categories())
            list.append(QJsonObject{{"id", id}, {"title", title}, {"slug", QStringLiteral("c%1").arg(id)}});
        return ok(list);
    });
    service.on("GET", "/api/v1/store/products", [](const RecordedRequest &request) {
        // A missing or non-positive page becomes 1, and size is held between 1 and 50.
        const int pageNo = std::max(1, request.queryValue("page").toInt());
        const int size = std::clamp(request.queryValue("size").toInt(), 1, 50);
        const QString category = request.queryValue("categoryId");
        QList<const Product *> found;
        for (const Product &p : products()) {
            // Without categoryId every product is listed; a value that is not a number reads as 0
            // and matches nothing.
            if (category.isEmpty() || p.categoryId == category.toInt())
                found.append(&p);
        }
        return ok(page(found, pageNo, size ? size : pageSizeDefault, request));
    });
    service.on("GET", "/api/v1/store/products/search", [](const RecordedRequest &request) {
        const int pageNo = std::max(1, request.queryValue("page").toInt());
        const int size = std::clamp(request.queryValue("size").toInt(), 1, 50);
        const QString keyword = request.queryValue("kw").trimmed();
        QList<const Product *> found;
        for (const Product &p : products()) {
            // A case-insensitive substring match on titles only, across the whole catalogue.
            if (p.title.contains(keyword, Qt::CaseInsensitive))
                found.append(&p);
        }
        QJsonObject reply = page(found, pageNo, size, request);
        // The trimmed keyword is echoed back alongside the page.
        reply.insert("keyword", keyword);
        return ok(reply);
    });
    service.on("GET", "/api/v1/store/products/detail", [](const RecordedRequest &request) {
        const Product *p = productById(request.queryValue("id").toInt());
        // An unknown id is refused inside a successful envelope, with code 404.
        if (!p)
            return storeRefusal(404, QStringLiteral("商品不存在或已下架"));
        // Ids where id % 6 == 5 keep the list thumbnail: none for most, protocol-relative for 5,
        // absolute for benchmark ids. All other ids show their wide detail banner.
        QJsonObject o = summaryJson(*p, request);
        // The detail shows a wide banner from the site.
        if (p->id % 6 != 5)
            o.insert("thumbnail", QStringLiteral("/uploads/store/detail-%1.png").arg(p->id));
        o.insert("content", descriptionOf(*p));
        o.insert("summary", QStringLiteral("「%1」是学习编程路上的好伙伴，适合课后练习与家庭共学。").arg(p->title));
        // categoryId is always between 1 and 5, so this lookup stays in range.
        const auto &[categoryId, categoryTitle] = categories().at(p->categoryId - 1);
        o.insert("categories", QJsonArray{QJsonObject{{"id", categoryId}, {"title", categoryTitle}}});
        QJsonArray relevant;
        // Collects up to four other products from the same category, in catalogue order.
        for (const Product &other : products()) {
            if (other.categoryId == p->categoryId && other.id != p->id && relevant.size() < 4)
                relevant.append(summaryJson(other, request));
        }
        o.insert("relevant", relevant);
        return ok(o);
    });
    // All three prefixes share one handler, which looks only at the file name.
    for (const char *path : {"/uploads/store/*", "/cdn/store/*", "/res/store/*"})
        service.on("GET", QString::fromLatin1(path), pictureReply);
}

void registerCart(service::FakeService &service)
{
    service.on("POST", "/api/v1/store/cart/add", [](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        // A missing productId reads as 0, which no product has, so the request is refused.
        const int productId = body.value("productId").toInt();
        if (!productById(productId))
            return storeRefusal(404, QStringLiteral("商品不存在或已下架"));
        Shop &shop = shopOf(request);
        // Adding a product already in the cart raises that line's count instead of adding a second
        // line; a missing or non-positive count adds 1.
        for (CartLine &line : shop.cart) {
            if (line.productId == productId) {
                line.count += std::max(1, body.value("count").toInt());
                return ok(cartLineJson(line, request));
            }
        }
        // A new line gets the account's next cart id, counting from 100, and starts selected.
        shop.cart.append({shop.nextCartId++, productId, std::max(1, body.value("count").toInt()), true});
        return ok(cartLineJson(shop.cart.last(), request));
    });
    service.on("GET", "/api/v1/store/cart", [](const RecordedRequest &request) {
        QJsonArray list;
        for (const CartLine &line : shopOf(request).cart)
            list.append(cartLineJson(line, request));
        return ok(list);
    });
    service.on("GET", "/api/v1/store/cart/summary", [](const RecordedRequest &request) {
        int count = 0;
        double total = 0;
        // Counts units of selected lines only, not lines; unknown products add to the count but
        // not to the price.
        for (const CartLine &line : shopOf(request).cart) {
            if (!line.selected)
                continue;
            count += line.count;
            if (const Product *p = productById(line.productId))
                total += unitPrice(*p) * line.count;
        }
        return ok(QJsonObject{{"selectedCount", count}, {"totalPrice", money(total)}});
    });
    service.on("POST", "/api/v1/store/cart/select", [](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QList<int> ids = idsOf(body.value("cartIds"));
        // Lines not named keep their state; a missing selected flag reads as false and deselects
        // the named lines.
        for (CartLine &line : shopOf(request).cart) {
            if (ids.contains(line.id))
                line.selected = body.value("selected").toBool();
        }
        return done();
    });
    service.on("POST", "/api/v1/store/cart/remove", [](const RecordedRequest &request) {
        const QList<int> ids = idsOf(bodyOf(request).value("cartIds"));
        // Unknown ids are ignored, and a removal that matches nothing still succeeds.
        shopOf(request).cart.removeIf([&](const CartLine &line) { return ids.contains(line.id); });
        return done();
    });
    service.on("POST", "/api/v1/store/cart/update", [](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        for (CartLine &line : shopOf(request).cart) {
            if (line.id == body.value("id").toInt()) {
                // The count is held between 1 and 99, so a count of 0 does not remove the line.
                line.count = std::clamp(body.value("count").toInt(), 1, 99);
                return ok(cartLineJson(line, request));
            }
        }
        return storeRefusal(404, QStringLiteral("购物车中没有这件商品"));
    });
}

void registerOrders(service::FakeService &service)
{
    service.on("POST", "/api/v1/store/orders/create", [](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        Shop &shop = shopOf(request);
        // Without cartIds the checkout takes the selected lines; given ids take those lines
        // whether they are selected or not.
        const QList<int> ids = idsOf(body.value("cartIds"));
        // New orders start unpaid, with ids counting from 9000; ns appends the id to a fixed
        // prefix.
        Order order{shop.nextOrderId++, {}, {}, 0, body.value("buyerMsg").toString(), {}, {}};
        order.ns = QStringLiteral("S2026121600%1").arg(order.id);
        for (const CartLine &line : shop.cart) {
            if (ids.isEmpty() ? line.selected : ids.contains(line.id))
                order.lines.append({line.productId, line.count});
        }
        if (order.lines.isEmpty())
            return storeRefusal(1, QStringLiteral("请选择要结算的商品"));
        // The address is copied from the entry whose id matches addressId; with no match it stays
        // empty.
        for (const QJsonObject &address : shop.addresses) {
            if (address.value("id").toInt() == body.value("addressId").toInt())
                order.address = address;
        }
        // Transaction numbers are T-<order id>-<counter>, so the account's first checkout gives
        // T-9000-1; prepay draws from the same counter.
        order.trxNo = QStringLiteral("T-%1-%2").arg(order.id).arg(shop.nextTrx++);
        // Lines are copied into the order first and then removed from the cart by the same rule.
        shop.cart.removeIf([&](const CartLine &line) { return ids.isEmpty() ? line.selected : ids.contains(line.id); });
        // Prepended so that the newest order heads the list.
        shop.orders.prepend(order);
        return ok(QJsonObject{
            {"orderId", order.id}, {"orderNs", order.ns}, {"amount", orderAmount(order)}, {"trxNo", order.trxNo}});
    });
    service.on("POST", "/api/v1/store/orders/prepay", [](const RecordedRequest &request) {
        Shop &shop = shopOf(request);
        Order *order = orderById(shop, bodyOf(request).value("orderId").toInt());
        // Only unpaid orders can be paid.
        if (!order || order->state != 0)
            return storeRefusal(1, QStringLiteral("订单当前不能支付"));
        // Each prepay issues a new number: seeded order 8001 moves from T-8001 to T-8001-1, and
        // only the newest number settles it.
        order->trxNo = QStringLiteral("T-%1-%2").arg(order->id).arg(shop.nextTrx++);
        return ok(QJsonObject{{"orderId", order->id}, {"amount", orderAmount(*order)}, {"trxNo", order->trxNo}});
    });
    service.on("GET", "/api/v1/store/orders", [](const RecordedRequest &request) {
        // Settled before listing, so an order the phone has paid already shows as paid.
        settlePaidOrders(shopOf(request));
        QJsonArray list;
        for (const Order &order : shopOf(request).orders)
            list.append(orderJson(order, request, false));
        // The whole list is returned as one page.
        return ok(QJsonObject{{"list", list}, {"total", list.size()}, {"page", 1}, {"size", 10}, {"totalPages", 1}});
    });
    service.on("GET", "/api/v1/store/orders/detail", [](const RecordedRequest &request) {
        settlePaidOrders(shopOf(request));
        Order *order = orderById(shopOf(request), request.queryValue("orderId").toInt());
        return order ? ok(orderJson(*order, request, true)) : storeRefusal(404, QStringLiteral("订单不存在"));
    });
    service.on("POST", "/api/v1/store/orders/cancel", [](const RecordedRequest &request) {
        Order *order = orderById(shopOf(request), bodyOf(request).value("orderId").toInt());
        // Cancelling is allowed only before payment; paid, shipped, completed and cancelled orders
        // are refused.
        if (!order || order->state != 0)
            return storeRefusal(1, QStringLiteral("只有待付款的订单可以取消"));
        order->state = 4;
        return done();
    });
    service.on("POST", "/api/v1/store/orders/confirm", [](const RecordedRequest &request) {
        Order *order = orderById(shopOf(request), bodyOf(request).value("orderId").toInt());
        // Confirming receipt moves a shipped order (2) to completed (3); every other state is
        // refused.
        if (!order || order->state != 2)
            return storeRefusal(1, QStringLiteral("只有已发货的订单可以确认收货"));
        order->state = 3;
        return done();
    });
    service.on("POST", "/api/v1/store/orders/message", [](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        Order *order = orderById(shopOf(request), body.value("orderId").toInt());
        if (!order)
            return storeRefusal(404, QStringLiteral("订单不存在"));
        // Replaces the buyer message in any state, including cancelled; a missing message clears
        // it.
        order->buyerMsg = body.value("message").toString();
        return done();
    });
}

void registerAddresses(service::FakeService &service)
{
    service.on("GET", "/api/v1/store/addresses", [](const RecordedRequest &request) {
        QJsonArray list;
        for (const QJsonObject &address : shopOf(request).addresses)
            list.append(address);
        return ok(list);
    });
    service.on("GET", "/api/v1/store/addresses/default", [](const RecordedRequest &request) {
        // The first address flagged as default wins; when none is flagged, data is an empty
        // object.
        for (const QJsonObject &address : shopOf(request).addresses) {
            if (address.value("isDefault").toBool())
                return ok(address);
        }
        return ok(QJsonObject());
    });
    service.on("POST", "/api/v1/store/addresses/save", [](const RecordedRequest &request) {
        QJsonObject body = bodyOf(request);
        Shop &shop = shopOf(request);
        // Both username and mobile are required, for new and edited addresses alike.
        if (body.value("username").toString().isEmpty() || body.value("mobile").toString().isEmpty())
            return storeRefusal(1, QStringLiteral("请填写收货人和手机号"));
        const int id = body.value("id").toInt();
        for (QJsonObject &address : shop.addresses) {
            // An edit replaces the whole stored object with the body but keeps the old default
            // flag, whatever the body says.
            if (id != 0 && address.value("id").toInt() == id) {
                body.insert("isDefault", address.value("isDefault"));
                address = body;
                return ok(address);
            }
        }
        // Otherwise, including a nonzero id that matches nothing, the body is stored as new under
        // the next id from 60; it becomes the default only when the book was empty.
        body.insert("id", shop.nextAddressId++);
        body.insert("isDefault", shop.addresses.isEmpty());
        shop.addresses.append(body);
        return ok(body);
    });
    service.on("POST", "/api/v1/store/addresses/delete", [](const RecordedRequest &request) {
        const int id = bodyOf(request).value("id").toInt();
        // Deleting an unknown id still succeeds.
        shopOf(request).addresses.removeIf([&](const QJsonObject &a) { return a.value("id").toInt() == id; });
        return done();
    });
    service.on("POST", "/api/v1/store/addresses/setdefault", [](const RecordedRequest &request) {
        const int id = bodyOf(request).value("id").toInt();
        bool found = false;
        for (QJsonObject &address : shopOf(request).addresses) {
            // Each address is flagged by whether its id matches, and the reply is a refusal when
            // no id matched.
            address.insert("isDefault", address.value("id").toInt() == id);
            found = found || address.value("id").toInt() == id;
        }
        return found ? done() : storeRefusal(404, QStringLiteral("地址不存在"));
    });
}

// Mounts the store's routes on one service, in four groups.
void registerStore(service::FakeService &service)
{
    registerCatalogue(service);
    registerCart(service);
    registerOrders(service);
    registerAddresses(service);
}

// Runs during static initialisation, so registerStore is queued before registerDemoFeatures walks
// the list.
const bool registered = addDemoFeature(registerStore);

} // namespace

} // namespace morvane::demo
