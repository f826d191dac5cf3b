/*
 * Declares the two order list models that present order summaries and order lines to QML, together
 * with the progress-text helper used by the summary model. Their roles start at Qt::UserRole + 1
 * so they stay clear of Qt's built-in roles. Each model's roleNames gives the QML names, and each
 * is created only by its owning page.
 */
#pragma once

#include "features/store/data/models/StoreModels.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The orders list: one row per order, replaced by each load.
class StoreOrderListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the orders page")
public:
    // Each role is named for QML in roleNames; new roles need an entry there and a case in data.
    enum Role {
        OrderIdRole = Qt::UserRole + 1,
        TitleRole,
        NsTextRole,
        AmountTextRole,
        StatusTextRole,
        // StoreOrderStatePill's state: 0 open, 1 paid, 2 ended
        StateRole,
        ProgressTextRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row in one model reset.
    void reset(const QList<StoreOrderSummary> &orders);

private:
    // Rows are this list's indices, and it changes only through reset.
    QList<StoreOrderSummary> m_orders;
};

// The lines of one order.
class StoreOrderItemModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the order page")
public:
    // Each role is named for QML in roleNames; new roles need an entry there and a case in data.
    enum Role {
        TitleRole = Qt::UserRole + 1,
        ThumbnailRole,
        SpecRole,
        CountTextRole,
        PayTextRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every line in one model reset.
    void reset(const QList<StoreOrderItem> &items);

private:
    QList<StoreOrderItem> m_items;
};

// "支付：已支付  ·  发货：-"
QString orderProgressText(const StoreOrderSummary &order);

} // namespace morvane
