#include "features/payment/presentation/providers/PaymentProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "features/payment/presentation/providers/PaymentFlow.h"

namespace morvane {

PaymentRepository &paymentRepositoryProvider()
{
    return readRepository<PaymentRepository>(paymentHolders::repository);
}

PaymentProviders *PaymentProviders::create(QQmlEngine *, QJSEngine *)
{
    return &instance();
}

PaymentProviders &PaymentProviders::instance()
{
    return *appSingleton<PaymentProviders>();
}

bool PaymentProviders::paymentInProgress() const
{
    return PaymentInProgress::running();
}

} // namespace morvane
