/*
 * Turns the store service's JSON objects into the plain structs of StoreModels.h and resolves
 * product picture addresses. Each fromJson reads its keys through small readers in the anonymous
 * namespace, which map a missing, null or oddly typed value to a fallback instead of failing.
 * readSummary and readOrderSummary fill the fields a detail shares with its summary, so both are
 * read the same way. asList builds nested lists by calling each element type's own fromJson. The
 * picture rule sorts an address into absolute, site-path or resource-host form, with
 * resolveStoreImageUrl supplying the app's two hosts to resolveStoreImageUrlOn.
 */
#include "features/store/data/models/StoreModels.h"

#include "core/json/JsonPage.h"
#include "core/utils/ResourceUrl.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace morvane {

namespace {

// The text form of a value: strings as they are, numbers as a person writes
// them (12 for 12.0), booleans as "true"/"false"; none when absent or null.
std::optional<QString> textForm(const json::value *v)
{
    if (!v || v->is_null())
        return std::nullopt;
    if (v->is_double()) {
        const double d = v->get_double();
        // Only whole numbers below 1e15 in size go through qint64, which keeps the cast exact and
        // in range; NaN, infinities, fractions and larger values take the 'g' path, so 12.5 stays
        // "12.5".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // FloatingPointShortest gives the fewest digits that read back as the same double.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // Strings, booleans and any other kind are left to json::textOf.
    return json::textOf(v);
}

QString text(const json::object &o, std::string_view key)
{
    return textForm(json::field(o, key)).value_or(QString());
}

qint64 asInt(const json::value *v, qint64 fallback = 0)
{
    // Any value asIntegerLoose cannot read, present or not, gives the fallback.
    return json::asIntegerLoose(v).value_or(fallback);
}

double asNum(const json::value *v)
{
    return json::asNumberOrText(v).value_or(0);
}

bool absent(const json::value *v)
{
    return !v || v->is_null();
}

std::optional<QString> nullableString(const json::value *v)
{
    std::optional<QString> value = textForm(v);
    // A blank or whitespace-only text counts as absent, but a kept text is returned untrimmed: "
    // a.png " keeps its spaces.
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

std::optional<qint64> nullableInt(const json::value *v)
{
    // Only a missing or null value gives none; a present value that asInt cannot read becomes 0,
    // not none.
    return absent(v) ? std::nullopt : std::optional<qint64>(asInt(v));
}

std::optional<double> nullableNum(const json::value *v)
{
    return absent(v) ? std::nullopt : std::optional<double>(asNum(v));
}

bool flag(const json::value *v)
{
    // Only a JSON true is true; the string "true" or the number 1 reads as false.
    return v && v->is_bool() && v->get_bool();
}

template<typename T>
QList<T> asList(const json::value *v, qint64 limit = std::numeric_limits<qint64>::max())
{
    QList<T> list;
    if (!v || !v->is_array())
        return list;
    // The limit goes to json::pageOf, and the default maximum leaves the array uncapped. Elements
    // that are not objects are skipped, so the list may hold fewer entries than the limit.
    for (const json::value &element : json::pageOf(v->get_array(), limit)) {
        if (const json::object *o = element.if_object())
            list.append(T::fromJson(*o));
    }
    return list;
}

const json::value *at(const json::object &o, std::string_view key)
{
    return json::field(o, key);
}

QString joinPresent(std::initializer_list<const std::optional<QString> *> parts)
{
    QStringList present;
    for (const std::optional<QString> *part : parts) {
        // Blank parts are dropped so no double spaces appear; kept parts are joined as they are,
        // not trimmed.
        if (*part && !(*part)->trimmed().isEmpty())
            present.append(**part);
    }
    return present.join(QLatin1Char(' '));
}

void readSummary(StoreProductSummary &p, const json::object &o)
{
    p.id = asInt(at(o, "id"));
    p.title = text(o, "title");
    p.thumbnail = nullableString(at(o, "thumbnail"));
    p.price = asNum(at(o, "price"));
    p.salePrice = nullableNum(at(o, "salePrice"));
    p.viewCount = nullableInt(at(o, "viewCount"));
    p.commentCount = nullableInt(at(o, "commentCount"));
}

void readOrderSummary(StoreOrderSummary &s, const json::object &o)
{
    s.id = asInt(at(o, "id"));
    s.ns = text(o, "ns");
    s.productTitle = text(o, "productTitle");
    s.orderRealAmount = asNum(at(o, "orderRealAmount"));
    s.payStatus = nullableInt(at(o, "payStatus"));
    s.payStatusStr = nullableString(at(o, "payStatusStr"));
    s.tradeStatusStr = nullableString(at(o, "tradeStatusStr"));
    s.deliveryStatusStr = nullableString(at(o, "deliveryStatusStr"));
}

} // namespace

StoreCategory StoreCategory::fromJson(const json::object &o)
{
    return {asInt(at(o, "id")), text(o, "title")};
}

double StoreProductSummary::displayPrice() const
{
    // hasSalePrice needs the sale price present and above 0, so a sale price of 0 falls back to
    // the regular price.
    return hasSalePrice() ? *salePrice : price;
}

StoreProductSummary StoreProductSummary::fromJson(const json::object &o)
{
    StoreProductSummary p;
    readSummary(p, o);
    return p;
}

StoreProductDetail StoreProductDetail::fromJson(const json::object &o)
{
    StoreProductDetail d;
    readSummary(d, o);
    d.content = nullableString(at(o, "content"));
    d.summary = nullableString(at(o, "summary"));
    d.categories = asList<StoreProductCategoryRef>(at(o, "categories"));
    d.relevant = asList<StoreProductSummary>(at(o, "relevant"));
    return d;
}

StoreProductListResponse StoreProductListResponse::fromJson(const json::object &o, qint64 pageSize)
{
    // A reply without "page" reads as page 1 and one without "totalPages" as 0; only the list is
    // capped at pageSize.
    return {asList<StoreProductSummary>(at(o, "list"), pageSize), asInt(at(o, "page"), 1), asInt(at(o, "totalPages"))};
}

StoreCartItem StoreCartItem::fromJson(const json::object &o)
{
    StoreCartItem c;
    c.id = asInt(at(o, "id"));
    c.productTitle = text(o, "productTitle");
    c.productThumbnail = nullableString(at(o, "productThumbnail"));
    c.productSpec = nullableString(at(o, "productSpec"));
    // A missing or unreadable count reads as 1, not 0; StoreOrderItem uses the same fallback.
    c.productCount = asInt(at(o, "productCount"), 1);
    c.productPrice = asNum(at(o, "productPrice"));
    c.shouldPayPrice = asNum(at(o, "shouldPayPrice"));
    c.selected = flag(at(o, "selected"));
    return c;
}

StoreCartSummary StoreCartSummary::fromJson(const json::object &o)
{
    return {asInt(at(o, "selectedCount")), asNum(at(o, "totalPrice"))};
}

StoreOrderSummary StoreOrderSummary::fromJson(const json::object &o)
{
    StoreOrderSummary s;
    readOrderSummary(s, o);
    return s;
}

StoreOrderItem StoreOrderItem::fromJson(const json::object &o)
{
    StoreOrderItem i;
    i.id = asInt(at(o, "id"));
    i.productTitle = text(o, "productTitle");
    i.productThumbnail = nullableString(at(o, "productThumbnail"));
    i.productSpec = nullableString(at(o, "productSpec"));
    i.productCount = asInt(at(o, "productCount"), 1);
    i.payAmount = asNum(at(o, "payAmount"));
    return i;
}

QString StoreOrderDetail::deliveryAddressText() const
{
    // Parts keep this order, from the widest region to the street detail.
    return joinPresent({&deliveryAddrProvince, &deliveryAddrCity, &deliveryAddrDistrict, &deliveryAddrDetail});
}

StoreOrderDetail StoreOrderDetail::fromJson(const json::object &o)
{
    StoreOrderDetail d;
    // The summary fields come from readOrderSummary, the same reader StoreOrderSummary::fromJson
    // uses.
    readOrderSummary(d, o);
    d.buyerMsg = nullableString(at(o, "buyerMsg"));
    d.deliveryAddrUsername = nullableString(at(o, "deliveryAddrUsername"));
    d.deliveryAddrMobile = nullableString(at(o, "deliveryAddrMobile"));
    d.deliveryAddrProvince = nullableString(at(o, "deliveryAddrProvince"));
    d.deliveryAddrCity = nullableString(at(o, "deliveryAddrCity"));
    d.deliveryAddrDistrict = nullableString(at(o, "deliveryAddrDistrict"));
    d.deliveryAddrDetail = nullableString(at(o, "deliveryAddrDetail"));
    d.items = asList<StoreOrderItem>(at(o, "items"));
    d.trxNo = nullableString(at(o, "trxNo"));
    return d;
}

StoreOrderListResponse StoreOrderListResponse::fromJson(const json::object &o, qint64 pageSize)
{
    // Only "list" is read; any paging keys in the reply are ignored.
    return {asList<StoreOrderSummary>(at(o, "list"), pageSize)};
}

QString StoreAddress::regionText() const
{
    return joinPresent({&province, &city, &district});
}

QString StoreAddress::fullAddress() const
{
    const QString region = regionText();
    // With no region part set the detail stands alone, without a leading space.
    return region.isEmpty() ? detail : region + QLatin1Char(' ') + detail;
}

StoreAddress StoreAddress::fromJson(const json::object &o)
{
    StoreAddress a;
    a.id = asInt(at(o, "id"));
    a.username = text(o, "username");
    a.mobile = text(o, "mobile");
    a.province = nullableString(at(o, "province"));
    a.city = nullableString(at(o, "city"));
    a.district = nullableString(at(o, "district"));
    a.detail = text(o, "detail");
    a.zipcode = nullableString(at(o, "zipcode"));
    a.isDefault = flag(at(o, "isDefault"));
    return a;
}

StoreOrderCreateResult StoreOrderCreateResult::fromJson(const json::object &o)
{
    // A missing trxNo reads as an empty text.
    return {asInt(at(o, "orderId")), asNum(at(o, "amount")), text(o, "trxNo")};
}

std::optional<QString> resolveStoreImageUrlOn(const QString &resourceBase, const QString &origin,
                                              const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    QString address = value->trimmed();
    address.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (address.isEmpty())
        return std::nullopt;
    // Tested before the "//" check and the leading-slash strip, so full addresses are never
    // rewritten.
    if (address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://")))
        return address;
    if (address.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + address;
    if (address.startsWith(QLatin1String("data:")))
        return address;
    static const QLatin1String sitePaths[] = {QLatin1String("attachment/"), QLatin1String("uploads/"),
                                              QLatin1String("upload/"),     QLatin1String("storage/"),
                                              QLatin1String("static/"),     QLatin1String("statics/")};
    // One leading slash is dropped before matching, so "/uploads/a.png" and "uploads/a.png" both
    // end as the origin, one slash and "uploads/a.png", never with two slashes.
    const QStringView path = address.startsWith(QLatin1Char('/')) ? QStringView(address).mid(1) : QStringView(address);
    for (const QLatin1String &prefix : sitePaths) {
        if (path.startsWith(prefix))
            return origin + QLatin1Char('/') + path.toString();
    }
    // Any other path, a leading slash included, goes to resolveResourceUrlOn changed only by the
    // trimming and the slash turn.
    return resolveResourceUrlOn(resourceBase, address);
}

std::optional<QString> resolveStoreImageUrl(const std::optional<QString> &value)
{
    // The app's resource host and site origin, from ResourceUrl.h.
    return resolveStoreImageUrlOn(resourceHostBase(), siteOrigin(), value);
}

} // namespace morvane
