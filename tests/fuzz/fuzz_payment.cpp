// Payment and membership: an order, the native payment, its polling, the
// member groups, and the price and benefit tables the page merges them with.
#include "AppConfig.h"
#include "FuzzBody.h"
#include "MembershipPlans.h"
#include "PaymentModels.h"
#include "PaymentRepository.h"

using namespace morvane;

namespace {

void readReply(const json::value &body)
{
    fuzz::readRefusing([&] { PaymentRepository::throwIfRequestFailed(body); });
    // A body the client refuses as a whole ends the reading there.
    const json::value *unwrapped = nullptr;
    fuzz::readRefusing([&] { unwrapped = &PaymentRepository::unwrapResponseData(body); });
    if (!unwrapped)
        return;
    const json::value &payload = *unwrapped;
    MembershipMergedViewData view;
    fuzz::forEachObject(payload, {"list", "groups"}, [&](const json::object &o) {
        fuzz::readRefusing([&] { (void)WechatNativePayResult::fromJson(o); });
        fuzz::readRefusing([&] { (void)PaymentCreateResult::fromJson(o); });
        fuzz::readRefusing([&] { (void)PaymentQueryResult::fromJson(o); });
        fuzz::readRefusing([&] { view.groups.append(MemberGroupPlan::fromJson(o)); });
    });
    fuzz::readRefusing([&] { view.price = MembershipPrice::fromJson(json::field(payload, "price")); });
    fuzz::readRefusing([&] { view.content = MembershipContent::fromJson(json::field(payload, "content")); });
    for (MembershipTier tier : {MembershipTier::Free, MembershipTier::Vip, MembershipTier::Svip}) {
        (void)view.resolveBenefits(tier);
        for (const QString &period : view.availablePeriods()) {
            (void)view.groupFor(tier, period);
            (void)view.pricePlanFor(tier, period);
        }
    }
    (void)view.effectivePeriod(QStringLiteral("month"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::readAsReplies(data, size, readReply);
}
