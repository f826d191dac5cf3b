#pragma once

#include "features/store/presentation/pages/StoreAddressListModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The address book page: its list, the load and the delete and default
// actions. Which address is the default is only ever what the last load said.
class StoreAddressesPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::StoreAddressListModel *model READ model CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // "" while there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    explicit StoreAddressesPageState(QObject *parent = nullptr);

    StoreAddressListModel *model() { return &m_model; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }

    Q_INVOKABLE void loadAddresses();
    // Ids from QML are JS numbers, read exactly.
    Q_INVOKABLE void deleteAddress(double addressId);
    Q_INVOKABLE void setDefault(double addressId);
    // What the edit dialog starts from: id, username, mobile, province, city,
    // district, detail, zipcode (null where the address has none); an empty
    // map for an id not in the list.
    Q_INVOKABLE QVariantMap addressData(double addressId) const;

    QCoro::Task<void> loadAddressesAsync();
    QCoro::Task<void> deleteAddressAsync(qint64 addressId);
    QCoro::Task<void> setDefaultAsync(qint64 addressId);

signals:
    void loadingChanged();
    void errorChanged();

private:
    void setLoading(bool loading);
    void setError(const QString &error);
    // Awaits a change of the list; a failure shows its message, a success
    // `done` (when not empty) and a reload.
    QCoro::Task<void> changeThenReload(QCoro::Task<void> change, QString fallback, QString done);

    StoreAddressListModel m_model;
    bool m_loading = true;
    QString m_error;
    // Only the latest load may change the list.
    quint64 m_loadGeneration = 0;
};

} // namespace morvane
