/*
 * Provides the payment repository, the shared membership plans holder and the QML singleton that
 * reports whether a payment is running. A load issues three requests (membership content, price
 * and member groups) and starts all of them before awaiting any. It merges their results into one
 * MembershipMergedViewData, or rethrows the first failure. The holder is stored in the root scope
 * under a single key and is set up to be disposed once nothing watches it.
 */
#include "features/payment/presentation/providers/PaymentProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "features/payment/presentation/providers/PaymentFlow.h"
#include "features/preferences/presentation/providers/ConfigProviders.h"

namespace morvane {

namespace {

// The three reads of one load; the first failure fails it.
struct MembershipLoad
{
    std::optional<MembershipContent> content;
    std::optional<MembershipPrice> price;
    std::optional<QList<MemberGroupPlan>> groups;
    std::exception_ptr firstError;

    // Stores a successful result in the given member; a failure is kept only when it is the first,
    // and later ones are dropped.
    template<typename T>
    static QCoro::Task<void> collect(std::shared_ptr<MembershipLoad> load, QCoro::Task<T> request,
                                     std::optional<T> MembershipLoad::*slot)
    {
        try {
            (*load).*slot = co_await request;
        } catch (...) {
            if (!load->firstError)
                load->firstError = std::current_exception();
        }
    }
};

QCoro::Task<MembershipMergedViewData> loadMembershipPlans()
{
    auto load = std::make_shared<MembershipLoad>();
    // All three requests are started before any is awaited, so they run together.
    auto content =
        MembershipLoad::collect(load, configRepositoryProvider().getMembershipContent(), &MembershipLoad::content);
    auto price = MembershipLoad::collect(load, configRepositoryProvider().getMembershipPrice(), &MembershipLoad::price);
    auto groups = MembershipLoad::collect(load, paymentRepositoryProvider().getMemberGroups(), &MembershipLoad::groups);
    // Each task is awaited even after another has failed, so every request finishes before the
    // load decides.
    co_await content;
    co_await price;
    co_await groups;
    if (load->firstError)
        std::rethrow_exception(load->firstError);
    // Every slot is set here, because any failed read would have recorded an error.
    co_return MembershipMergedViewData{*load->content, *load->price, *load->groups};
}

// The single key, so every caller shares one holder.
const QString membershipPlansKey = QStringLiteral("app");

} // namespace

PaymentRepository &paymentRepositoryProvider()
{
    return readRepository<PaymentRepository>(paymentHolders::repository);
}

MembershipPlansHolder &membershipPlansProvider()
{
    auto &scope = RootScope::instance();
    // The factory runs only when no holder exists for the key, and it registers the new holder for
    // disposal when unwatched.
    return scope.readKeyed<MembershipPlansHolder>(paymentHolders::membershipPlans, membershipPlansKey, [&scope] {
        auto holder = std::make_unique<MembershipPlansHolder>(loadMembershipPlans);
        scope.disposeWhenUnwatched(paymentHolders::membershipPlans, membershipPlansKey, *holder);
        return holder;
    });
}

PaymentProviders *PaymentProviders::create(QQmlEngine *, QJSEngine *)
{
    // Returns the app singleton; the engine arguments are not used.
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
