#pragma once

#include "features/store/data/models/StoreModels.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The cart's lines in the service's order. Every load replaces them; the
// list is hidden while one runs.
class StoreCartItemModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the cart page")
public:
    enum Role {
        CartIdRole = Qt::UserRole + 1,
        TitleRole,
        ThumbnailRole,
        SpecRole,
        CountRole,
        UnitPriceTextRole,
        PayTextRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<StoreCartItem> &lines);
    const QList<StoreCartItem> &lines() const { return m_lines; }

private:
    QList<StoreCartItem> m_lines;
};

} // namespace morvane
