// The profile's replies: the learner as the profile reads them, and the
// address of an uploaded avatar.
#include "FuzzBody.h"
#include "UserRepository.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(fuzz::bytesOf(data, size));
    fuzz::readRefusing([&] { (void)UserRepository::readUser(body).avatarUrlText(); });
    fuzz::readRefusing([&] { (void)UserRepository::readAvatarAddress(body); });
    return 0;
}
