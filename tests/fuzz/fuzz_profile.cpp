// The profile's replies: the learner as the profile reads them, and the
// address of an uploaded avatar.
#include "FuzzBody.h"
#include "UserRepository.h"

using namespace morvane;

namespace {

void readReply(const json::value &body)
{
    fuzz::readRefusing([&] { (void)UserRepository::readUser(body).avatarUrlText(); });
    fuzz::readRefusing([&] { (void)UserRepository::readAvatarAddress(body); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::readAsReplies(data, size, readReply);
}
