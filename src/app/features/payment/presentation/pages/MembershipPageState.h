/*
 * Declares the membership page's state for QML. A MembershipPlanModel exposes MembershipPlanCard
 * rows through one role per card field. MembershipPageState holds the loaded
 * MembershipMergedViewData, the load status, the selected period and the purchasing key, and it
 * reports changes through statusChanged and viewChanged. Purchases go from buy(row) through the
 * startPurchase and launchPaymentFlow coroutines to the PaymentFlowHost it exposes as paymentFlow.
 * Layout helpers pass through to the membership namespace.
 */
#pragma once

#include "core/state/LoadState.h"
#include "features/payment/domain/MembershipPlans.h"
#include "features/payment/presentation/providers/PaymentFlow.h"
#include "features/payment/presentation/providers/PaymentProviders.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// One plan card as the page draws it.
struct MembershipPlanCard
{
    QString tier; // "free", "vip", "svip"
    QString heading;
    QString badge;
    QString priceText;
    QString priceCaption;
    QString saveTag; // empty: none
    QString payableText; // empty on free
    // A plain int that is 0 by default; MembershipPageState::ButtonKind numbers CurrentPlan,
    // Renew, Included and Join from 0 to 3.
    int buttonKind = 0;
    QString buttonText;
    bool buttonEnabled = false;
    bool buttonBusy = false;
    QStringList benefits;
    QString expiryText;
    bool current = false;
    QString icon;

    // The defaulted comparison compares all fifteen fields memberwise, so two cards are equal only
    // when every shown text, flag and benefit list matches.
    bool operator==(const MembershipPlanCard &) const = default;
};

// The three plan cards, free to svip; rows change in place.
class MembershipPlanModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it from MembershipPageState.plans")
public:
    // One role per card field, in declaration order, starting at Qt::UserRole + 1 so that none
    // collides with Qt's built-in roles; roleNames gives QML the names for these values.
    enum Role {
        TierRole = Qt::UserRole + 1,
        HeadingRole,
        BadgeRole,
        PriceTextRole,
        PriceCaptionRole,
        SaveTagRole,
        PayableTextRole,
        ButtonKindRole,
        ButtonTextRole,
        ButtonEnabledRole,
        ButtonBusyRole,
        BenefitsRole,
        ExpiryTextRole,
        CurrentRole,
        IconRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<MembershipPlanCard> &cards() const { return m_cards; }
    // Takes the list by value so that a caller can move a freshly built list in.
    void setCards(QList<MembershipPlanCard> cards);

private:
    QList<MembershipPlanCard> m_cards;
};

// The membership page: the three loads, the period, the cards and buying a plan.
class MembershipPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(morvane::loadkind::Kind status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString selectedPeriod READ selectedPeriod NOTIFY viewChanged)
    Q_PROPERTY(QString effectivePeriod READ effectivePeriod NOTIFY viewChanged)
    Q_PROPERTY(QStringList availablePeriods READ availablePeriods NOTIFY viewChanged)
    Q_PROPERTY(QString currentTier READ currentTierName NOTIFY viewChanged)
    Q_PROPERTY(QString currentLevelText READ currentLevelText NOTIFY viewChanged)
    Q_PROPERTY(QString expiryText READ expiryText NOTIFY viewChanged)
    Q_PROPERTY(QString purchasingKey READ purchasingKey NOTIFY viewChanged)
    Q_PROPERTY(morvane::MembershipPlanModel *plans READ plans CONSTANT)
    Q_PROPERTY(morvane::PaymentFlowHost *paymentFlow READ paymentFlow CONSTANT)
    // Set by the page: true while it is the visible top page.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(qreal gridGap READ gridGap CONSTANT)
public:
    // The values a card's buttonKind holds; Q_ENUM makes the names readable from QML.
    enum ButtonKind { CurrentPlan, Renew, Included, Join };
    Q_ENUM(ButtonKind)

    explicit MembershipPageState(QObject *parent = nullptr);
    ~MembershipPageState() override;

    // Nothing is needed before the QML properties are set; the work waits for componentComplete.
    void classBegin() override {}
    void componentComplete() override;

    LoadKind status() const { return m_status; }
    const QString &selectedPeriod() const { return m_selectedPeriod; }
    // Computed on each read rather than stored, and notified with viewChanged together with
    // selectedPeriod.
    QString effectivePeriod() const;
    QStringList availablePeriods() const;
    // Converts the tier from currentTier() to its name on each read.
    QString currentTierName() const { return membershipTierName(currentTier()); }
    MembershipTier currentTier() const;
    QString currentLevelText() const;
    QString expiryText() const;
    const QString &purchasingKey() const { return m_purchasingKey; }
    MembershipPlanModel *plans() const { return m_plans; }
    PaymentFlowHost *paymentFlow() const { return m_flow; }
    // Empty until data has been stored, because the optional has no initializer.
    const std::optional<MembershipMergedViewData> &data() const { return m_data; }
    bool active() const { return m_active; }
    void setActive(bool active);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void setSelectedPeriod(const QString &period);
    // A card's button: buys its tier for the effective period.
    Q_INVOKABLE void buy(int row);
    // Takes its arguments by value, so the coroutine frame holds its own copies after the caller
    // returns.
    QCoro::Task<void> startPurchase(std::optional<MemberGroupPlan> group, QString period, MembershipTier tier);
    // The created order's native payment and status dialog; none once the page closed.
    QCoro::Task<std::optional<PaymentQueryResult>> launchPaymentFlow(const PaymentCreateResult &created);
    // The page has closed.
    Q_INVOKABLE void close();

    // These statics only forward to the membership helpers, so QML can call them without an
    // instance.
    static qreal gridGap() { return membership::gridGap; }
    Q_INVOKABLE static int gridColumns(qreal width, bool mobile) { return membership::gridColumns(width, mobile); }
    Q_INVOKABLE static qreal cardWidth(qreal width, int columns) { return membership::cardWidth(width, columns); }

signals:
    void statusChanged();
    void viewChanged();
    void activeChanged();

private:
    void refresh();
    void followLoad();
    MembershipPlanCard cardFor(const MembershipPlanMeta &meta) const;
    void say(const QString &text);

    MembershipPlanModel *m_plans;
    PaymentFlowHost *m_flow;
    // A new page reports Loading until a status is set.
    LoadKind m_status = LoadKind::Loading;
    std::optional<MembershipMergedViewData> m_data;
    // The period preselected before the user picks one.
    QString m_selectedPeriod = QStringLiteral("year");
    QString m_purchasingKey;
    // A QPointer, so it reads as null once the holder is destroyed rather than dangling.
    QPointer<MembershipPlansHolder> m_load;
    // Both flags start true.
    bool m_active = true;
    bool m_open = true;
};

} // namespace morvane
