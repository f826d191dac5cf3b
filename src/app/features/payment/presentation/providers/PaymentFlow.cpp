/*
 * Drives a WeChat native payment from a transaction number to a settled answer.
 * PaymentStatusController polls the repository, at most one query at a time. It moves between
 * Waiting, Success, Failed and Error, and it reports its closing value once through finished.
 * PaymentFlowHost creates one such controller per showStatusDialog call, and a DialogOutcome hands
 * the result back to the waiting coroutine even when the dialog is destroyed.
 * launchStorePaymentFlow uses a file-wide counter, raised by PaymentInProgress, so that only one
 * flow runs at a time.
 */
#include "features/payment/presentation/providers/PaymentFlow.h"

#include "core/messages/MessageService.h"
#include "core/network/RequestError.h"
#include "core/state/QmlAccess.h"
#include "core/utils/Money.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/payment/presentation/providers/PaymentProviders.h"
#include "features/user/presentation/providers/UserProviders.h"

#include <QCoro/QCoroSignal>
#include <QClipboard>
#include <QGuiApplication>

namespace morvane {

namespace {

void copyText(const QString &text)
{
    // Guards against a null clipboard, in which case nothing is copied.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// What a dialog closed with, kept apart from the dialog so that a flow
// waiting on it resumes even when the dialog is destroyed.
class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    std::optional<PaymentQueryResult> result;
    void finish(std::optional<PaymentQueryResult> value)
    {
        // The first call wins, so when both the finished signal and the queued destroyed handler
        // call this, the later call changes nothing.
        if (done)
            return;
        done = true;
        result = value;
        emit finished();
    }
signals:
    void finished();
};

// The number of PaymentInProgress objects alive right now.
int runningPayments = 0;

} // namespace

// ---- status dialog ---------------------------------------------------------

PaymentStatusController::PaymentStatusController(PaymentRepository &repository, PaymentDialogInputs inputs,
                                                 QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_inputs(std::move(inputs))
{
    m_pollTimer.setInterval(defaultPollIntervalMs);
    m_autoCloseTimer.setInterval(defaultAutoCloseMs);
    m_autoCloseTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &PaymentStatusController::tick);
    connect(&m_autoCloseTimer, &QTimer::timeout, this, &PaymentStatusController::autoCloseElapsed);
    keptByCpp(*this);
}

PaymentStatusController::~PaymentStatusController()
{
    // Stops both timers before the members are torn down.
    m_pollTimer.stop();
    m_autoCloseTimer.stop();
}

QString PaymentStatusController::productTitleText() const
{
    const QString title = m_inputs.productTitle.trimmed();
    return title.isEmpty() ? QStringLiteral("开通会员") : title;
}

QString PaymentStatusController::statusText() const
{
    // Waiting and Error share the waiting line; for Error the failure is shown through errorText.
    switch (m_uiState) {
    case Success:
        return opensMembership() ? QStringLiteral("支付成功，正在为你开通会员...") : QStringLiteral("支付成功");
    case Failed:
        return QStringLiteral("支付未完成，请重新扫码");
    case Waiting:
    case Error:
        break;
    }
    return QStringLiteral("等待支付完成...");
}

void PaymentStatusController::setIntervals(int pollMs, int autoCloseMs)
{
    // Zero or a negative value keeps the current interval, so a host left at 0 leaves the dialog
    // at 2500 ms polling and a 1000 ms auto-close.
    if (pollMs > 0)
        m_pollTimer.setInterval(pollMs);
    if (autoCloseMs > 0)
        m_autoCloseTimer.setInterval(autoCloseMs);
}

void PaymentStatusController::start()
{
    if (!m_open)
        return;
    // Runs one query at once, then polls only while the dialog is open and unsettled; Waiting and
    // Error keep polling.
    tick();
    // The first answer may already have settled it.
    if (m_open && m_uiState != Success && m_uiState != Failed) {
        m_pollTimer.start();
        emit timersChanged();
    }
}

void PaymentStatusController::tick()
{
    // The task is not awaited; its outcome arrives through stateChanged.
    queryPayment();
}

QCoro::Task<void> PaymentStatusController::queryPayment()
{
    // A tick that meets a running query is dropped, not queued.
    if (m_querying || m_uiState == Success || !m_open)
        co_return;
    setQuerying(true);
    // The repository reference and the number are copied into the coroutine frame before
    // suspending; self tells afterwards whether this object still exists.
    QPointer<PaymentStatusController> self(this);
    PaymentRepository &repository = m_repository;
    const QString trxNo = m_inputs.trxNo;
    std::optional<PaymentQueryResult> answer;
    std::exception_ptr failure;
    try {
        answer = co_await repository.queryPayment(trxNo);
    } catch (...) {
        failure = std::current_exception();
    }
    // The controller was destroyed during the query, so no member may be touched.
    if (!self)
        co_return;
    // Closed while querying: only the busy flag is cleared, and the answer is dropped.
    if (!m_open) {
        setQuerying(false);
        co_return;
    }
    if (answer) {
        m_lastResult = answer;
        m_errorText.reset();
        if (answer->succeeded()) {
            stopPolling();
            m_uiState = Success;
            // Success arms the single-shot auto-close, which calls finish with this answer.
            m_autoCloseTimer.start();
            emit timersChanged();
        } else if (answer->failed()) {
            stopPolling();
            m_uiState = Failed;
        } else {
            m_uiState = Waiting;
        }
    } else {
        m_uiState = Error;
        // The error text comes from the request failure when one was thrown, otherwise from the
        // fallback; the poll timer keeps running, so the next tick retries.
        m_errorText = paymentFailureMessage(failure, QStringLiteral("支付状态查询异常，正在重试..."));
    }
    // Set directly so that one stateChanged covers both the busy flag and the new state.
    m_querying = false;
    emit stateChanged();
}

void PaymentStatusController::autoCloseElapsed()
{
    // Checks m_open, so an expiry that still arrives after a manual close does nothing.
    if (m_open)
        finish(m_lastResult);
}

void PaymentStatusController::close()
{
    // The last answer may still be a pending one, or none if no query has answered.
    if (m_open)
        finish(m_lastResult);
}

void PaymentStatusController::finish(std::optional<PaymentQueryResult> result)
{
    // m_open is cleared first, so ticks and closes reached from the signals below are no-ops;
    // finished fires last, after result() is set.
    m_open = false;
    m_result = result;
    stopPolling();
    m_autoCloseTimer.stop();
    emit timersChanged();
    emit openChanged();
    emit finished();
}

void PaymentStatusController::stopPolling()
{
    // Emits timersChanged only when polling actually stops.
    if (!m_pollTimer.isActive())
        return;
    m_pollTimer.stop();
    emit timersChanged();
}

void PaymentStatusController::setQuerying(bool querying)
{
    if (m_querying == querying)
        return;
    m_querying = querying;
    emit stateChanged();
}

void PaymentStatusController::copyOrderNumber()
{
    copyText(m_inputs.trxNo);
    MessageService::instance().show(QStringLiteral("订单号已复制"));
}

void PaymentStatusController::copyPayLink()
{
    // Without a link nothing is copied and no message is shown.
    if (m_inputs.codeUrl.isEmpty())
        return;
    copyText(m_inputs.codeUrl);
    MessageService::instance().show(QStringLiteral("支付链接已复制"));
}

QString PaymentStatusController::formatAmount(double amount)
{
    return QStringLiteral("￥") + formatMoney(amount);
}

// ---- the page's side -------------------------------------------------------

PaymentFlowHost::PaymentFlowHost(QObject *parent)
    : QObject(parent)
{
}

PaymentFlowHost::~PaymentFlowHost()
{
    // Anything that checks isOpen during the rest of destruction, including the teardown of a
    // child dialog, sees the host as closed.
    m_open = false;
}

void PaymentFlowHost::close()
{
    // Only the first call emits openChanged. Closing the dialog resumes showStatusDialog, which
    // then returns none because the host is closed.
    if (!m_open)
        return;
    m_open = false;
    emit openChanged();
    if (m_dialog)
        m_dialog->close();
}

void PaymentFlowHost::setDialogIntervals(int pollMs, int autoCloseMs)
{
    // Applied only to dialogs opened after this call, because showStatusDialog passes them to each
    // new controller.
    m_pollMs = pollMs;
    m_autoCloseMs = autoCloseMs;
    emit intervalsChanged();
}

void PaymentFlowHost::launch(double amount, const QString &productTitle, const QString &trxNo)
{
    // The task is not awaited; its end is reported through flowEnded.
    runLaunch(amount, productTitle, trxNo);
}

QCoro::Task<void> PaymentFlowHost::runLaunch(double amount, QString productTitle, QString trxNo)
{
    QPointer<PaymentFlowHost> self(this);
    std::optional<PaymentQueryResult> result;
    QString failure;
    try {
        result = co_await launchStorePaymentFlow(*this, amount, productTitle, trxNo);
    } catch (...) {
        failure = paymentFailureMessage(std::current_exception(), QStringLiteral("支付流程执行失败。"));
    }
    // No signal is emitted once the host is gone or closed.
    if (!self || !self->m_open)
        co_return;
    // A thrown failure gives Error. Otherwise an answer that succeeded gives Paid, one that failed
    // gives Failed, and no answer or a pending one gives Open (for example when the dialog was
    // closed while waiting or another payment was running).
    const Outcome outcome = !failure.isEmpty() ? Error
        : result && result->succeeded()        ? Paid
        : result && result->failed()           ? Failed
                                               : Open;
    emit self->flowEnded(outcome, failure);
}

QCoro::Task<std::optional<PaymentQueryResult>> PaymentFlowHost::showStatusDialog(PaymentDialogInputs inputs)
{
    // Only one dialog at a time: a second call while one is shown returns none at once.
    if (!m_open || m_dialog)
        co_return std::nullopt;
    QPointer<PaymentFlowHost> self(this);
    // Shared between the frame and both lambdas, so it outlives the dialog; with it as the
    // receiver, the connections end when it is deleted.
    auto outcome = std::make_shared<DialogOutcome>();
    // A child of the host, so it is destroyed with the host if it has not been deleted earlier.
    QPointer<PaymentStatusController> dialog =
        new PaymentStatusController(paymentRepositoryProvider(), std::move(inputs), this);
    dialog->setIntervals(m_pollMs, m_autoCloseMs);
    connect(dialog, &PaymentStatusController::finished, outcome.get(),
            [outcome, dialog] { outcome->finish(dialog ? dialog->result() : std::nullopt); });
    // Destroyed with the page: the flow resumes from the event loop, with none.
    connect(dialog, &QObject::destroyed, outcome.get(), [outcome] {
        QMetaObject::invokeMethod(
            outcome.get(), [outcome] { outcome->finish(std::nullopt); }, Qt::QueuedConnection);
    });
    m_dialog = dialog;
    emit dialogChanged();
    dialog->start();
    // finished may have been emitted during start(), so the wait is skipped when the outcome is
    // already done.
    if (!outcome->done)
        co_await qCoro(outcome.get(), &DialogOutcome::finished);
    if (!self)
        co_return std::nullopt;
    // Clears the property only if no other dialog has taken the slot.
    if (m_dialog == dialog) {
        m_dialog = nullptr;
        emit dialogChanged();
    }
    // Deleted later because this code can be resuming inside the dialog's own finished emission.
    if (dialog)
        dialog->deleteLater();
    // A host closed in the meantime yields none even if the dialog had an answer.
    if (!m_open)
        co_return std::nullopt;
    co_return outcome->result;
}

// ---- the flow --------------------------------------------------------------

PaymentInProgress::PaymentInProgress()
{
    // Only the change from 0 to 1, and back to 0 in the destructor, notifies; nested marks do not.
    if (runningPayments++ == 0)
        emit PaymentProviders::instance().paymentInProgressChanged();
}

PaymentInProgress::~PaymentInProgress()
{
    if (--runningPayments == 0)
        emit PaymentProviders::instance().paymentInProgressChanged();
}

bool PaymentInProgress::running()
{
    return runningPayments > 0;
}

QCoro::Task<std::optional<PaymentQueryResult>> launchStorePaymentFlow(PaymentFlowHost &host, double amount,
                                                                      QString productTitle, QString trxNo)
{
    // A second flow while one runs returns none before any native payment is created.
    if (PaymentInProgress::running())
        co_return std::nullopt;
    // Held in the frame until the dialog returns or an exception leaves, so the mark covers the
    // whole flow.
    const PaymentInProgress inProgress;
    co_return co_await runPaymentDialog(host, amount, std::move(productTitle), std::move(trxNo));
}

QCoro::Task<std::optional<PaymentQueryResult>>
runPaymentDialog(PaymentFlowHost &host, double amount, QString productTitle, QString trxNo, PaymentPurpose purpose)
{
    // The first check uses the reference given by the caller; the QPointer matters after the
    // request suspends.
    QPointer<PaymentFlowHost> page(&host);
    if (!page->isOpen())
        co_return std::nullopt;
    PaymentRepository &repository = paymentRepositoryProvider();
    const WechatNativePayResult native = co_await repository.createWechatNativePayment(trxNo);
    if (!page || !page->isOpen())
        co_return std::nullopt;
    // Without a number in the answer the flow's own one is queried, so the
    // polling can still settle.
    PaymentDialogInputs inputs{native.trxNo.isEmpty() ? trxNo : native.trxNo, productTitle, amount, native.codeUrl,
                               purpose};
    co_return co_await page->showStatusDialog(std::move(inputs));
}

QCoro::Task<User> refreshUserAfterPayment()
{
    UserRepository &repository = userRepositoryProvider();
    const User user = co_await repository.getProfile();
    // The session gets the new user before the caller does.
    authProvider().updateUser(user);
    co_return user;
}

QString paymentFailureMessage(const std::exception_ptr &error, const QString &fallback)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestError &request) {
        return request.apiException().message();
    } catch (const ApiException &api) {
        return api.message();
    } catch (...) {
        return fallback;
    }
}

} // namespace morvane

#include "PaymentFlow.moc"
