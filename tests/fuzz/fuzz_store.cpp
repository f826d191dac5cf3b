// The store's replies: catalogue, cart, orders and addresses, and the
// envelope rule they share.
#include "FuzzBody.h"
#include "StoreModels.h"
#include "StoreRepository.h"

using namespace morvane;

namespace {

// Runs the store's envelope check and unwrap on one reply, then reads every object it reaches as
// each store type, each reader in its own readRefusing call.
void readReply(const json::value &body)
{
    // The failure check takes an object, so a body that is not an object skips it and goes
    // straight to unwrapping.
    if (const json::object *o = body.if_object())
        fuzz::readRefusing([&] { StoreRepository::throwIfFailed(*o); });
    // A body the client refuses as a whole ends the reading there.
    const json::value *unwrapped = nullptr;
    // unwrapped stays null unless unwrapData returns, so a refused body stops the reading instead
    // of leaving a reference to nothing.
    fuzz::readRefusing([&] { unwrapped = &StoreRepository::unwrapData(body); });
    if (!unwrapped)
        return;
    const json::value &payload = *unwrapped;
    fuzz::readRefusing([&] { (void)StoreRepository::parseOptionalAddress(payload); });
    fuzz::forEachObject(payload, {"list", "items"}, [](const json::object &o) {
        fuzz::readRefusing([&] { (void)StoreCategory::fromJson(o); });
        fuzz::readRefusing([&] { (void)StoreProductSummary::fromJson(o); });
        fuzz::readRefusing([&] { (void)StoreProductDetail::fromJson(o); });
        fuzz::readRefusing([&] {
            // A product page read with pageSize as its limit must not come back longer than
            // pageSize; a longer list traps.
            if (StoreProductListResponse::fromJson(o, StoreRepository::pageSize).list.size()
                > StoreRepository::pageSize)
                __builtin_trap();
        });
        fuzz::readRefusing([&] { (void)StoreCartItem::fromJson(o); });
        fuzz::readRefusing([&] { (void)StoreCartSummary::fromJson(o); });
        fuzz::readRefusing([&] { (void)StoreOrderSummary::fromJson(o); });
        fuzz::readRefusing([&] { (void)StoreOrderItem::fromJson(o); });
        fuzz::readRefusing([&] { (void)StoreOrderDetail::fromJson(o); });
        // Order lists use their own orderPageSize, and their length is not checked.
        fuzz::readRefusing([&] { (void)StoreOrderListResponse::fromJson(o, StoreRepository::orderPageSize); });
        fuzz::readRefusing([&] { (void)StoreAddress::fromJson(o).fullAddress(); });
        fuzz::readRefusing([&] { (void)StoreOrderCreateResult::fromJson(o); });
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Whatever readAsReplies returns is what libFuzzer gets.
    return fuzz::readAsReplies(data, size, readReply);
}
