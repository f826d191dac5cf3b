#pragma once

#include <QList>
#include <QString>

namespace morvane {

// A tutor's reply cut into the parts the bubble draws as items of their own:
// prose as rich text, fenced code exactly as written, block quotes.
struct MarkdownSegment
{
    enum Kind { Text, Code, Quote };
    Kind kind = Text;
    // Text and Quote: the Markdown of the part; Code: the code as written.
    QString source;
    // Code: the first word of the fence's info text ("cpp"), else empty.
    QString language;

    bool operator==(const MarkdownSegment &other) const = default;
};

QList<MarkdownSegment> splitMarkdown(const QString &markdown);

// A reply as the chat list shows it: a short one is one piece, a long one
// several pieces that the list lays out one by one as they come into view,
// each of a bounded size (a part too large is cut at its lines). A reply
// too long to show is cut, and `cut` says so.
struct ReplyPieces
{
    QList<QList<MarkdownSegment>> pieces;
    bool cut = false;
};
ReplyPieces splitReply(const QString &markdown);

// Rich text for a prose or quote part. Raw HTML is off, so "#include
// <iostream>" or "vector<int>" show as written; pictures are not fetched.
// Headings are bold at 20, 18 and 16 px; inline code is monospace at 13 px
// on `codeBackground` (a "#AARRGGBB" colour).
QString markdownToHtml(const QString &markdown, const QString &codeBackground);

} // namespace morvane
