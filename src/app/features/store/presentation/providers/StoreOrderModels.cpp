/*
 * Two flat list models for the store's orders: StoreOrderListModel shows one summary per order,
 * and StoreOrderItemModel shows the lines of one order. Each holds a plain QList that reset
 * replaces wholesale. Display strings are formatted on every data call, so nothing derived is
 * cached. orderProgressText joins the pay and delivery status strings and puts a dash in place of
 * any that is absent or empty.
 */
#include "features/store/presentation/providers/StoreOrderModels.h"

#include "features/store/domain/StoreOrderStatus.h"

namespace morvane {

namespace {

QString orDash(const std::optional<QString> &text)
{
    // A missing or empty string gives "-"; any other text is returned as is.
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

} // namespace

QString orderProgressText(const StoreOrderSummary &order)
{
    // For example, pay "已支付" with no delivery status gives "支付：已支付  ·  发货：-".
    return QStringLiteral("支付：%1  ·  发货：%2").arg(orDash(order.payStatusStr), orDash(order.deliveryStatusStr));
}

int StoreOrderListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant StoreOrderListModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indexes yield an empty QVariant.
    if (!index.isValid() || index.row() >= m_orders.size())
        return {};
    const StoreOrderSummary &order = m_orders.at(index.row());
    switch (role) {
    case OrderIdRole:
        return order.id;
    case TitleRole:
        return order.productTitle;
    case NsTextRole:
        return QStringLiteral("订单号：") + order.ns;
    case AmountTextRole:
        // The shown amount is orderRealAmount, prefixed with "实付 ¥".
        return QStringLiteral("实付 ¥") + formatMoney(order.orderRealAmount);
    case StatusTextRole:
        return orderStatusText(order);
    case StateRole:
        // The state is cast to int for QML, which compares it with the pill's numeric states.
        return int(orderState(order));
    case ProgressTextRole:
        return orderProgressText(order);
    default:
        return {};
    }
}

QHash<int, QByteArray> StoreOrderListModel::roleNames() const
{
    return {{OrderIdRole, "orderId"},          {TitleRole, "title"},           {NsTextRole, "nsText"},
            {AmountTextRole, "amountText"},    {StatusTextRole, "statusText"}, {StateRole, "orderState"},
            {ProgressTextRole, "progressText"}};
}

void StoreOrderListModel::reset(const QList<StoreOrderSummary> &orders)
{
    beginResetModel();
    m_orders = orders;
    endResetModel();
}

int StoreOrderItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant StoreOrderItemModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indexes yield an empty QVariant.
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const StoreOrderItem &item = m_items.at(index.row());
    switch (role) {
    case TitleRole:
        return item.productTitle;
    case ThumbnailRole:
        return item.productThumbnail.value_or(QString());
    case SpecRole:
        return item.productSpec.value_or(QString());
    case CountTextRole:
        // For example, a count of 3 shows "数量 3".
        return QStringLiteral("数量 %1").arg(item.productCount);
    case PayTextRole:
        return QStringLiteral("¥") + formatMoney(item.payAmount);
    default:
        return {};
    }
}

QHash<int, QByteArray> StoreOrderItemModel::roleNames() const
{
    return {{TitleRole, "title"},
            {ThumbnailRole, "thumbnail"},
            {SpecRole, "spec"},
            {CountTextRole, "countText"},
            {PayTextRole, "payText"}};
}

void StoreOrderItemModel::reset(const QList<StoreOrderItem> &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

} // namespace morvane
