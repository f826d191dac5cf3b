// A product's description HTML: its addresses, its pictures, and the blocks
// the page shows it in.
#include "FuzzBody.h"
#include "HtmlBlocks.h"
#include "StoreHtml.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = fuzz::textOf(data, size);
    const QString normalized = normalizeStoreHtmlResourceUrls(html);
    if (normalizeStoreHtmlResourceUrls(normalized) != normalized)
        __builtin_trap();
    const QString shown = storeDescriptionHtml(html);
    HtmlBlockModel model;
    model.setHtml(shown);
    model.finishSplitting();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int role = HtmlBlockModel::KindRole; role <= HtmlBlockModel::PictureHeightRole; ++role)
            (void)model.data(model.index(row), role);
    }
    return 0;
}
