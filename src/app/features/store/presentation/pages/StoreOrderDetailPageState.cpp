/*
 * Backs the order detail page. reload clears the order shown, sets the phase to Loading and
 * fetches the detail again; LatestCall lets only the newest fetch fill in the order, the items and
 * the phase. Pay, cancel, confirm and message edits each call the repository and then reload,
 * while pay also holds a PaymentInProgress mark and the busy flag across the prepay call and the
 * payment dialog. The text getters return empty strings, and orderState returns 0, while no order
 * is loaded.
 */
#include "features/store/presentation/pages/StoreOrderDetailPageState.h"

#include "core/messages/MessageService.h"
#include "features/payment/presentation/providers/PaymentFlow.h"
#include "features/store/domain/StoreOrderStatus.h"
#include "features/store/presentation/providers/StoreProviders.h"

#include <QPointer>

namespace morvane {

namespace {

void showMessage(const QString &text)
{
    MessageService::instance().show(text);
}

QString orDash(const std::optional<QString> &text)
{
    // A missing text and an empty one both show as a single dash.
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

} // namespace

StoreOrderDetailPageState::StoreOrderDetailPageState(QObject *parent)
    : QObject(parent)
    , m_repository(storeRepositoryProvider())
    , m_paymentFlow(new PaymentFlowHost(this))
{
}

StoreOrderDetailPageState::~StoreOrderDetailPageState()
{
    // An open payment dialog is closed together with the page.
    m_paymentFlow->close();
}

void StoreOrderDetailPageState::setOrderId(qint64 id)
{
    if (m_orderId == id)
        return;
    m_orderId = id;
    emit orderIdChanged();
}

QString StoreOrderDetailPageState::title() const
{
    return m_order ? m_order->productTitle : QString();
}

QString StoreOrderDetailPageState::statusText() const
{
    return m_order ? orderStatusText(*m_order) : QString();
}

int StoreOrderDetailPageState::orderState() const
{
    return m_order ? int(morvane::orderState(*m_order)) : 0;
}

QString StoreOrderDetailPageState::nsText() const
{
    return m_order ? QStringLiteral("订单号：") + m_order->ns : QString();
}

QString StoreOrderDetailPageState::payStatusText() const
{
    return m_order ? QStringLiteral("支付状态：") + orDash(m_order->payStatusStr) : QString();
}

QString StoreOrderDetailPageState::deliveryStatusText() const
{
    return m_order ? QStringLiteral("发货状态：") + orDash(m_order->deliveryStatusStr) : QString();
}

QString StoreOrderDetailPageState::buyerMessage() const
{
    return m_order ? m_order->buyerMsg.value_or(QString()) : QString();
}

QString StoreOrderDetailPageState::amountText() const
{
    return m_order ? QStringLiteral("实付 ¥") + formatMoney(m_order->orderRealAmount) : QString();
}

bool StoreOrderDetailPageState::hasAddress() const
{
    return m_order && !m_order->deliveryAddressText().isEmpty();
}

QString StoreOrderDetailPageState::addressContact() const
{
    if (!m_order)
        return {};
    // A missing name or mobile becomes empty, so the single space between them always remains.
    return m_order->deliveryAddrUsername.value_or(QString()) + QStringLiteral(" ")
        + m_order->deliveryAddrMobile.value_or(QString());
}

QString StoreOrderDetailPageState::addressText() const
{
    return m_order ? m_order->deliveryAddressText() : QString();
}

bool StoreOrderDetailPageState::ended() const
{
    return m_order && isTradeEnded(*m_order);
}

bool StoreOrderDetailPageState::canPay() const
{
    return m_order && canPayOrder(*m_order);
}

void StoreOrderDetailPageState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void StoreOrderDetailPageState::reload()
{
    // Starting a new call before clearing anything makes every earlier fetch stale; when its reply
    // arrives, isLatest fails for it.
    const LatestCall::Id call = m_loads.begin();
    // The old order and its items are cleared and both signals fire, so the page shows the loading
    // frame rather than the previous order.
    m_order.reset();
    m_items.reset({});
    m_phase = LoadKind::Loading;
    m_error.clear();
    emit phaseChanged();
    emit orderChanged();
    // The coroutine lambda captures nothing, so its arguments live in the coroutine frame and
    // outlive this statement.
    [](QPointer<StoreOrderDetailPageState> page, StoreRepository &source, qint64 id,
       LatestCall::Id made) -> QCoro::Task<void> {
        std::optional<StoreOrderDetail> order;
        QString failure;
        try {
            order = co_await source.getOrderDetail(id);
        } catch (...) {
            failure = storeFailureMessage(std::current_exception(), QStringLiteral("订单详情加载失败"));
        }
        // A stale reply, or one arriving after the page is gone, is dropped without touching the
        // phase.
        if (!page || !page->m_loads.isLatest(made))
            co_return;
        // order is empty only when the call threw, and then failure holds its text. QML reads the
        // error text through phaseChanged.
        if (order) {
            page->m_order = std::move(order);
            // The items are reset from the stored order, because the local optional has already
            // been moved from.
            page->m_items.reset(page->m_order->items);
            page->m_phase = LoadKind::Loaded;
            emit page->orderChanged();
        } else {
            page->m_phase = LoadKind::Error;
            page->m_error = failure;
        }
        emit page->phaseChanged();
    }(QPointer<StoreOrderDetailPageState>(this), m_repository, m_orderId, call);
}

void StoreOrderDetailPageState::pay()
{
    if (!m_order)
        return;
    // An ended order explains why it cannot be paid before the busy check, which otherwise refuses
    // silently.
    if (isTradeEnded(*m_order)) {
        showMessage(QStringLiteral("订单已结束，不能继续支付"));
        return;
    }
    // One purchase at a time, here or on any other page.
    if (m_busy || PaymentInProgress::running())
        return;
    // runPay takes a copy of the order, so reloads started during the payment cannot change the
    // order being paid.
    runPay(*m_order);
}

QCoro::Task<void> StoreOrderDetailPageState::runPay(StoreOrderDetail order)
{
    QPointer<StoreOrderDetailPageState> self(this);
    QPointer<PaymentFlowHost> flow(m_paymentFlow);
    StoreRepository &repository = m_repository;
    std::optional<PaymentInProgress> inProgress;
    // The mark is taken before busy is set, and it stays held across both awaits.
    inProgress.emplace();
    setBusy(true);
    try {
        // The prepay reply's amount and number are the ones paid with.
        const StoreOrderCreateResult prepay = co_await repository.prepayOrder(order.id);
        // If the page or the dialog host is gone, no dialog opens.
        if (!self || !flow)
            co_return;
        const std::optional<PaymentQueryResult> result =
            co_await runPaymentDialog(*flow, prepay.amount, order.productTitle, prepay.trxNo);
        if (!self)
            co_return;
        if (result && result->succeeded())
            showMessage(QStringLiteral("支付成功"));
        else if (result && result->failed())
            showMessage(QStringLiteral("支付失败"));
    } catch (...) {
        if (self)
            showMessage(storeFailureMessage(std::current_exception(), QStringLiteral("拉起支付失败")));
    }
    // The mark is released even when the page is gone, so another page can start a purchase
    // afterwards.
    inProgress.reset();
    if (!self)
        co_return;
    setBusy(false);
    // Once the payment has ended, however it did, the order is read anew:
    // once, not again for each change of the busy mark.
    reload();
}

void StoreOrderDetailPageState::runAction(OrderCall call, const QString &doneText, const QString &failText)
{
    if (!m_order)
        return;
    if (isTradeEnded(*m_order)) {
        showMessage(QStringLiteral("订单已结束"));
        return;
    }
    // The order id is read now, before any await, and the call itself is moved into the coroutine
    // frame.
    [](QPointer<StoreOrderDetailPageState> page, StoreRepository &source, OrderCall run, qint64 id, QString done,
       QString fail) -> QCoro::Task<void> {
        try {
            co_await run(source, id);
            if (!page)
                co_return;
            showMessage(done);
            // The reload follows the success message, which shows the loading frame again.
            page->reload();
        } catch (...) {
            if (page)
                showMessage(storeFailureMessage(std::current_exception(), fail));
        }
    }(QPointer<StoreOrderDetailPageState>(this), m_repository, std::move(call), m_order->id, doneText, failText);
}

void StoreOrderDetailPageState::cancelOrder()
{
    runAction([](StoreRepository &r, qint64 id) { return r.cancelOrder(id); }, QStringLiteral("订单已取消"),
              QStringLiteral("取消订单失败"));
}

void StoreOrderDetailPageState::confirmOrder()
{
    runAction([](StoreRepository &r, qint64 id) { return r.confirmOrder(id); }, QStringLiteral("已确认收货"),
              QStringLiteral("确认收货失败"));
}

bool StoreOrderDetailPageState::canEditMessage()
{
    if (!m_order)
        return false;
    if (isTradeEnded(*m_order)) {
        showMessage(QStringLiteral("订单已结束，不能留言"));
        return false;
    }
    return true;
}

void StoreOrderDetailPageState::saveMessage(const QString &text)
{
    const QString message = text.trimmed();
    // A message cannot be cleared: an empty one sends nothing.
    if (!m_order || message.isEmpty())
        return;
    // The trimmed text is what gets sent, and the page reloads only after the update succeeds.
    [](QPointer<StoreOrderDetailPageState> page, StoreRepository &source, qint64 id,
       QString wanted) -> QCoro::Task<void> {
        try {
            co_await source.updateOrderMessage(id, wanted);
            if (!page)
                co_return;
            showMessage(QStringLiteral("留言已更新"));
            page->reload();
        } catch (...) {
            if (page)
                showMessage(storeFailureMessage(std::current_exception(), QStringLiteral("保存留言失败")));
        }
    }(QPointer<StoreOrderDetailPageState>(this), m_repository, m_order->id, message);
}

} // namespace morvane
