/*
 * Decides an order's state and status line from the service's free-text status fields and its
 * numeric pay status, and totals a cart's ticked lines. isTradeEnded and isOrderPaid read the
 * normalized texts; orderState and canPayOrder combine them, with an ended trade outranking a paid
 * one.
 */
#include "features/store/domain/StoreOrderStatus.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace morvane {

namespace {

QString normalized(const std::optional<QString> &text)
{
    // Trimmed and lowercased, so "PAID " and "paid" match alike; an absent text becomes "".
    return text.value_or(QString()).trimmed().toLower();
}

// The service words an ended trade many ways: "交易关闭", "超时关闭",
// "用户取消", "已关闭订单", "已完成", "TRADE_FINISHED". A text ends the trade
// when it names closing, cancelling or finishing and does not deny it first
// ("未完成", "待取消", "not closed").
bool namesEndedTrade(const QString &text)
{
    static const QStringList words{QStringLiteral("结束"), QStringLiteral("关闭"), QStringLiteral("取消"),
                                   QStringLiteral("完成"), QStringLiteral("作废"), QStringLiteral("交易成功")};
    static const QString denials = QStringLiteral("未不待无非没");
    for (const QString &word : words) {
        const qsizetype at = text.indexOf(word);
        if (at < 0)
            continue;
        // A denial character anywhere before the word counts, not only right before it: in "待取消"
        // the 待 at index 0 denies 取消 at index 1, and the next word is tried.
        const bool denied = std::any_of(text.begin(), text.begin() + at, [](QChar c) { return denials.contains(c); });
        if (!denied)
            return true;
    }
    static const QSet<QString> ended{
        QStringLiteral("end"),      QStringLiteral("ended"),    QStringLiteral("close"),     QStringLiteral("closed"),
        QStringLiteral("cancel"),   QStringLiteral("canceled"), QStringLiteral("cancelled"), QStringLiteral("finish"),
        QStringLiteral("finished"), QStringLiteral("complete"), QStringLiteral("completed"), QStringLiteral("done")};
    static const QSet<QString> negations{QStringLiteral("not"), QStringLiteral("no"), QStringLiteral("un")};
    static const QRegularExpression nonLetters(QStringLiteral("[^a-z]+"));
    bool negated = false;
    // Chinese characters are not a-z, so they split away; "trade_finished" gives "trade" and
    // "finished" and ends the trade. A negation holds for every later token, so "not closed" gives
    // false.
    for (const QString &token : text.split(nonLetters, Qt::SkipEmptyParts)) {
        if (negations.contains(token))
            negated = true;
        else if (ended.contains(token))
            return !negated;
    }
    return false;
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
    return namesEndedTrade(normalized(order.tradeStatusStr));
}

bool isOrderPaid(const StoreOrderSummary &order)
{
    // payStatus 9 compares false when payStatus is absent.
    return order.payStatus == 9 || paidTexts().contains(normalized(order.payStatusStr));
}

bool canPayOrder(const StoreOrderDetail &order)
{
    // An absent or empty trxNo means nothing to pay with.
    return !isTradeEnded(order) && !isOrderPaid(order) && !order.trxNo.value_or(QString()).isEmpty();
}

StoreOrderState orderState(const StoreOrderSummary &order)
{
    // Checked first, so an order both paid and closed is Ended.
    if (isTradeEnded(order))
        return StoreOrderState::Ended;
    return isOrderPaid(order) ? StoreOrderState::Paid : StoreOrderState::Open;
}

QString orderStatusText(const StoreOrderSummary &order)
{
    // The texts are returned as stored, not trimmed or lowercased.
    if (order.tradeStatusStr && !order.tradeStatusStr->isEmpty())
        return *order.tradeStatusStr;
    if (order.payStatusStr && !order.payStatusStr->isEmpty())
        return *order.payStatusStr;
    return QStringLiteral("处理中");
}

StoreCartSummary buildSummaryFromItems(const QList<StoreCartItem> &lines)
{
    StoreCartSummary summary;
    qint64 totalFen = 0;
    for (const StoreCartItem &line : lines) {
        if (!line.selected)
            continue;
        summary.selectedCount += line.productCount;
        // Summed as whole fen and turned back once, so many lines add without double rounding
        // drift; each line's shouldPayPrice counts once, not times productCount.
        totalFen += toFen(line.shouldPayPrice);
    }
    summary.totalPrice = fenToYuan(totalFen);
    return summary;
}

} // namespace morvane
