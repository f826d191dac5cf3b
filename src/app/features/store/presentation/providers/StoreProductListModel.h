#pragma once

#include "features/store/data/models/StoreModels.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The catalogue's products in the service's order, plus a last busy cell
// while a further page loads. A further page inserts rows, so the cards
// already made stay.
class StoreProductListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the store page")
public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        TitleRole,
        ImageUrlRole,
        PriceTextRole,
        OriginalPriceTextRole,
        StatsTextRole,
        BusyRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<StoreProductSummary> &products);
    void append(const QList<StoreProductSummary> &products);
    void setBusyCell(bool shown);

    qsizetype productCount() const { return m_products.size(); }
    const StoreProductSummary &at(qsizetype row) const { return m_products.at(row); }

private:
    QList<StoreProductSummary> m_products;
    bool m_busyCell = false;
};

// The struck-through price beside the price shown: only a real discount,
// a sale price above 0 and below the price.
bool isDiscounted(const StoreProductSummary &product);

} // namespace morvane
