// A tutor's reply as Markdown: the split into prose, code and quotes, and
// the rich text of each prose part.
#include "ChatMarkdown.h"
#include "FuzzBody.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markdown = fuzz::textOf(data, size);
    const QList<MarkdownSegment> segments = splitMarkdown(markdown);
    for (const MarkdownSegment &segment : segments) {
        if (segment.kind != MarkdownSegment::Code)
            (void)markdownToHtml(segment.source, QStringLiteral("#FFEEEEEE"));
    }
    return 0;
}
