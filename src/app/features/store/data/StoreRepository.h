#pragma once

#include "features/store/data/models/StoreModels.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <exception>
#include <optional>

namespace morvane {

class ApiClient;
class ApiException;

// The store's calls. A reply counts only when its "code" is the number 0.
// Failures of the shared client propagate as its RequestError; the
// repository's own (the code rule, a reply of the wrong shape) are thrown as
// a bare ApiException, the only kind whose message the store pages show.
class StoreRepository
{
public:
    static constexpr int pageSize = 12;
    // The order list is its first page only.
    static constexpr int orderPageSize = 10;

    explicit StoreRepository(ApiClient &client);

    QCoro::Task<QList<StoreCategory>> getCategories();
    QCoro::Task<StoreProductListResponse> getProducts(std::optional<qint64> categoryId, qint64 page);
    QCoro::Task<StoreProductListResponse> searchProducts(QString keyword, qint64 page);
    QCoro::Task<StoreProductDetail> getProductDetail(qint64 productId);

    QCoro::Task<StoreCartItem> addToCart(qint64 productId);
    QCoro::Task<QList<StoreCartItem>> getCartItems();
    QCoro::Task<StoreCartSummary> getCartSummary();
    QCoro::Task<void> selectCartItems(QList<qint64> cartIds, bool selected);
    // An empty list sends nothing.
    QCoro::Task<void> removeCartItems(QList<qint64> cartIds);
    QCoro::Task<StoreCartItem> updateCartItem(qint64 cartId, qint64 count);

    // Sent again once, with the ids as one text, only when the service
    // refused the first body's form (HTTP 400 or 422): never after a time-out
    // or a dropped connection, when the order may already exist.
    QCoro::Task<StoreOrderCreateResult> createOrder(std::optional<qint64> addressId, QString buyerMessage,
                                                    QList<qint64> cartIds, QString couponCode);
    QCoro::Task<StoreOrderCreateResult> prepayOrder(qint64 orderId);
    QCoro::Task<StoreOrderListResponse> getOrders();
    QCoro::Task<StoreOrderDetail> getOrderDetail(qint64 orderId);
    QCoro::Task<void> cancelOrder(qint64 orderId);
    QCoro::Task<void> confirmOrder(qint64 orderId);
    QCoro::Task<void> updateOrderMessage(qint64 orderId, QString message);

    QCoro::Task<QList<StoreAddress>> getAddresses();
    QCoro::Task<std::optional<StoreAddress>> getDefaultAddress();
    QCoro::Task<StoreAddress> saveAddress(std::optional<qint64> addressId, QString username, QString mobile,
                                          QString province, QString city, QString district, QString detail,
                                          std::optional<QString> zipcode);
    QCoro::Task<void> deleteAddress(qint64 addressId);
    QCoro::Task<void> setDefaultAddress(qint64 addressId);

    // --- reading a reply, public for the tests and the other store pages ---

    // The body's "data" after the store's code rule; throws ApiException.
    static const json::value &unwrapData(const json::value &body);
    // Passes when "ok" is not false and "code" is the number 0.
    static void throwIfFailed(const json::object &body);
    static std::optional<StoreAddress> parseOptionalAddress(const json::value &data);
    // "3,7,12"
    static QString joinIds(const QList<qint64> &ids);

private:
    ApiClient &m_client;
};

// The text a store page shows for a failure: the message of an ApiException
// the repository threw itself, `fallback` for anything else (request errors
// of the shared client included).
QString storeFailureMessage(const std::exception_ptr &error, const QString &fallback);
// What a checkout says when its order was refused: the service's own
// message where it sent one, "下单失败" otherwise.
QString orderFailureMessage(const std::exception_ptr &error);
// What a checkout says when its order creation got no answer.
QString orderOutcomeUnknownMessage();

} // namespace morvane
