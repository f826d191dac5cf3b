/*
 * Backs the cart page. A load fetches the lines, the summary and the default address, and shows
 * them together only when all three succeed. Each edit (ticking, count or removal) calls the
 * repository and then reloads; a removal drops its lines locally first and restores them if the
 * call fails. A checkout ticks the chosen lines on the service, creates the order, then runs the
 * payment dialog through the page's PaymentFlowHost, holding a PaymentInProgress mark throughout
 * so checkout and pay refuse to start another purchase. Every coroutine holds a QPointer to the
 * page and stops once the page is gone.
 */
#include "features/store/presentation/pages/StoreCartPageState.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouter.h"
#include "core/utils/Ids.h"
#include "features/payment/presentation/providers/PaymentFlow.h"
#include "features/store/domain/StoreOrderStatus.h"
#include "features/store/presentation/providers/StoreProviders.h"

#include <QPointer>

namespace morvane {

namespace {

QList<qint64> idsOf(const QList<StoreCartItem> &lines, bool onlySelected)
{
    QList<qint64> ids;
    for (const StoreCartItem &line : lines) {
        // With onlySelected false this returns the id of every line; with it true, only the ids of
        // ticked lines. Either way the ids keep the list's order.
        if (!onlySelected || line.selected)
            ids.append(line.id);
    }
    return ids;
}

void showMessage(const QString &text)
{
    MessageService::instance().show(text);
}

} // namespace

StoreCartPageState::StoreCartPageState(QObject *parent)
    : QObject(parent)
    , m_repository(storeRepositoryProvider())
    , m_paymentFlow(new PaymentFlowHost(this))
{
}

StoreCartPageState::~StoreCartPageState()
{
    // An open payment dialog closes with the page and the flow ends with none.
    m_paymentFlow->close();
}

bool StoreCartPageState::allSelected() const
{
    const QList<StoreCartItem> &lines = m_items.lines();
    // An empty cart never counts as all selected, because std::all_of alone returns true when
    // there are no lines.
    return !lines.isEmpty()
        && std::all_of(lines.begin(), lines.end(), [](const StoreCartItem &l) { return l.selected; });
}

QString StoreCartPageState::summaryText() const
{
    if (!m_summary)
        return {};
    // The selected count fills %1 and the text from formatMoney fills %2. If the last load
    // produced no summary, the text is empty.
    return QStringLiteral("已选 %1 件 合计 ¥%2").arg(m_summary->selectedCount).arg(formatMoney(m_summary->totalPrice));
}

QString StoreCartPageState::addressHeadline() const
{
    return m_defaultAddress ? m_defaultAddress->username + QStringLiteral("  ") + m_defaultAddress->mobile : QString();
}

QString StoreCartPageState::addressText() const
{
    return m_defaultAddress ? m_defaultAddress->fullAddress() : QString();
}

QString StoreCartPageState::checkoutAddressText() const
{
    // Having no default address does not block checkout: createOrder is simply sent without an
    // address id.
    if (!m_defaultAddress)
        return QStringLiteral("当前未设置默认地址。只有虚拟商品能在无地址情况下正常下单。");
    return QStringLiteral("默认地址：%1 %2\n%3")
        .arg(m_defaultAddress->username, m_defaultAddress->mobile, m_defaultAddress->fullAddress());
}

void StoreCartPageState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void StoreCartPageState::setCheckingOut(bool checkingOut)
{
    if (m_checkingOut == checkingOut)
        return;
    m_checkingOut = checkingOut;
    emit checkingOutChanged();
}

void StoreCartPageState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void StoreCartPageState::showLines(const QList<StoreCartItem> &lines, std::optional<StoreCartSummary> summary)
{
    // The lines and the summary are both replaced before linesChanged fires, so lineCount,
    // allSelected and summaryText read them together.
    m_items.reset(lines);
    m_summary = summary;
    emit linesChanged();
}

void StoreCartPageState::loadData()
{
    load();
}

QCoro::Task<void> StoreCartPageState::load()
{
    QPointer<StoreCartPageState> self(this);
    StoreRepository &repository = m_repository;
    setLoading(true);
    setError({});
    // The three run side by side; the load waits for all of them, and any
    // failure fails it.
    auto itemsCall = repository.getCartItems();
    auto summaryCall = repository.getCartSummary();
    auto addressCall = repository.getDefaultAddress();
    // Each call is awaited in its own try block, so a later call is still awaited after an earlier
    // one fails. Only the first failure is kept and reported.
    std::exception_ptr failure;
    QList<StoreCartItem> lines;
    std::optional<StoreCartSummary> summary;
    std::optional<StoreAddress> address;
    try {
        lines = co_await itemsCall;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        summary = co_await summaryCall;
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        address = co_await addressCall;
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (!self)
        co_return;
    // On failure the lines and address already on screen stay as they were; only the error text
    // and the loading flag change.
    if (failure) {
        setError(storeFailureMessage(failure, QStringLiteral("加载购物车失败")));
        setLoading(false);
        co_return;
    }
    showLines(lines, summary);
    m_defaultAddress = address;
    // addressChanged fires on every successful load, even when the address is unchanged.
    emit addressChanged();
    setLoading(false);
}

void StoreCartPageState::openAddresses(AppRouter *router)
{
    if (!router)
        return;
    QPointer<StoreCartPageState> self(this);
    // The callback captures a QPointer rather than this, because the cart page may close before
    // the pushed page returns.
    router->push(QStringLiteral("/store/addresses"), [self](const QVariant &) {
        if (self)
            self->loadData();
    });
}

void StoreCartPageState::setAllSelected(bool selected)
{
    // Ticking all sends the id of every line, ticked or not. An empty cart sends nothing at all.
    const QList<qint64> ids = idsOf(m_items.lines(), false);
    if (ids.isEmpty())
        return;
    selectThenReload(ids, selected);
}

void StoreCartPageState::setItemSelected(double cartId, bool selected)
{
    selectThenReload({idFromQml(cartId)}, selected);
}

QCoro::Task<void> StoreCartPageState::selectThenReload(QList<qint64> ids, bool selected)
{
    QPointer<StoreCartPageState> self(this);
    StoreRepository &repository = m_repository;
    try {
        // The reload runs only if the ticking call succeeds. On failure a message appears and the
        // lines stay as last loaded.
        co_await repository.selectCartItems(ids, selected);
        if (!self)
            co_return;
        co_await load();
    } catch (...) {
        if (self)
            showMessage(storeFailureMessage(std::current_exception(), QStringLiteral("更新勾选状态失败")));
    }
}

void StoreCartPageState::updateCount(double cartId, qint64 count)
{
    // A count of zero or less is dropped before any call is made.
    if (count <= 0)
        return;
    QPointer<StoreCartPageState> self(this);
    StoreRepository &repository = m_repository;
    // The lambda captures nothing and takes everything as parameters, so the pointer, id and count
    // live in the coroutine frame rather than in a closure that is destroyed when this statement
    // ends.
    [](QPointer<StoreCartPageState> page, StoreRepository &source, qint64 id, qint64 wanted) -> QCoro::Task<void> {
        try {
            co_await source.updateCartItem(id, wanted);
            if (!page)
                co_return;
            co_await page->load();
        } catch (...) {
            if (page)
                showMessage(storeFailureMessage(std::current_exception(), QStringLiteral("更新数量失败")));
        }
    }(self, repository, idFromQml(cartId), count);
}

void StoreCartPageState::removeItems(const QVariantList &cartIds)
{
    QList<qint64> ids;
    for (const QVariant &id : cartIds)
        ids.append(idFromVariant(id).value_or(0));
    if (ids.isEmpty())
        return;
    runRemoval(ids);
}

QCoro::Task<void> StoreCartPageState::runRemoval(QList<qint64> ids)
{
    QPointer<StoreCartPageState> self(this);
    StoreRepository &repository = m_repository;
    // The old lines are copied before the local change, so that a failure can put back exactly
    // what was shown.
    const QList<StoreCartItem> previous = m_items.lines();
    QList<StoreCartItem> remaining;
    for (const StoreCartItem &line : previous) {
        if (!ids.contains(line.id))
            remaining.append(line);
    }
    showLines(remaining, buildSummaryFromItems(remaining));
    try {
        co_await repository.removeCartItems(ids);
        if (!self)
            co_return;
        // On success the service's own lines replace the local ones. The message appears only
        // after that reload, and only if the page still exists.
        co_await load();
        if (!self)
            co_return;
        showMessage(QStringLiteral("已移出购物车"));
    } catch (...) {
        if (!self)
            co_return;
        // The totals of the restored lines are the client's own, not the
        // service's last summary.
        showLines(previous, buildSummaryFromItems(previous));
        showMessage(storeFailureMessage(std::current_exception(), QStringLiteral("删除购物车商品失败")));
    }
}

bool StoreCartPageState::canStartCheckout()
{
    // While a purchase is running this refuses silently; a message is shown only when no line is
    // ticked.
    if (m_checkingOut || PaymentInProgress::running())
        return false;
    if (idsOf(m_items.lines(), true).isEmpty()) {
        showMessage(QStringLiteral("请先勾选要结算的商品"));
        return false;
    }
    return true;
}

void StoreCartPageState::checkout(const QString &couponCode, const QString &buyerMessage)
{
    // One checkout at a time: the order must never be created twice.
    if (m_checkingOut || PaymentInProgress::running() || idsOf(m_items.lines(), true).isEmpty())
        return;
    // The coupon code and the buyer message are sent trimmed.
    runCheckout(couponCode.trimmed(), buyerMessage.trimmed());
}

QCoro::Task<void> StoreCartPageState::runCheckout(QString couponCode, QString buyerMessage)
{
    QPointer<StoreCartPageState> self(this);
    QPointer<PaymentFlowHost> flow(m_paymentFlow);
    StoreRepository &repository = m_repository;
    // The ids and the address id are read before the first await, so changes made while the
    // checkout runs do not alter what is ordered.
    const QList<qint64> ids = idsOf(m_items.lines(), true);
    const std::optional<qint64> addressId =
        m_defaultAddress ? std::optional<qint64>(m_defaultAddress->id) : std::nullopt;
    setCheckingOut(true);
    // From the order on, no other purchase may start anywhere; the mark goes
    // before checkingOut clears, so the button comes back at once.
    std::optional<PaymentInProgress> inProgress;
    inProgress.emplace();
    std::optional<StoreOrderCreateResult> order;
    bool creating = false;
    std::exception_ptr failure;
    try {
        // The chosen ids are ticked on the service before ordering. creating is set only after
        // that succeeds, so a failure of this first call is always reported as a plain failure.
        co_await repository.selectCartItems(ids, true);
        creating = true;
        order = co_await repository.createOrder(addressId, buyerMessage, ids, couponCode);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!self)
            co_return;
        // outcomeUnknown is consulted only once createOrder has been sent. The same kind of
        // failure on the ticking call gives orderFailureMessage; on createOrder it gives
        // orderOutcomeUnknownMessage followed by a reload.
        const bool unknown = creating && outcomeUnknown(failure);
        // No answer: the order may exist. Saying it failed would invite a
        // second one; the cart as the service now has it is shown instead.
        showMessage(unknown ? orderOutcomeUnknownMessage() : orderFailureMessage(failure));
        inProgress.reset();
        setCheckingOut(false);
        if (unknown)
            co_await load();
        co_return;
    }
    if (!self)
        co_return;
    // orderCreated fires before payment starts, so the checkout's fields are spent even if payment
    // never opens.
    emit orderCreated();
    if (!flow)
        co_return;
    std::optional<PaymentQueryResult> result;
    bool paymentStarted = true;
    try {
        // A throw here means the dialog never started. A missing result, or one that neither
        // succeeded nor failed, falls through to the end without a message.
        result = co_await runPaymentDialog(*flow, order->amount, QStringLiteral("商城订单"), order->trxNo);
    } catch (...) {
        paymentStarted = false;
    }
    if (!self)
        co_return;
    if (!paymentStarted) {
        // The order exists: saying the checkout failed would invite a second
        // one. It can be paid from the orders.
        showMessage(QStringLiteral("订单已创建，但未能拉起支付，请在我的订单中继续支付"));
        inProgress.reset();
        setCheckingOut(false);
        co_await load();
        co_return;
    }
    if (result && result->succeeded()) {
        showMessage(QStringLiteral("支付成功"));
        // The cart reloads before orderPaid is emitted. Because that load is awaited, the page is
        // checked again before the signal is sent.
        co_await load();
        if (!self)
            co_return;
        emit orderPaid(order->orderId);
    } else if (result && result->failed()) {
        showMessage(QStringLiteral("支付失败，请稍后重试"));
    }
    // Closed without a final state: the order stays unpaid, payable later.
    inProgress.reset();
    setCheckingOut(false);
}

} // namespace morvane
