// The learning path: the paths, one path's ability map, a node's bound sets
// and the set titles they are shown with.
#include "FuzzBody.h"
#include "LearningPathRepository.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    fuzz::readStrict([&] { (void)LearningPathRepository::readPaths(body); });
    fuzz::readStrict([&] {
        const LearningPathMapData map = LearningPathRepository::readMap(body, QStringLiteral("core"));
        for (const AbilityGroup &group : map.abilities)
            (void)group.nodes.size();
    });
    fuzz::readStrict([&] { (void)LearningPathRepository::readQSetTitle(body, 7); });
    fuzz::forEachObject(fuzz::dataOf(body), {"list"}, [](const json::object &o) {
        fuzz::readStrict([&] { (void)LearningPathNodeBind::fromJson(o, QStringLiteral("题表")); });
        fuzz::readStrict([&] { (void)AbilityNode::fromJson(o); });
        fuzz::readStrict([&] { (void)AbilityGroup::fromJson(o); });
    });
    return 0;
}
