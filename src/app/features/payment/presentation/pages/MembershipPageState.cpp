/*
 * Builds the membership page's three cards from the current user, the loaded plans and the
 * purchase under way, and runs one purchase from order to payment dialog. Every input change goes
 * through refresh, which rebuilds all cards with cardFor and hands them to the model, so the cards
 * follow the newest user, data and purchase key. followLoad copies the plans holder's value once
 * the component completes. buy picks the card's group, and startPurchase creates the order, opens
 * the dialog and refreshes the user after a success. close silences all later output, including a
 * purchase still running.
 */
#include "features/payment/presentation/pages/MembershipPageState.h"

#include "core/messages/MessageService.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/payment/presentation/providers/PaymentProviders.h"

#include <QTimer>

namespace morvane {

namespace {

// Indexed by the tier's value, in the same Free, Vip, Svip order as the enum.
const QString memberLevelNames[] = {QStringLiteral("免费版"), QStringLiteral("会员版"), QStringLiteral("超级会员版")};

} // namespace

// ---- cards -----------------------------------------------------------------

int MembershipPlanModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant MembershipPlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const MembershipPlanCard &card = m_cards.at(index.row());
    switch (role) {
    case TierRole:
        return card.tier;
    case HeadingRole:
        return card.heading;
    case BadgeRole:
        return card.badge;
    case PriceTextRole:
        return card.priceText;
    case PriceCaptionRole:
        return card.priceCaption;
    case SaveTagRole:
        return card.saveTag;
    case PayableTextRole:
        return card.payableText;
    case ButtonKindRole:
        return card.buttonKind;
    case ButtonTextRole:
        return card.buttonText;
    case ButtonEnabledRole:
        return card.buttonEnabled;
    case ButtonBusyRole:
        return card.buttonBusy;
    case BenefitsRole:
        return card.benefits;
    case ExpiryTextRole:
        return card.expiryText;
    case CurrentRole:
        return card.current;
    case IconRole:
        return card.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> MembershipPlanModel::roleNames() const
{
    return {{TierRole, "tier"},
            {HeadingRole, "heading"},
            {BadgeRole, "badge"},
            {PriceTextRole, "priceText"},
            {PriceCaptionRole, "priceCaption"},
            {SaveTagRole, "saveTag"},
            {PayableTextRole, "payableText"},
            {ButtonKindRole, "buttonKind"},
            {ButtonTextRole, "buttonText"},
            {ButtonEnabledRole, "buttonEnabled"},
            {ButtonBusyRole, "buttonBusy"},
            {BenefitsRole, "benefits"},
            {ExpiryTextRole, "expiryText"},
            {CurrentRole, "current"},
            {IconRole, "icon"}};
}

void MembershipPlanModel::setCards(QList<MembershipPlanCard> cards)
{
    // A new row count resets the whole model. With the same count, only rows whose card differs
    // emit dataChanged, so unchanged delegates keep their state.
    if (cards.size() != m_cards.size()) {
        beginResetModel();
        m_cards = std::move(cards);
        endResetModel();
        return;
    }
    for (int row = 0; row < cards.size(); ++row) {
        if (cards.at(row) == m_cards.at(row))
            continue;
        m_cards[row] = cards.at(row);
        emit dataChanged(index(row), index(row));
    }
}

// ---- page ------------------------------------------------------------------

MembershipPageState::MembershipPageState(QObject *parent)
    : QObject(parent)
    , m_plans(new MembershipPlanModel(this))
    , m_flow(new PaymentFlowHost(this))
{
    // Cards follow the signed-in user and any payment running, since both change the current tier
    // and which buttons are enabled.
    connect(&currentUserProvider(), &Holder::stateChanged, this, &MembershipPageState::refresh);
    connect(&PaymentProviders::instance(), &PaymentProviders::paymentInProgressChanged, this,
            &MembershipPageState::refresh);
    // Before any data the cards show zero prices and the default benefits.
    refresh();
}

MembershipPageState::~MembershipPageState()
{
    m_open = false;
    // m_load is null when componentComplete never ran; otherwise this pairs the retain taken
    // there.
    if (m_load)
        m_load->release();
}

void MembershipPageState::componentComplete()
{
    m_load = &membershipPlansProvider();
    // Connected before retain so any state change the retain causes reaches followLoad; the direct
    // call then reads whatever state is already there.
    connect(m_load, &Holder::stateChanged, this, &MembershipPageState::followLoad);
    m_load->retain();
    followLoad();
}

void MembershipPageState::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

void MembershipPageState::close()
{
    // Repeat calls do nothing. Once closed, followLoad, reload, say and a running purchase stop
    // acting.
    if (!m_open)
        return;
    m_open = false;
    m_flow->close();
}

MembershipTier MembershipPageState::currentTier() const
{
    return membershipTierOf(currentUserProvider().user());
}

QString MembershipPageState::currentLevelText() const
{
    return QStringLiteral("当前等级：") + memberLevelNames[int(currentTier())];
}

QString MembershipPageState::expiryText() const
{
    const User *user = currentUserProvider().user();
    // No expiry, or one that is not valid, shows as -.
    const QString expiry = user && user->vipExpireAt() ? membership::formatDateTime(*user->vipExpireAt()) : QString();
    return QStringLiteral("到期时间：") + (expiry.isEmpty() ? QStringLiteral("-") : expiry);
}

QString MembershipPageState::effectivePeriod() const
{
    // Before the plans arrive the period is year.
    return m_data ? m_data->effectivePeriod(m_selectedPeriod) : QStringLiteral("year");
}

QStringList MembershipPageState::availablePeriods() const
{
    return m_data ? m_data->availablePeriods() : QStringList();
}

void MembershipPageState::reload()
{
    if (m_open && m_load)
        m_load->invalidate();
}

void MembershipPageState::followLoad()
{
    if (!m_open)
        return;
    // Loading wins over a held value; neither loading nor holding a value counts as an error.
    const LoadKind status = m_load->loading() ? LoadKind::Loading
        : m_load->hasValue()                  ? LoadKind::Loaded
                                              : LoadKind::Error;
    // A failed reload keeps the plans of the last one that came.
    if (m_load->current())
        m_data = *m_load->current();
    refresh();
    if (status != m_status) {
        m_status = status;
        emit statusChanged();
    }
}

void MembershipPageState::setSelectedPeriod(const QString &period)
{
    // There is no equality check: each call rebuilds the cards and emits viewChanged.
    m_selectedPeriod = period;
    refresh();
}

MembershipPlanCard MembershipPageState::cardFor(const MembershipPlanMeta &meta) const
{
    const QString period = effectivePeriod();
    const QString label = membership::periodLabel(period);
    const MembershipTier tier = meta.tier;
    const MembershipTier current = currentTier();
    const bool paid = tier != MembershipTier::Free;
    const auto plan = m_data ? m_data->pricePlanFor(tier, period) : std::nullopt;
    const auto group = m_data ? m_data->groupFor(tier, period) : std::nullopt;
    const double price = plan ? plan->price : 0;
    const double save = plan ? plan->save : 0;
    // Free pays 0. A paid card pays its group's price when there is a group, else the table price;
    // e.g. a table price of 99 and a group limited to 79 show a price of 99 and a payable 79.
    const double payable = !paid ? 0 : group ? group->payablePrice() : price;

    MembershipPlanCard card;
    card.tier = membershipTierName(tier);
    // E.g. a yearly vip card is headed with the year label, a space and vip.
    card.heading = paid ? label + QLatin1Char(' ') + card.tier : QStringLiteral("FREE");
    card.badge = tier == MembershipTier::Free ? QStringLiteral("默认")
        : tier == MembershipTier::Vip         ? QStringLiteral("推荐")
                                              : QStringLiteral("进阶");
    card.priceText = QStringLiteral("¥") + membership::formatMoney(price);
    card.priceCaption = paid ? label : QStringLiteral("永久");
    if (paid) {
        if (save > 0)
            card.saveTag = label + QStringLiteral("最优惠");
        card.payableText = QStringLiteral("实付 ¥") + membership::formatMoney(payable);
    }
    const QString amount = label + QStringLiteral(" ¥") + membership::formatMoney(payable);
    // Tiers compare by enum order. With current Vip, the free card is Included, the vip card Renew
    // and the svip card Join; a free user's free card is CurrentPlan.
    if (tier == current) {
        card.buttonKind = paid ? Renew : CurrentPlan;
        card.buttonText = paid ? QStringLiteral("续费会员 · ") + amount : QStringLiteral("当前方案");
    } else if (tier < current) {
        card.buttonKind = Included;
        card.buttonText = QStringLiteral("已包含");
    } else {
        card.buttonKind = Join;
        card.buttonText = QStringLiteral("加入会员 · ") + amount;
    }
    // Only Renew and Join buy, and the card also needs a group to buy from.
    const bool filled = card.buttonKind == Renew || card.buttonKind == Join;
    // One purchase at a time: every buy button waits while one runs.
    card.buttonEnabled = filled && group && m_purchasingKey.isEmpty() && !PaymentInProgress::running();
    // The key has the form tier:period, as startPurchase sets it, e.g. vip:year. A purchase
    // started under one period shows busy only while that period is selected.
    card.buttonBusy = filled && m_purchasingKey == card.tier + QLatin1Char(':') + period;
    card.benefits = m_data ? m_data->resolveBenefits(tier) : meta.defaultBenefits;
    card.current = tier == current;
    const User *user = currentUserProvider().user();
    // Only the current tier's card shows an expiry; the others show -.
    const QString expiry =
        card.current && user && user->vipExpireAt() ? membership::formatDateTime(*user->vipExpireAt()) : QString();
    card.expiryText = expiry.isEmpty() ? QStringLiteral("-") : expiry;
    card.icon = meta.icon;
    return card;
}

void MembershipPageState::refresh()
{
    QList<MembershipPlanCard> cards;
    for (const MembershipPlanMeta &meta : membershipPlanMetas())
        cards << cardFor(meta);
    m_plans->setCards(std::move(cards));
    emit viewChanged();
}

void MembershipPageState::buy(int row)
{
    // Rows follow the metas order, which is the cards' order. Out-of-range rows and buys before
    // any data are ignored.
    if (!m_data || row < 0 || row >= int(membershipPlanMetas().size()))
        return;
    const MembershipTier tier = membershipPlanMetas().at(row).tier;
    const QString period = effectivePeriod();
    startPurchase(m_data->groupFor(tier, period), period, tier);
}

QCoro::Task<std::optional<PaymentQueryResult>>
MembershipPageState::launchPaymentFlow(const PaymentCreateResult &created)
{
    // Not a coroutine: the dialog's task takes copies of what it needs.
    return runPaymentDialog(*m_flow, created.amount, created.productTitle, created.trxNo, PaymentPurpose::Membership);
}

void MembershipPageState::say(const QString &text)
{
    // A purchase that ends after the page is closed or inactive stays silent.
    if (m_open && m_active)
        MessageService::instance().show(text);
}

QCoro::Task<void> MembershipPageState::startPurchase(std::optional<MemberGroupPlan> group, QString period,
                                                     MembershipTier tier)
{
    // The missing and invalid group checks come before the busy check, so they speak even while
    // another purchase runs; busy or closed then returns silently.
    if (!group) {
        say(QStringLiteral("当前套餐未配置可购买的支付分组。"));
        co_return;
    }
    if (group->groupId <= 0) {
        say(QStringLiteral("套餐配置异常，请稍后重试。"));
        co_return;
    }
    if (!m_purchasingKey.isEmpty() || PaymentInProgress::running() || !m_open)
        co_return;
    // Lives until the coroutine ends, on every path out.
    const PaymentInProgress inProgress;
    // Each resume checks self and m_open before touching members, because the page may be
    // destroyed or closed while an await is pending.
    QPointer<MembershipPageState> self(this);
    PaymentRepository &repository = paymentRepositoryProvider();
    // Setting the key and refreshing disables every buy button and marks this card busy before the
    // first await.
    m_purchasingKey = membershipTierName(tier) + QLatin1Char(':') + period;
    refresh();
    std::exception_ptr failure;
    // Stays true only while the order is being created, so a later failure in the dialog or the
    // user refresh takes the generic path below.
    bool creating = true;
    try {
        const PaymentCreateResult created = co_await repository.createOrder(group->groupId);
        creating = false;
        if (!self || !m_open)
            co_return;
        const auto result = co_await launchPaymentFlow(created);
        if (!self || !m_open)
            co_return;
        // No result, or a result that neither succeeded nor failed, says nothing.
        if (result && result->succeeded()) {
            co_await refreshUserAfterPayment();
            if (!self || !m_open)
                co_return;
            say(QStringLiteral("支付成功，会员状态已刷新。"));
        } else if (result && result->failed()) {
            say(QStringLiteral("支付失败，请稍后重试。"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A page that is gone or closed skips the cleanup below, the key included.
    if (!self || !m_open)
        co_return;
    m_purchasingKey.clear();
    // Only a failure during order creation for which outcomeUnknown is true takes this path, and
    // it reloads the plans instead of rebuilding the cards.
    if (failure && creating && outcomeUnknown(failure)) {
        // The order may exist, unpaid: nothing was charged, and it is not
        // created again by itself. The page shows the service's view anew.
        say(QStringLiteral(
            "网络异常，会员订单可能已经创建，但尚未支付，不会扣款。页面已刷新，请确认会员状态后再购买。"));
        reload();
        co_return;
    }
    // Any other failure is shown through paymentFailureMessage, with a fixed fallback text.
    if (failure)
        say(paymentFailureMessage(failure, QStringLiteral("支付流程执行失败。")));
    // Rebuilding here clears the busy mark now that the key is empty.
    refresh();
}

} // namespace morvane
