#pragma once

#include "features/store/data/models/StoreModels.h"

#include <QString>

namespace morvane {

// How an order stands, decided from the service's texts (trimmed, case
// ignored). Paid texts are matched whole: "未支付" is not paid. Ended ones by
// their family (closed, cancelled, finished), unless denied: "未结束" is not
// ended.
enum class StoreOrderState { Open, Paid, Ended };

bool isTradeEnded(const StoreOrderSummary &order);
// payStatus 9, or a payStatusStr that says paid.
bool isOrderPaid(const StoreOrderSummary &order);
// Not ended, not paid, and a transaction number to pay with.
bool canPayOrder(const StoreOrderDetail &order);
StoreOrderState orderState(const StoreOrderSummary &order);
// tradeStatusStr, else payStatusStr, else "处理中".
QString orderStatusText(const StoreOrderSummary &order);

// Totals of the ticked lines, computed here: pieces, not lines.
StoreCartSummary buildSummaryFromItems(const QList<StoreCartItem> &lines);

} // namespace morvane
