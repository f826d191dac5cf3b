#pragma once

#include "features/auth/data/models/User.h"
#include "features/payment/data/PaymentRepository.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>
#include <optional>

namespace morvane {

// What a payment buys: only a membership is opened by it.
enum class PaymentPurpose { StoreOrder, Membership };

// What the status dialog is opened with.
struct PaymentDialogInputs
{
    QString trxNo;
    QString productTitle;
    double amount = 0;
    QString codeUrl;
    PaymentPurpose purpose = PaymentPurpose::StoreOrder;
};

// The WeChat Pay status dialog's state: it queries the payment at once and
// then every 2.5 s, one query in flight at a time, until the payment is
// settled or the dialog closes; after success it closes itself 1 s later.
// Nothing is reported as paid unless a query said so.
class PaymentStatusController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by a PaymentFlowHost")
    Q_PROPERTY(QString trxNo READ trxNo CONSTANT)
    Q_PROPERTY(QString productTitle READ productTitleText CONSTANT)
    Q_PROPERTY(QString amountText READ amountText CONSTANT)
    Q_PROPERTY(QString codeUrl READ codeUrl CONSTANT)
    // Whether a successful payment opens a membership (the dialog says so).
    Q_PROPERTY(bool opensMembership READ opensMembership CONSTANT)
    Q_PROPERTY(UiState uiState READ uiState NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool querying READ querying NOTIFY stateChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool polling READ polling NOTIFY timersChanged)
    Q_PROPERTY(bool autoClosing READ autoClosing NOTIFY timersChanged)
public:
    enum UiState { Waiting, Success, Failed, Error };
    Q_ENUM(UiState)

    static constexpr int defaultPollIntervalMs = 2500;
    static constexpr int defaultAutoCloseMs = 1000;

    PaymentStatusController(PaymentRepository &repository, PaymentDialogInputs inputs, QObject *parent = nullptr);
    ~PaymentStatusController() override;

    const QString &trxNo() const { return m_inputs.trxNo; }
    // The title trimmed, or "开通会员" when that is empty.
    QString productTitleText() const;
    QString amountText() const { return formatAmount(m_inputs.amount); }
    const QString &codeUrl() const { return m_inputs.codeUrl; }
    bool opensMembership() const { return m_inputs.purpose == PaymentPurpose::Membership; }
    UiState uiState() const { return m_uiState; }
    QString statusText() const;
    QString errorText() const { return m_errorText.value_or(QString()); }
    bool querying() const { return m_querying; }
    bool isOpen() const { return m_open; }
    bool polling() const { return m_pollTimer.isActive(); }
    bool autoClosing() const { return m_autoCloseTimer.isActive(); }
    int pollIntervalMs() const { return m_pollTimer.interval(); }
    int autoCloseMs() const { return m_autoCloseTimer.interval(); }
    void setIntervals(int pollMs, int autoCloseMs);
    // The answer of the last query that answered; none before the first.
    const std::optional<PaymentQueryResult> &lastResult() const { return m_lastResult; }
    // What the dialog closed with; set once it has closed.
    const std::optional<PaymentQueryResult> &result() const { return m_result; }

    // The first query and the poll timer.
    void start();
    // One query; dropped while one runs, after success and once closed.
    Q_INVOKABLE void tick();
    QCoro::Task<void> queryPayment();
    // The auto-close timer ran out: closes with the successful answer.
    void autoCloseElapsed();
    // The close icon and the "关闭" button: closes with the last answer.
    Q_INVOKABLE void close();
    Q_INVOKABLE void copyOrderNumber();
    Q_INVOKABLE void copyPayLink();

    // "￥" and the amount: whole yuan without decimals, else two.
    static QString formatAmount(double amount);

signals:
    void stateChanged();
    void openChanged();
    void timersChanged();
    // Closed by any means; result() holds the value.
    void finished();

private:
    void finish(std::optional<PaymentQueryResult> result);
    void stopPolling();
    void setQuerying(bool querying);

    PaymentRepository &m_repository;
    const PaymentDialogInputs m_inputs;
    QTimer m_pollTimer;
    QTimer m_autoCloseTimer;
    std::optional<PaymentQueryResult> m_lastResult;
    std::optional<PaymentQueryResult> m_result;
    std::optional<QString> m_errorText;
    UiState m_uiState = Waiting;
    bool m_querying = false;
    bool m_open = true;
};

// The dialog's state and the state of its status line.
using PaymentStatusDialogState = PaymentStatusController;
using PaymentUiState = PaymentStatusController::UiState;

// The calling page's side of a payment: whether the page is still open and
// the status dialog it shows. A page keeps one (as a child of its page
// controller, or declared in its QML), shows `PaymentStatusDialog { host: ... }`
// and calls close() when it closes.
class PaymentFlowHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The open dialog's state, or null.
    Q_PROPERTY(morvane::PaymentStatusController *dialog READ dialog NOTIFY dialogChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // Tests and demos shorten the dialog's timers; 0 keeps the default.
    Q_PROPERTY(int pollIntervalMs MEMBER m_pollMs NOTIFY intervalsChanged)
    Q_PROPERTY(int autoCloseMs MEMBER m_autoCloseMs NOTIFY intervalsChanged)
public:
    // How a flow started from QML ended.
    enum Outcome { Paid, Failed, Open, Error };
    Q_ENUM(Outcome)

    explicit PaymentFlowHost(QObject *parent = nullptr);
    ~PaymentFlowHost() override;

    PaymentStatusController *dialog() const { return m_dialog; }
    bool isOpen() const { return m_open; }
    // The page has closed: an open dialog closes, and no new one opens.
    Q_INVOKABLE void close();

    void setDialogIntervals(int pollMs, int autoCloseMs);
    // launchStorePaymentFlow for a page without a C++ controller; ends with
    // flowEnded, unless the host closed first.
    Q_INVOKABLE void launch(double amount, const QString &productTitle, const QString &trxNo);

    // Opens the dialog and gives back what it closed with; none when the
    // host is closed or goes away meanwhile.
    QCoro::Task<std::optional<PaymentQueryResult>> showStatusDialog(PaymentDialogInputs inputs);

signals:
    void dialogChanged();
    void openChanged();
    void intervalsChanged();
    void flowEnded(morvane::PaymentFlowHost::Outcome outcome, const QString &errorMessage);

private:
    QCoro::Task<void> runLaunch(double amount, QString productTitle, QString trxNo);

    QPointer<PaymentStatusController> m_dialog;
    bool m_open = true;
    int m_pollMs = 0;
    int m_autoCloseMs = 0;
};

// While one lives, a payment is under way somewhere and no other may start.
class PaymentInProgress
{
public:
    PaymentInProgress();
    ~PaymentInProgress();
    PaymentInProgress(const PaymentInProgress &) = delete;
    PaymentInProgress &operator=(const PaymentInProgress &) = delete;

    static bool running();
};

// From a transaction number to a settled payment: the native payment, then
// the status dialog on `host`. Gives back the dialog's answer; none when the
// page closed first, or when another payment is still under way. A failed
// native-payment request reaches the caller.
QCoro::Task<std::optional<PaymentQueryResult>> launchStorePaymentFlow(PaymentFlowHost &host, double amount,
                                                                      QString productTitle, QString trxNo);
// The same without taking the in-progress mark, for a caller that holds it.
QCoro::Task<std::optional<PaymentQueryResult>> runPaymentDialog(PaymentFlowHost &host, double amount,
                                                                QString productTitle, QString trxNo,
                                                                PaymentPurpose purpose = PaymentPurpose::StoreOrder);

// Reads the user again and hands it to the session; failures reach the caller.
QCoro::Task<User> refreshUserAfterPayment();

// The message of an ApiException, thrown directly or carried by a request
// error; `fallback` for any other failure.
QString paymentFailureMessage(const std::exception_ptr &error, const QString &fallback);

} // namespace morvane
