#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/HolderKey.h"
#include "features/payment/data/PaymentRepository.h"
#include "features/payment/domain/MembershipPlans.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

namespace paymentHolders {
inline constexpr HolderKey repository = HolderKey::shared("paymentRepositoryProvider");
inline constexpr HolderKey membershipPlans = HolderKey::shared("membershipPlansProvider");
} // namespace paymentHolders

// The payment service over the shared client, built at its first read.
PaymentRepository &paymentRepositoryProvider();

// What the membership page shows: its three reads, started together; the
// first failure fails them. It ends when no page watches it, so every visit
// reads the plans anew.
using MembershipPlansHolder = AsyncValue<MembershipMergedViewData>;
MembershipPlansHolder &membershipPlansProvider();

// The payment state QML reads.
class PaymentProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // A purchase or payment is under way; buy buttons wait for it.
    Q_PROPERTY(bool paymentInProgress READ paymentInProgress NOTIFY paymentInProgressChanged)
public:
    using QObject::QObject;
    static PaymentProviders *create(QQmlEngine *, QJSEngine *);
    static PaymentProviders &instance();

    bool paymentInProgress() const;

signals:
    void paymentInProgressChanged();
};

} // namespace morvane
