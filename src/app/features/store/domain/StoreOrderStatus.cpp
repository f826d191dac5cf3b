#include "features/store/domain/StoreOrderStatus.h"

#include <QSet>

namespace morvane {

namespace {

QString normalized(const std::optional<QString> &text)
{
    return text.value_or(QString()).trimmed().toLower();
}

const QSet<QString> &endedTexts()
{
    static const QSet<QString> texts = [] {
        QSet<QString> all{QStringLiteral("end"),       QStringLiteral("ended"),    QStringLiteral("cancel"),
                          QStringLiteral("canceled"),  QStringLiteral("cancelled"), QStringLiteral("closed"),
                          QStringLiteral("trade_closed"), QStringLiteral("trade_finished")};
        for (const char *prefix : {"", "已", "交易", "交易已", "订单", "订单已"}) {
            for (const char *word : {"结束", "取消", "关闭"})
                all.insert(QString::fromUtf8(prefix) + QString::fromUtf8(word));
        }
        return all;
    }();
    return texts;
}

const QSet<QString> &paidTexts()
{
    static const QSet<QString> texts{QStringLiteral("已支付"), QStringLiteral("支付成功"), QStringLiteral("paid"),
                                     QStringLiteral("success")};
    return texts;
}

} // namespace

bool isTradeEnded(const StoreOrderSummary &order)
{
    return endedTexts().contains(normalized(order.tradeStatusStr));
}

bool isOrderPaid(const StoreOrderSummary &order)
{
    return order.payStatus == 9 || paidTexts().contains(normalized(order.payStatusStr));
}

bool canPayOrder(const StoreOrderDetail &order)
{
    return !isTradeEnded(order) && !isOrderPaid(order) && !order.trxNo.value_or(QString()).isEmpty();
}

StoreOrderState orderState(const StoreOrderSummary &order)
{
    if (isTradeEnded(order))
        return StoreOrderState::Ended;
    return isOrderPaid(order) ? StoreOrderState::Paid : StoreOrderState::Open;
}

QString orderStatusText(const StoreOrderSummary &order)
{
    if (order.tradeStatusStr && !order.tradeStatusStr->isEmpty())
        return *order.tradeStatusStr;
    if (order.payStatusStr && !order.payStatusStr->isEmpty())
        return *order.payStatusStr;
    return QStringLiteral("处理中");
}

StoreCartSummary buildSummaryFromItems(const QList<StoreCartItem> &lines)
{
    StoreCartSummary summary;
    for (const StoreCartItem &line : lines) {
        if (!line.selected)
            continue;
        summary.selectedCount += line.productCount;
        summary.totalPrice += line.shouldPayPrice;
    }
    return summary;
}

} // namespace morvane
