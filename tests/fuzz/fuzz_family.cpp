// The family: bound members of either side, their times, and an invite code.
#include "FamilyRepository.h"
#include "FuzzBody.h"
#include "InviteCode.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    const json::value &payload = fuzz::dataOf(body);
    // The same payload is read once under each role, both as a member list and as a single member.
    for (FamilyRole role : {FamilyRole::Parent, FamilyRole::Child}) {
        fuzz::readRefusing([&] { (void)FamilyRepository::readMembers(payload, role); });
        fuzz::readRefusing([&] { (void)FamilyMember::fromJson(payload, role); });
    }
    fuzz::forEachObject(payload, {"list"}, [](const json::object &o) {
        // Every time field is parsed whether the key is there or not.
        for (const char *key : {"boundAt", "createdAt", "expiresAt"})
            (void)FamilyMember::parseDateTime(json::field(o, key));
    });
    // The invite code is read twice: from the payload with a fixed non-zero second argument, and
    // from the whole body with zero.
    fuzz::readRefusing([&] { (void)InviteCode::fromJson(payload, 1'700'000'000'000); });
    fuzz::readRefusing([&] { (void)InviteCode::fromJson(body, 0); });
    return 0;
}
