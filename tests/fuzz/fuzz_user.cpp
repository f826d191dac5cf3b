// The signed-in learner: the user object and the sign-in replies around it.
#include "AuthRepository.h"
#include "FuzzBody.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    fuzz::readStrict([&] {
        const User user = User::fromJson(body);
        (void)user.avatarUrlText();
        (void)user.vipLevelName();
        (void)User::fromJson(json::value(user.toJson()));
    });
    // The same reader also runs on the unwrapped data, while the sign-in readers take the whole
    // body.
    fuzz::readStrict([&] { (void)User::fromJson(fuzz::dataOf(body)); });
    fuzz::readStrict([&] { (void)AuthRepository::readUserOf(body); });
    fuzz::readStrict([&] { (void)AuthRepository::readCooldown(body); });
    return 0;
}
