/*
 * Wraps the store service's HTTP endpoints for the catalogue, cart, orders and addresses, each as
 * a coroutine over the shared ApiClient. A reply body goes through unwrapData, which requires a
 * JSON object and raises ApiException through throwIfFailed when the envelope's ok is false or its
 * code is not a numeric zero. It then hands the "data" field to readObject, readPage or readList
 * for conversion. Calls with no result check the envelope only when a code is present. The free
 * functions at the end turn a caught exception into text for the user.
 */
#include "features/store/data/StoreRepository.h"

#include "core/network/ApiClient.h"

#include <cmath>

namespace morvane {

namespace {

using Query = ApiClient::Query;

ApiException malformed(const QString &text)
{
    // Malformed bodies are reported with the same code that asCode falls back to when a code
    // cannot be read.
    return ApiException(ApiException::timeoutCode, text);
}

// The code of a failing body: -1 when absent or unreadable.
int asCode(const json::value *v)
{
    return int(json::asIntegerLoose(v).value_or(ApiException::timeoutCode));
}

bool isNumberZero(const json::value *v)
{
    // Only a numeric zero counts. A missing code, the string "0", false and null all return false,
    // so throwIfFailed treats them as failures.
    if (!v)
        return false;
    if (v->is_int64())
        return v->get_int64() == 0;
    if (v->is_uint64())
        return v->get_uint64() == 0;
    return v->is_double() && v->get_double() == 0.0;
}

template<typename T>
T readObject(const json::value &body, const char *what)
{
    // unwrapData throws first on a failed envelope. A data field that is missing, null or not an
    // object is then reported as malformed with the given text.
    const json::value &data = StoreRepository::unwrapData(body);
    if (const json::object *o = data.if_object())
        return T::fromJson(*o);
    throw malformed(QString::fromUtf8(what));
}

// One page of a list the client asked for with `pageSize`.
template<typename T>
T readPage(const json::value &body, const char *what, qint64 pageSize)
{
    // Works like readObject, except that fromJson also receives the page size the request asked
    // for.
    const json::value &data = StoreRepository::unwrapData(body);
    if (const json::object *o = data.if_object())
        return T::fromJson(*o, pageSize);
    throw malformed(QString::fromUtf8(what));
}

template<typename T>
QList<T> readList(const json::value &body)
{
    // Unlike readObject, this never fails on shape. A non-array data gives an empty list, and
    // non-object elements are skipped, so [ {…}, 3, null ] gives one item.
    const json::value &data = StoreRepository::unwrapData(body);
    QList<T> list;
    if (const json::array *array = data.if_array()) {
        for (const json::value &element : *array) {
            if (const json::object *o = element.if_object())
                list.append(T::fromJson(*o));
        }
    }
    return list;
}

// A call without a result: a refusal in "code" fails it too.
void checkNoResult(const json::value &body)
{
    // A non-object body, or one with a missing or null code, passes unchecked. Once a code is
    // present the full envelope check applies, so code 0 passes, while code 1 or ok false throws.
    const json::object *o = body.if_object();
    if (!o)
        return;
    const json::value *code = json::field(*o, "code");
    if (code && !code->is_null())
        StoreRepository::throwIfFailed(*o);
}

QString page(qint64 n)
{
    // Page numbers and sizes go into the query as decimal text.
    return QString::number(n);
}

json::object orderIdBody(qint64 orderId)
{
    json::object body;
    body["orderId"] = orderId;
    return body;
}

json::object idBody(qint64 id)
{
    json::object body;
    body["id"] = id;
    return body;
}

json::object idsBody(const QList<qint64> &ids)
{
    // Both keys carry the same comma-joined text, e.g. ids 3 and 7 give "3,7" under ids and under
    // cartIds.
    const auto joined = json::fromQString(StoreRepository::joinIds(ids));
    json::object body;
    body["ids"] = joined;
    body["cartIds"] = joined;
    return body;
}

// The service refused the body's form before acting on it.
bool refusedForm(const RequestError &error)
{
    // Only statuses 400 and 422 count. An error that has no response is never a refusal, so it is
    // not retried.
    const std::optional<Response> &response = error.response();
    return response && (response->status == 400 || response->status == 422);
}

} // namespace

StoreRepository::StoreRepository(ApiClient &client)
    : m_client(client)
{
}

QString StoreRepository::joinIds(const QList<qint64> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts.append(QString::number(id));
    // An empty list gives an empty string, and one id gives just that number.
    return parts.join(QLatin1Char(','));
}

void StoreRepository::throwIfFailed(const json::object &body)
{
    const json::value *ok = json::field(body, "ok");
    const json::value *code = json::field(body, "code");
    // Success needs ok not explicitly false and code a numeric zero. So {code:0} passes, while
    // {ok:true} without a code and {ok:false, code:0} both fail.
    if (!(ok && ok->is_bool() && !ok->get_bool()) && isNumberZero(code))
        return;
    QString message = QStringLiteral("请求失败");
    // msg wins over message, and the default text stays only when both are missing or null. A
    // present msg whose text cannot be read gives an empty message rather than falling back.
    if (const json::value *msg = json::field(body, "msg"); msg && !msg->is_null())
        message = json::textOf(msg).value_or(QString());
    else if (const json::value *alt = json::field(body, "message"); alt && !alt->is_null())
        message = json::textOf(alt).value_or(QString());
    throw ApiException(asCode(code), message);
}

const json::value &StoreRepository::unwrapData(const json::value &body)
{
    const json::object *o = body.if_object();
    if (!o)
        throw malformed(QStringLiteral("接口返回格式无效"));
    throwIfFailed(*o);
    // The static null value lets a missing data field be returned by reference. Callers see it as
    // JSON null.
    static const json::value none;
    const json::value *data = json::field(*o, "data");
    return data ? *data : none;
}

std::optional<StoreAddress> StoreRepository::parseOptionalAddress(const json::value &data)
{
    // Null, an empty object, an empty array and a blank string all mean no default address. An
    // array yields its first element when that element is an object.
    if (data.is_null())
        return std::nullopt;
    if (const json::object *o = data.if_object())
        return o->empty() ? std::nullopt : std::optional<StoreAddress>(StoreAddress::fromJson(*o));
    if (const json::array *a = data.if_array()) {
        if (a->empty())
            return std::nullopt;
        if (const json::object *first = a->front().if_object())
            return StoreAddress::fromJson(*first);
    } else if (const auto *text = data.if_string()) {
        if (json::toQString(*text).trimmed().isEmpty())
            return std::nullopt;
    }
    // Everything else ends here: a number, a non-blank string, or an array whose first element is
    // not an object.
    throw malformed(QStringLiteral("默认地址数据格式无效"));
}

// --- catalogue --------------------------------------------------------------

QCoro::Task<QList<StoreCategory>> StoreRepository::getCategories()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/store/categories"));
    co_return readList<StoreCategory>(reply.body);
}

QCoro::Task<StoreProductListResponse> StoreRepository::getProducts(std::optional<qint64> categoryId, qint64 pageNo)
{
    ApiClient &client = m_client;
    // Every product page asks for the class's pageSize. categoryId is added to the query only when
    // given.
    Query query{{QStringLiteral("page"), page(pageNo)}, {QStringLiteral("size"), page(pageSize)}};
    if (categoryId)
        query.append({QStringLiteral("categoryId"), QString::number(*categoryId)});
    const Response reply = co_await client.get(QStringLiteral("/store/products"), std::move(query));
    co_return readPage<StoreProductListResponse>(reply.body, "商品列表数据格式无效", pageSize);
}

QCoro::Task<StoreProductListResponse> StoreRepository::searchProducts(QString keyword, qint64 pageNo)
{
    ApiClient &client = m_client;
    // The keyword is trimmed, so surrounding spaces do not reach the search.
    Query query{{QStringLiteral("kw"), keyword.trimmed()},
                {QStringLiteral("page"), page(pageNo)},
                {QStringLiteral("size"), page(pageSize)}};
    const Response reply = co_await client.get(QStringLiteral("/store/products/search"), std::move(query));
    co_return readPage<StoreProductListResponse>(reply.body, "商品搜索数据格式无效", pageSize);
}

QCoro::Task<StoreProductDetail> StoreRepository::getProductDetail(qint64 productId)
{
    ApiClient &client = m_client;
    Query query{{QStringLiteral("id"), QString::number(productId)}};
    const Response reply = co_await client.get(QStringLiteral("/store/products/detail"), std::move(query));
    co_return readObject<StoreProductDetail>(reply.body, "商品详情数据格式无效");
}

// --- cart -------------------------------------------------------------------

QCoro::Task<StoreCartItem> StoreRepository::addToCart(qint64 productId)
{
    ApiClient &client = m_client;
    json::object body;
    body["productId"] = productId;
    // Each add sends a count of 1; other quantities go through updateCartItem.
    body["count"] = 1;
    const json::value sent(std::move(body));
    const Response reply = co_await client.post(QStringLiteral("/store/cart/add"), sent);
    co_return readObject<StoreCartItem>(reply.body, "加入购物车返回数据无效");
}

QCoro::Task<QList<StoreCartItem>> StoreRepository::getCartItems()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/store/cart"));
    co_return readList<StoreCartItem>(reply.body);
}

QCoro::Task<StoreCartSummary> StoreRepository::getCartSummary()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/store/cart/summary"));
    co_return readObject<StoreCartSummary>(reply.body, "购物车汇总数据格式无效");
}

QCoro::Task<void> StoreRepository::selectCartItems(QList<qint64> cartIds, bool selected)
{
    ApiClient &client = m_client;
    // Unlike removal, an empty id list is still sent, with empty id text.
    json::object body = idsBody(cartIds);
    body["selected"] = selected;
    const json::value sent(std::move(body));
    const Response reply = co_await client.post(QStringLiteral("/store/cart/select"), sent);
    checkNoResult(reply.body);
}

QCoro::Task<void> StoreRepository::removeCartItems(QList<qint64> cartIds)
{
    // An empty selection sends no request and completes at once.
    if (cartIds.isEmpty())
        co_return;
    ApiClient &client = m_client;
    const json::value sent(idsBody(cartIds));
    const Response reply = co_await client.post(QStringLiteral("/store/cart/remove"), sent);
    checkNoResult(reply.body);
}

QCoro::Task<StoreCartItem> StoreRepository::updateCartItem(qint64 cartId, qint64 count)
{
    ApiClient &client = m_client;
    json::object body;
    body["id"] = cartId;
    body["count"] = count;
    const json::value sent(std::move(body));
    const Response reply = co_await client.post(QStringLiteral("/store/cart/update"), sent);
    // The reply must wrap the updated item as an object, otherwise the call throws as malformed.
    co_return readObject<StoreCartItem>(reply.body, "购物车更新返回数据无效");
}

// --- orders -----------------------------------------------------------------

QCoro::Task<StoreOrderCreateResult> StoreRepository::createOrder(std::optional<qint64> addressId, QString buyerMessage,
                                                                 QList<qint64> cartIds, QString couponCode)
{
    ApiClient &client = m_client;
    // base holds the fields shared by both attempts. addressId is included only when given; the
    // coupon and buyer message only when they are non-blank after trimming.
    json::object base;
    if (addressId)
        base["addressId"] = *addressId;
    if (const QString coupon = couponCode.trimmed(); !coupon.isEmpty())
        base["couponCode"] = json::fromQString(coupon);
    if (const QString message = buyerMessage.trimmed(); !message.isEmpty())
        base["buyerMsg"] = json::fromQString(message);

    json::object first = base;
    // The first attempt sends cartIds as a JSON array, e.g. [3,7]. An empty list omits the key in
    // both attempts.
    if (!cartIds.isEmpty()) {
        json::array ids;
        for (qint64 id : cartIds)
            ids.emplace_back(id);
        first["cartIds"] = std::move(ids);
    }
    const json::value firstBody(std::move(first));
    std::optional<Response> reply;
    bool resend = false;
    try {
        // Only a 400 or 422 refusal leads to a second attempt. Any other error, including one with
        // no response, propagates unchanged.
        reply = co_await client.post(QStringLiteral("/store/orders/create"), firstBody);
    } catch (const RequestError &error) {
        if (!refusedForm(error))
            throw;
        resend = true;
    }
    if (resend) {
        // The second attempt sends the same ids as the text "3,7". Its errors are not caught here.
        json::object second = base;
        if (!cartIds.isEmpty())
            second["cartIds"] = json::fromQString(joinIds(cartIds));
        const json::value secondBody(std::move(second));
        reply = co_await client.post(QStringLiteral("/store/orders/create"), secondBody);
    }
    // reply was set by whichever attempt returned; every path that leaves it empty has already
    // thrown.
    co_return readObject<StoreOrderCreateResult>(reply->body, "创建商城订单返回数据无效");
}

QCoro::Task<StoreOrderCreateResult> StoreRepository::prepayOrder(qint64 orderId)
{
    ApiClient &client = m_client;
    const json::value sent(orderIdBody(orderId));
    const Response reply = co_await client.post(QStringLiteral("/store/orders/prepay"), sent);
    // Prepay replies are read with the same type as order creation.
    co_return readObject<StoreOrderCreateResult>(reply.body, "订单支付信息返回数据无效");
}

QCoro::Task<StoreOrderListResponse> StoreRepository::getOrders()
{
    ApiClient &client = m_client;
    // The order list always requests only page 1, sized by orderPageSize.
    Query query{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("size"), page(orderPageSize)}};
    const Response reply = co_await client.get(QStringLiteral("/store/orders"), std::move(query));
    co_return readPage<StoreOrderListResponse>(reply.body, "订单列表数据格式无效", orderPageSize);
}

QCoro::Task<StoreOrderDetail> StoreRepository::getOrderDetail(qint64 orderId)
{
    ApiClient &client = m_client;
    Query query{{QStringLiteral("orderId"), QString::number(orderId)}};
    const Response reply = co_await client.get(QStringLiteral("/store/orders/detail"), std::move(query));
    co_return readObject<StoreOrderDetail>(reply.body, "订单详情数据格式无效");
}

QCoro::Task<void> StoreRepository::cancelOrder(qint64 orderId)
{
    ApiClient &client = m_client;
    const json::value sent(orderIdBody(orderId));
    const Response reply = co_await client.post(QStringLiteral("/store/orders/cancel"), sent);
    checkNoResult(reply.body);
}

QCoro::Task<void> StoreRepository::confirmOrder(qint64 orderId)
{
    ApiClient &client = m_client;
    const json::value sent(orderIdBody(orderId));
    const Response reply = co_await client.post(QStringLiteral("/store/orders/confirm"), sent);
    checkNoResult(reply.body);
}

QCoro::Task<void> StoreRepository::updateOrderMessage(qint64 orderId, QString message)
{
    ApiClient &client = m_client;
    json::object body = orderIdBody(orderId);
    body["message"] = json::fromQString(message);
    const json::value sent(std::move(body));
    const Response reply = co_await client.post(QStringLiteral("/store/orders/message"), sent);
    checkNoResult(reply.body);
}

// --- addresses --------------------------------------------------------------

QCoro::Task<QList<StoreAddress>> StoreRepository::getAddresses()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/store/addresses"));
    co_return readList<StoreAddress>(reply.body);
}

QCoro::Task<std::optional<StoreAddress>> StoreRepository::getDefaultAddress()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/store/addresses/default"));
    // Checking the envelope first makes a failed reply throw instead of reading as no default
    // address.
    co_return parseOptionalAddress(unwrapData(reply.body));
}

QCoro::Task<StoreAddress> StoreRepository::saveAddress(std::optional<qint64> addressId, QString username,
                                                       QString mobile, QString province, QString city, QString district,
                                                       QString detail, std::optional<QString> zipcode)
{
    ApiClient &client = m_client;
    json::object body;
    // id is sent only when an existing address is edited; without one, the body has no id key.
    if (addressId)
        body["id"] = *addressId;
    body["username"] = json::fromQString(username);
    body["mobile"] = json::fromQString(mobile);
    body["province"] = json::fromQString(province);
    body["city"] = json::fromQString(city);
    body["district"] = json::fromQString(district);
    body["detail"] = json::fromQString(detail);
    // zipcode is always sent: its text when non-empty, otherwise JSON null.
    if (zipcode && !zipcode->isEmpty())
        body["zipcode"] = json::fromQString(*zipcode);
    else
        body["zipcode"] = nullptr;
    const json::value sent(std::move(body));
    const Response reply = co_await client.post(QStringLiteral("/store/addresses/save"), sent);
    co_return readObject<StoreAddress>(reply.body, "保存地址返回数据无效");
}

QCoro::Task<void> StoreRepository::deleteAddress(qint64 addressId)
{
    ApiClient &client = m_client;
    const json::value sent(idBody(addressId));
    const Response reply = co_await client.post(QStringLiteral("/store/addresses/delete"), sent);
    checkNoResult(reply.body);
}

QCoro::Task<void> StoreRepository::setDefaultAddress(qint64 addressId)
{
    ApiClient &client = m_client;
    const json::value sent(idBody(addressId));
    const Response reply = co_await client.post(QStringLiteral("/store/addresses/setdefault"), sent);
    checkNoResult(reply.body);
}

QString orderOutcomeUnknownMessage()
{
    return QStringLiteral("网络异常，订单可能已经创建，请在我的订单中查看，不要重复下单");
}

QString storeFailureMessage(const std::exception_ptr &error, const QString &fallback)
{
    try {
        // Only an ApiException's message reaches the user. Any other exception, a RequestError
        // included, gives the caller's fallback.
        std::rethrow_exception(error);
    } catch (const ApiException &direct) {
        return direct.message();
    } catch (...) {
        return fallback;
    }
}

QString orderFailureMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &direct) {
        return direct.message();
    } catch (const RequestError &request) {
        // A refusal or an HTTP error whose body carries the service's words
        // (the first of these keys present); the client's own texts
        // ("服务器内部错误 (500)") are not those.
        const std::optional<Response> &response = request.response();
        // Keys are tried in order, and the first present key decides. Its trimmed text is returned
        // if non-empty; otherwise the loop stops, so {msg:"", message:"x"} gives the generic text.
        for (const char *key : {"msg", "message", "error"}) {
            const json::value *said = response ? json::field(response->body, key) : nullptr;
            if (!said)
                continue;
            if (const QString text = json::textOf(said).value_or(QString()).trimmed(); !text.isEmpty())
                return text;
            break;
        }
    } catch (...) {
    }
    // This is also reached for a RequestError with no response, for an exception of any other
    // type, and for a body without usable text.
    return QStringLiteral("下单失败");
}

} // namespace morvane
