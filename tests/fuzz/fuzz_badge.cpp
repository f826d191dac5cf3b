// The badge wall: the list of badges, one badge's detail and the counts.
#include "Badge.h"
#include "BadgeRepository.h"
#include "FuzzBody.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    const json::value &payload = fuzz::dataOf(body);
    fuzz::readStrict([&] {
        for (const Badge &badge : BadgeRepository::parseBadgeList(payload)) {
            (void)badge.tooltipText();
            // Missing progress or target counts as zero, and the ratio must still lie in [0, 1];
            // the negated test also traps on NaN, which fails both comparisons.
            const double ratio = Badge::progressRatio(badge.progress.value_or(0), badge.target.value_or(0));
            if (!(ratio >= 0 && ratio <= 1))
                __builtin_trap();
        }
    });
    // The same payload is also read as one badge.
    fuzz::readStrict([&] { (void)Badge::fromJson(payload); });
    fuzz::forEachObject(payload, {"list", "badges"},
                        [](const json::object &o) { fuzz::readStrict([&] { (void)BadgeStats::fromJson(o); }); });
    return 0;
}
