#pragma once

#include "features/store/presentation/providers/StoreCartItemModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

class AppRouter;
class PaymentFlowHost;
class StoreRepository;

// The cart at "/store/cart": its lines, the totals of the ticked ones, the
// default address and the checkout. Every change is a call followed by a
// full reload; a removal shows at once and comes back when refused.
class StoreCartPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::StoreCartItemModel *items READ items CONSTANT)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY linesChanged)
    // "已选 3 件 合计 ¥59.80"; empty without a summary.
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY linesChanged)
    Q_PROPERTY(bool hasDefaultAddress READ hasDefaultAddress NOTIFY addressChanged)
    // The name, two spaces and the mobile.
    Q_PROPERTY(QString addressHeadline READ addressHeadline NOTIFY addressChanged)
    Q_PROPERTY(QString addressText READ addressText NOTIFY addressChanged)
    // What the checkout dialog says about the address.
    Q_PROPERTY(QString checkoutAddressText READ checkoutAddressText NOTIFY addressChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool checkingOut READ checkingOut NOTIFY checkingOutChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The payment dialog's side of the checkout.
    Q_PROPERTY(morvane::PaymentFlowHost *paymentFlow READ paymentFlow CONSTANT)
public:
    explicit StoreCartPageState(QObject *parent = nullptr);
    ~StoreCartPageState() override;

    PaymentFlowHost *paymentFlow() const { return m_paymentFlow; }

    StoreCartItemModel *items() { return &m_items; }
    int lineCount() const { return int(m_items.lines().size()); }
    bool allSelected() const;
    QString summaryText() const;
    bool hasDefaultAddress() const { return m_defaultAddress.has_value(); }
    QString addressHeadline() const;
    QString addressText() const;
    QString checkoutAddressText() const;
    bool loading() const { return m_loading; }
    bool checkingOut() const { return m_checkingOut; }
    const QString &error() const { return m_error; }

    Q_INVOKABLE void loadData();
    // Pushes the address book; the cart loads again when it closes, if this
    // page is still open.
    Q_INVOKABLE void openAddresses(morvane::AppRouter *router);
    Q_INVOKABLE void setAllSelected(bool selected);
    // Ids from QML are JS numbers, read exactly.
    Q_INVOKABLE void setItemSelected(double cartId, bool selected);
    // Counts below 1 send nothing.
    Q_INVOKABLE void updateCount(double cartId, qint64 count);
    Q_INVOKABLE void removeItems(const QVariantList &cartIds);
    // Whether the checkout dialog may open: some line ticked (otherwise a
    // message says so), no checkout and no other payment running.
    Q_INVOKABLE bool canStartCheckout();
    // The dialog's fields; orders and pays the ticked lines.
    Q_INVOKABLE void checkout(const QString &couponCode, const QString &buyerMessage);

signals:
    void linesChanged();
    void addressChanged();
    void loadingChanged();
    void checkingOutChanged();
    void errorChanged();
    // The service created the order: the checkout's fields are spent.
    void orderCreated();
    // A paid order, to be opened.
    void orderPaid(qint64 orderId);

private:
    QCoro::Task<void> load();
    QCoro::Task<void> selectThenReload(QList<qint64> ids, bool selected);
    QCoro::Task<void> runRemoval(QList<qint64> ids);
    QCoro::Task<void> runCheckout(QString couponCode, QString buyerMessage);
    void showLines(const QList<StoreCartItem> &lines, std::optional<StoreCartSummary> summary);
    void setLoading(bool loading);
    void setCheckingOut(bool checkingOut);
    void setError(const QString &error);

    StoreRepository &m_repository;
    PaymentFlowHost *m_paymentFlow;
    StoreCartItemModel m_items;
    std::optional<StoreCartSummary> m_summary;
    std::optional<StoreAddress> m_defaultAddress;
    bool m_loading = true;
    bool m_checkingOut = false;
    QString m_error;
};

} // namespace morvane
