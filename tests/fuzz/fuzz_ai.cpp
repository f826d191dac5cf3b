// The tutor's replies: conversations, their messages and the quota.
#include "AiModels.h"
#include "FuzzBody.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    // Each object reached from the data through the list or messages keys is read as all three
    // reply types, so one object meets every reader.
    fuzz::forEachObject(fuzz::dataOf(body), {"list", "messages"}, [](const json::object &o) {
        fuzz::readStrict([&] { (void)AiMessage::fromJson(o); });
        fuzz::readStrict([&] { (void)AiConversation::fromJson(o); });
        fuzz::readStrict([&] { (void)AiQuota::fromJson(o); });
        // An object nested under any of these keys is read again as a message and as a
        // conversation; a missing field or a non-object value is skipped.
        for (const char *key : {"conversation", "message", "assistantMessage", "quota"}) {
            if (const json::value *field = json::field(o, key);
                const json::object *inner = field ? field->if_object() : nullptr) {
                fuzz::readStrict([&] { (void)AiMessage::fromJson(*inner); });
                fuzz::readStrict([&] { (void)AiConversation::fromJson(*inner); });
            }
        }
    });
    return 0;
}
