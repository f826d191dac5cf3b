#pragma once

#include "core/state/LatestCall.h"
#include "features/store/presentation/providers/StoreOrderModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

class StoreRepository;

// "/store/orders": the first page of the learner's orders.
class StoreOrdersPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::StoreOrderListModel *orders READ orders CONSTANT)
    Q_PROPERTY(int orderCount READ orderCount NOTIFY ordersChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    explicit StoreOrdersPageState(QObject *parent = nullptr);

    StoreOrderListModel *orders() { return &m_orders; }
    int orderCount() const { return m_count; }
    bool loading() const { return m_loading; }
    const QString &error() const { return m_error; }

    // Also the pull to refresh; a reply of an older load is dropped.
    Q_INVOKABLE void loadOrders();

signals:
    void ordersChanged();
    void loadingChanged();
    void errorChanged();

private:
    StoreRepository &m_repository;
    StoreOrderListModel m_orders;
    int m_count = 0;
    bool m_loading = true;
    QString m_error;
    LatestCall m_calls;
};

} // namespace morvane
