#pragma once

#include "core/state/LatestCall.h"
#include "core/state/LoadState.h"
#include "core/utils/Ids.h"
#include "features/store/presentation/providers/StoreOrderModels.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace morvane {

class PaymentFlowHost;
class StoreRepository;

// "/store/orders/<id>": the order is requested again on every rebuild
// (opening, after an action, when a payment starts and ends) and never kept
// between them; each request shows the loading frame first.
class StoreOrderDetailPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double orderId READ orderIdValue WRITE setOrderIdValue NOTIFY orderIdChanged)
    Q_PROPERTY(morvane::loadkind::Kind phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString error READ error NOTIFY phaseChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(morvane::StoreOrderItemModel *items READ items CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY orderChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY orderChanged)
    // 0 open, 1 paid, 2 ended
    Q_PROPERTY(int orderState READ orderState NOTIFY orderChanged)
    Q_PROPERTY(QString nsText READ nsText NOTIFY orderChanged)
    Q_PROPERTY(QString payStatusText READ payStatusText NOTIFY orderChanged)
    Q_PROPERTY(QString deliveryStatusText READ deliveryStatusText NOTIFY orderChanged)
    Q_PROPERTY(QString buyerMessage READ buyerMessage NOTIFY orderChanged)
    Q_PROPERTY(QString amountText READ amountText NOTIFY orderChanged)
    Q_PROPERTY(bool hasAddress READ hasAddress NOTIFY orderChanged)
    Q_PROPERTY(QString addressContact READ addressContact NOTIFY orderChanged)
    Q_PROPERTY(QString addressText READ addressText NOTIFY orderChanged)
    Q_PROPERTY(bool ended READ ended NOTIFY orderChanged)
    Q_PROPERTY(bool canPay READ canPay NOTIFY orderChanged)
    Q_PROPERTY(morvane::PaymentFlowHost *paymentFlow READ paymentFlow CONSTANT)
public:
    explicit StoreOrderDetailPageState(QObject *parent = nullptr);
    ~StoreOrderDetailPageState() override;

    PaymentFlowHost *paymentFlow() const { return m_paymentFlow; }

    qint64 orderId() const { return m_orderId; }
    void setOrderId(qint64 id);
    double orderIdValue() const { return double(m_orderId); }
    void setOrderIdValue(double id) { setOrderId(idFromQml(id)); }
    LoadKind phase() const { return m_phase; }
    const QString &error() const { return m_error; }
    bool busy() const { return m_busy; }
    StoreOrderItemModel *items() { return &m_items; }
    QString title() const;
    QString statusText() const;
    int orderState() const;
    QString nsText() const;
    QString payStatusText() const;
    QString deliveryStatusText() const;
    QString buyerMessage() const;
    QString amountText() const;
    bool hasAddress() const;
    QString addressContact() const;
    QString addressText() const;
    bool ended() const;
    bool canPay() const;

    // Requests the order again, showing the loading frame.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void pay();
    Q_INVOKABLE void cancelOrder();
    Q_INVOKABLE void confirmOrder();
    // Whether the message dialog may open; an ended order says why not.
    Q_INVOKABLE bool canEditMessage();
    // The dialog's text; an empty one sends nothing.
    Q_INVOKABLE void saveMessage(const QString &text);

signals:
    void orderIdChanged();
    void phaseChanged();
    void busyChanged();
    void orderChanged();

private:
    QCoro::Task<void> runPay(StoreOrderDetail order);
    using OrderCall = std::function<QCoro::Task<void>(StoreRepository &, qint64)>;
    // An ended order says "订单已结束"; otherwise the call, its text and a reload.
    void runAction(OrderCall call, const QString &doneText, const QString &failText);
    void setBusy(bool busy);

    StoreRepository &m_repository;
    PaymentFlowHost *m_paymentFlow;
    StoreOrderItemModel m_items;
    std::optional<StoreOrderDetail> m_order;
    qint64 m_orderId = 0;
    LoadKind m_phase = LoadKind::Loading;
    QString m_error;
    bool m_busy = false;
    LatestCall m_loads;
};

} // namespace morvane
