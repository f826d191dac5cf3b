// The question-set replies: the list, the detail merged with its items,
// joining and resuming.
#include "FuzzBody.h"
#include "QSetRepository.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    const json::value &payload = fuzz::dataOf(body);
    fuzz::readStrict([&] { (void)QSetListResponse::fromJson(payload, 20); });
    // QSet and QSetQuestion are read from the whole body, while the list and resume readers take
    // the unwrapped payload.
    fuzz::readStrict([&] { (void)morvane::QSet::fromJson(body); });
    fuzz::readStrict([&] { (void)QSetQuestion::fromJson(body); });
    fuzz::readStrict([&] {
        // Detail and items are both read from one extracted data map before they are merged.
        const json::value map(QSetRepository::extractDataMap(body));
        const QSetDetailResponse detail = QSetDetailResponse::fromJson(map);
        // Only QSetItemsPayloadError is caught here, so just the merge is skipped; any other
        // exception leaves the lambda and readStrict deals with it.
        try {
            const QSetItemsResponse items = QSetItemsResponse::fromJson(map);
            (void)QSetRepository::mergeQsetFromItems(detail.qset, items);
        } catch (const QSetItemsPayloadError &) {
        }
    });
    fuzz::readStrict([&] { (void)JoinQSetResponse::fromJson(body); });
    fuzz::readStrict([&] { (void)ResumeQSetResponse::fromJson(payload).questionIdValue(); });
    return 0;
}
