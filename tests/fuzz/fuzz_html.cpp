// The question's HTML: resource addresses, the plain-text form, and the
// split into text and picture blocks.
#include "FuzzBody.h"
#include "HtmlBlocks.h"
#include "QuestionPageRules.h"
#include "ResourceUrl.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = fuzz::textOf(data, size);
    const QString base = QStringLiteral("https://res.example.com");
    const QString origin = QStringLiteral("https://svc.example.com:8443");
    const QString normalized = normalizeHtmlResourceUrlsOn(base, origin, html);
    // Addresses already made absolute stay as they are.
    if (normalizeHtmlResourceUrlsOn(base, origin, normalized) != normalized)
        __builtin_trap();
    (void)resolveHtmlResourceUrlOn(base, origin, html);
    (void)toPlainText(html);
    HtmlBlockModel model;
    model.setHtml(normalized);
    model.finishSplitting();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int role = HtmlBlockModel::KindRole; role <= HtmlBlockModel::PictureHeightRole; ++role)
            (void)model.data(model.index(row), role);
        // No text block holds a picture: the rich-text layout never waits on one.
        const HtmlBlock &block = model.blocks().at(row);
        if (block.kind == HtmlBlock::Text) {
            for (const HtmlBlock &again : splitHtmlBlocks(block.html))
                if (again.kind != HtmlBlock::Text)
                    __builtin_trap();
        }
    }
    return 0;
}
