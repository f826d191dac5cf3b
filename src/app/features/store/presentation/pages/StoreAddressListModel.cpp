/*
 * Presents a list of store addresses to QML as a flat list model. setAddresses swaps in a whole
 * new list under a model reset, data maps a row and a role to one field, and roleNames gives QML
 * the names of those roles. find looks an address up by id for code outside the view. The count
 * property notifies only when a swap changes the number of rows.
 */
#include "features/store/presentation/pages/StoreAddressListModel.h"

namespace morvane {

void StoreAddressListModel::setAddresses(QList<StoreAddress> addresses)
{
    // The sizes are compared before the move, because the moved-from argument is empty afterwards;
    // swapping three addresses for three others resets the rows but emits no countChanged.
    const bool countChanges = addresses.size() != m_addresses.size();
    beginResetModel();
    m_addresses = std::move(addresses);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

const StoreAddress *StoreAddressListModel::find(qint64 addressId) const
{
    // This is a linear search in list order. The returned pointer points into m_addresses, so it
    // must not be kept past the next setAddresses.
    for (const StoreAddress &address : m_addresses) {
        if (address.id == addressId)
            return &address;
    }
    return nullptr;
}

int StoreAddressListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_addresses.size());
}

QVariant StoreAddressListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_addresses.size())
        return {};
    const StoreAddress &address = m_addresses.at(index.row());
    switch (role) {
    case AddressIdRole:
        return address.id;
    case UsernameRole:
        return address.username;
    case MobileRole:
        return address.mobile;
    case FullAddressRole:
        return address.fullAddress();
    case ZipcodeRole:
        return address.zipcode.value_or(QString());
    case IsDefaultRole:
        return address.isDefault;
    default:
        return {};
    }
}

QHash<int, QByteArray> StoreAddressListModel::roleNames() const
{
    return {{AddressIdRole, "addressId"},     {UsernameRole, "username"}, {MobileRole, "mobile"},
            {FullAddressRole, "fullAddress"}, {ZipcodeRole, "zipcode"},   {IsDefaultRole, "isDefault"}};
}

} // namespace morvane
