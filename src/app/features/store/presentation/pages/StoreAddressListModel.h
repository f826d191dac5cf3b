/*
 * Declares the address list model that QML can read but cannot create. Its rows and its count both
 * come from one list, and only setAddresses replaces that list.
 */
#pragma once

#include "features/store/data/models/StoreModels.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The address book as the service ordered it, one card per row.
class StoreAddressListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the addresses page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        // The roles start above Qt::UserRole so they never clash with Qt's own roles. Each role
        // has a matching name in roleNames, which is how QML delegates reach it.
        AddressIdRole = Qt::UserRole + 1,
        UsernameRole,
        MobileRole,
        FullAddressRole,
        ZipcodeRole, // "" when none
        IsDefaultRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setAddresses(QList<StoreAddress> addresses);
    int count() const { return int(m_addresses.size()); }
    const StoreAddress *find(qint64 addressId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<StoreAddress> m_addresses;
};

} // namespace morvane
