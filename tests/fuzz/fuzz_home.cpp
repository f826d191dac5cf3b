// The home screen's replies: banners, the latest articles and the counts.
#include "FuzzBody.h"
#include "HomeModels.h"
#include "HomeRepository.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    const json::value &payload = fuzz::dataOf(body);
    fuzz::forEachObject(payload, {"list", "items", "records"}, [](const json::object &o) {
        // Each object is wrapped back into a json::value because the banner and brief readers take
        // a value.
        const json::value item(o);
        fuzz::readStrict([&] { (void)HomeBanner::fromJson(item); });
        fuzz::readStrict([&] { (void)ArticleBrief::fromJson(item); });
        // Both integer readers see every counter field, whatever its JSON type and whether or not
        // it is present.
        for (const char *key : {"count", "unread", "streakDays", "todaySolved"}) {
            (void)HomeRepository::asInt(json::field(o, key));
            (void)HomeRepository::readInt(json::field(o, key));
        }
    });
    (void)HomeRepository::readInt(&payload);
    return 0;
}
