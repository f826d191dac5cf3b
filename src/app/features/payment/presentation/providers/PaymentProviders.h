#pragma once

#include "core/state/HolderKey.h"
#include "features/payment/data/PaymentRepository.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

namespace paymentHolders {
inline constexpr HolderKey repository = HolderKey::shared("paymentRepositoryProvider");
} // namespace paymentHolders

// The payment service over the shared client, built at its first read.
PaymentRepository &paymentRepositoryProvider();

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
