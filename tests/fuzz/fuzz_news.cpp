// News and notices: a page of articles, one article, the notice list and
// one notice.
#include "FuzzBody.h"
#include "NewsItem.h"
#include "NoticeRepository.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    const json::value &payload = fuzz::dataOf(body);
    fuzz::readStrict([&] {
        // A page read with 2 as its second argument may never hold more than pageSize entries; a
        // longer list traps so that the fuzzer records it.
        const NewsListResponse page = NewsListResponse::fromJson(payload, 2);
        if (page.list.size() > NewsListResponse::pageSize)
            __builtin_trap();
    });
    fuzz::readStrict([&] { (void)NewsItem::fromJson(payload); });
    fuzz::readStrict([&] {
        // The notice list is read from the whole body, not the payload, and is held to its own
        // pageSize.
        if (NoticeRepository::readList(body).size() > NoticeRepository::pageSize)
            __builtin_trap();
    });
    fuzz::readStrict([&] { (void)NoticeItem::fromJson(payload); });
    return 0;
}
