#pragma once

#include "core/json/Json.h"
#include "core/utils/Money.h"

#include <QList>
#include <QString>

#include <optional>

// The store's replies. Reading is lenient and never fails: a missing, null or
// odd value gives the field's fallback.
namespace morvane {

struct StoreCategory
{
    qint64 id = 0;
    QString title;

    static StoreCategory fromJson(const json::object &o);
};

// A category named by a product detail.
using StoreProductCategoryRef = StoreCategory;

struct StoreProductSummary
{
    qint64 id = 0;
    QString title;
    std::optional<QString> thumbnail; // untrimmed, resolved when shown
    double price = 0;
    std::optional<double> salePrice;
    std::optional<qint64> viewCount;
    std::optional<qint64> commentCount;

    // The sale price when it is above 0, else the price.
    double displayPrice() const;
    bool hasSalePrice() const { return salePrice && *salePrice > 0; }

    static StoreProductSummary fromJson(const json::object &o);
};

struct StoreProductDetail : StoreProductSummary
{
    std::optional<QString> content; // HTML
    std::optional<QString> summary;
    QList<StoreProductCategoryRef> categories;
    QList<StoreProductSummary> relevant;

    static StoreProductDetail fromJson(const json::object &o);
};

struct StoreProductListResponse
{
    QList<StoreProductSummary> list;
    qint64 page = 1;
    qint64 totalPages = 0;

    // At most `pageSize` products, the page size asked for.
    static StoreProductListResponse fromJson(const json::object &o, qint64 pageSize);
};

struct StoreCartItem
{
    qint64 id = 0; // the cart line's id
    QString productTitle;
    std::optional<QString> productThumbnail; // loaded unchanged
    std::optional<QString> productSpec;
    qint64 productCount = 1;
    double productPrice = 0;
    double shouldPayPrice = 0;
    bool selected = false;

    static StoreCartItem fromJson(const json::object &o);
};

struct StoreCartSummary
{
    qint64 selectedCount = 0; // pieces, not lines
    double totalPrice = 0;

    static StoreCartSummary fromJson(const json::object &o);
};

struct StoreOrderSummary
{
    qint64 id = 0;
    QString ns;
    QString productTitle;
    double orderRealAmount = 0;
    std::optional<qint64> payStatus; // 9: paid
    std::optional<QString> payStatusStr;
    std::optional<QString> tradeStatusStr;
    std::optional<QString> deliveryStatusStr;

    static StoreOrderSummary fromJson(const json::object &o);
};

struct StoreOrderItem
{
    qint64 id = 0;
    QString productTitle;
    std::optional<QString> productThumbnail; // loaded unchanged
    std::optional<QString> productSpec;
    qint64 productCount = 1;
    double payAmount = 0;

    static StoreOrderItem fromJson(const json::object &o);
};

struct StoreOrderDetail : StoreOrderSummary
{
    std::optional<QString> buyerMsg;
    std::optional<QString> deliveryAddrUsername;
    std::optional<QString> deliveryAddrMobile;
    std::optional<QString> deliveryAddrProvince;
    std::optional<QString> deliveryAddrCity;
    std::optional<QString> deliveryAddrDistrict;
    std::optional<QString> deliveryAddrDetail;
    QList<StoreOrderItem> items;
    std::optional<QString> trxNo;

    // Province, city, district and detail that are not blank, one space apart.
    QString deliveryAddressText() const;

    static StoreOrderDetail fromJson(const json::object &o);
};

struct StoreOrderListResponse
{
    QList<StoreOrderSummary> list;

    // At most `pageSize` orders, the page size asked for.
    static StoreOrderListResponse fromJson(const json::object &o, qint64 pageSize);
};

struct StoreAddress
{
    qint64 id = 0;
    QString username;
    QString mobile;
    std::optional<QString> province;
    std::optional<QString> city;
    std::optional<QString> district;
    QString detail;
    std::optional<QString> zipcode;
    bool isDefault = false;

    // Province, city and district that are not blank, one space apart.
    QString regionText() const;
    // regionText and detail, or detail alone.
    QString fullAddress() const;

    static StoreAddress fromJson(const json::object &o);
};

struct StoreOrderCreateResult
{
    qint64 orderId = 0;
    double amount = 0;
    QString trxNo;

    static StoreOrderCreateResult fromJson(const json::object &o);
};

// The store's rule for product pictures (catalogue, detail, descriptions):
// absolute, protocol-relative and data: addresses stay (the first gaining
// "https:"), site paths such as "/uploads/…" go to the site origin, any other
// path to the resource host. Prefixes compare with case.
std::optional<QString> resolveStoreImageUrl(const std::optional<QString> &value);
std::optional<QString> resolveStoreImageUrlOn(const QString &resourceBase, const QString &origin,
                                              const std::optional<QString> &value);

} // namespace morvane
