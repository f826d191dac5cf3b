/*
 * Turns a tutor's Markdown reply into what the chat bubble draws. splitMarkdown walks the reply
 * line by line and separates fenced code, block quotes with their '>' marks stripped, and prose.
 * cutPart breaks any part over 6000 characters at its lines. splitReply bounds the text and
 * gathers the parts into pieces of at most 8000 characters or 12 parts. markdownToHtml renders one
 * prose or quote part through QTextDocument, restyling headings and code and replacing pictures
 * with a text marker.
 */
#include "features/ai/presentation/utils/ChatMarkdown.h"

#include "shared/html/HtmlBlocks.h"

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>

namespace morvane {

namespace {

// An opening fence: up to three spaces, three or more backticks or tildes.
const QRegularExpression &fenceOpening()
{
    // Group 1 is the fence run and group 2 the info text: "```cpp" gives "```" and "cpp".
    static const QRegularExpression re(QStringLiteral("^ {0,3}(`{3,}|~{3,})(.*)$"));
    return re;
}

const QRegularExpression &quoteLine()
{
    // Group 1 is the text after '>' and at most one space, so "> hi" and ">hi" both give "hi".
    static const QRegularExpression re(QStringLiteral("^ {0,3}> ?(.*)$"));
    return re;
}

// A closing fence: the opening's character, at least as many, nothing else.
bool closesFence(const QString &line, QChar fenceChar, qsizetype fenceLength)
{
    const QString trimmed = line.trimmed();
    // A run shorter than the opening one, or a fence character first found past column 3, does not
    // close: after an opening of four backticks, "```" stays inside the code.
    if (trimmed.size() < fenceLength || line.indexOf(fenceChar) > 3)
        return false;
    // Every character left after trimming must be the fence character, so "``` x" does not close.
    return std::all_of(trimmed.begin(), trimmed.end(), [fenceChar](QChar c) { return c == fenceChar; });
}

} // namespace

QList<MarkdownSegment> splitMarkdown(const QString &markdown)
{
    QList<MarkdownSegment> segments;
    QStringList pending;
    MarkdownSegment::Kind pendingKind = MarkdownSegment::Text;
    // A prose or quote run is kept only when it holds something other than white space.
    const auto flush = [&] {
        QString source = pending.join(QLatin1Char('\n'));
        if (pendingKind == MarkdownSegment::Code || !source.trimmed().isEmpty())
            segments.append({pendingKind, std::move(source), {}});
        pending.clear();
    };

    QChar fenceChar;
    qsizetype fenceLength = 0;
    QString language;
    bool inFence = false;
    const QStringList lines =
        QString(markdown).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (inFence) {
            if (closesFence(line, fenceChar, fenceLength)) {
                // The closing line itself is dropped, and an empty fenced block still gives a Code
                // segment with empty source.
                segments.append({MarkdownSegment::Code, pending.join(QLatin1Char('\n')), language});
                pending.clear();
                inFence = false;
                pendingKind = MarkdownSegment::Text;
            } else {
                pending.append(line);
            }
            continue;
        }
        // A backtick run whose info text contains a backtick is not a fence, so the line falls
        // through as prose.
        if (const auto fence = fenceOpening().match(line); fence.hasMatch()
            && !(fence.captured(1).at(0) == QLatin1Char('`') && fence.captured(2).contains(QLatin1Char('`')))) {
            flush();
            inFence = true;
            fenceChar = fence.captured(1).at(0);
            fenceLength = fence.captured(1).size();
            // Only the first word of the info text is kept: "```cpp title" gives "cpp".
            language = fence.captured(2).trimmed().section(QLatin1Char(' '), 0, 0);
            pendingKind = MarkdownSegment::Code;
            continue;
        }
        const auto quote = quoteLine().match(line);
        const MarkdownSegment::Kind kind = quote.hasMatch() ? MarkdownSegment::Quote : MarkdownSegment::Text;
        // Switching between quote and prose ends the current run, so alternating lines become
        // separate segments.
        if (kind != pendingKind) {
            flush();
            pendingKind = kind;
        }
        // Quote lines are stored without their marker.
        pending.append(quote.hasMatch() ? quote.captured(1) : line);
    }
    if (inFence) {
        // An unclosed fence runs to the end of the reply.
        segments.append({MarkdownSegment::Code, pending.join(QLatin1Char('\n')), language});
    } else {
        flush();
    }
    return segments;
}

namespace {

// A part's text is laid out by one text item; a piece of the list by one row.
constexpr qsizetype maxPartLength = 6000;
constexpr qsizetype maxPieceLength = 8000;
constexpr qsizetype maxPieceParts = 12;

// A part too long for one text item, cut at its lines (prose preferably at
// a blank line); a line longer than a part at any character.
QList<MarkdownSegment> cutPart(const MarkdownSegment &segment)
{
    // A part within the limit passes through unchanged.
    if (segment.source.size() <= maxPartLength)
        return {segment};
    QList<MarkdownSegment> parts;
    QList<QStringView> lines;
    qsizetype length = 0;
    qsizetype lastBlank = -1; // index of the last blank line held
    // emitLines makes one part of the first count held lines. It then recomputes length and
    // lastBlank for the lines still held, because their indices have shifted down by count.
    const auto emitLines = [&](qsizetype count) {
        QString text;
        for (qsizetype k = 0; k < count; ++k) {
            if (k > 0)
                text += QLatin1Char('\n');
            text += lines[k];
        }
        parts.append({segment.kind, std::move(text), segment.language});
        lines.remove(0, count);
        length = 0;
        lastBlank = -1;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            length += lines[k].size() + 1;
            // A blank at index 0 is not recorded, so a later cut at lastBlank never makes a part
            // of nothing.
            if (k > 0 && lines[k].trimmed().isEmpty())
                lastBlank = k;
        }
    };
    for (QStringView line : QStringView(segment.source).split(QLatin1Char('\n'))) {
        // An overlong line first flushes what is held, then leaves in slices of up to 6000
        // characters, each one its own part.
        while (line.size() > maxPartLength) {
            if (!lines.isEmpty())
                emitLines(lines.size());
            // A slice that would end on a high surrogate ends one character earlier, at 5999
            // characters, so a surrogate pair stays whole.
            const qsizetype at = line[maxPartLength - 1].isHighSurrogate() ? maxPartLength - 1 : maxPartLength;
            lines.append(line.left(at));
            emitLines(1);
            line = line.mid(at);
        }
        // When the line would pass the limit, prose is cut just before its last held blank line,
        // which then starts the next part. Code, quotes, and prose with no such blank are cut
        // after all held lines.
        if (!lines.isEmpty() && length + line.size() > maxPartLength)
            emitLines(segment.kind == MarkdownSegment::Text && lastBlank > 0 ? lastBlank : lines.size());
        // Set before the append, so the index is where this line lands.
        if (!lines.isEmpty() && line.trimmed().isEmpty())
            lastBlank = lines.size();
        lines.append(line);
        // The extra 1 counts the newline that joins this line to the next.
        length += line.size() + 1;
    }
    if (!lines.isEmpty())
        emitLines(lines.size());
    // Prose and quote parts of only white space, as a cut at a blank line can leave, are dropped;
    // code parts stay as written.
    if (segment.kind != MarkdownSegment::Code)
        parts.removeIf([](const MarkdownSegment &part) { return part.source.trimmed().isEmpty(); });
    return parts;
}

} // namespace

ReplyPieces splitReply(const QString &markdown)
{
    // The reply is first bounded by boundPlainText, and its cut flag is passed on unchanged.
    const BoundedText shown = boundPlainText(markdown);
    ReplyPieces reply;
    reply.cut = shown.cut;
    QList<MarkdownSegment> piece;
    qsizetype pieceLength = 0;
    for (const MarkdownSegment &segment : splitMarkdown(shown.text)) {
        for (MarkdownSegment &part : cutPart(segment)) {
            // A new piece starts when the part would take the piece past 8000 characters or the
            // piece already holds 12 parts. Parts are never split here, and a part of at most 6000
            // characters always fits an empty piece.
            if (!piece.isEmpty()
                && (pieceLength + part.source.size() > maxPieceLength || piece.size() >= maxPieceParts)) {
                reply.pieces.append(std::move(piece));
                piece.clear();
                pieceLength = 0;
            }
            pieceLength += part.source.size();
            piece.append(std::move(part));
        }
    }
    // An empty reply still gives one empty piece, so the result always holds at least one piece.
    if (!piece.isEmpty() || reply.pieces.isEmpty())
        reply.pieces.append(std::move(piece));
    return reply;
}

QString markdownToHtml(const QString &markdown, const QString &codeBackground)
{
    QTextDocument document;
    // The base font is what unstyled text in the HTML falls back to; the heading and code sizes
    // below are also set in pixels to match it.
    QFont base(QStringLiteral("Noto Sans CJK SC"));
    base.setPixelSize(14);
    document.setDefaultFont(base);
    document.setMarkdown(
        markdown,
        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    const QColor background = QColor::fromString(codeBackground);
    // Formats are changed from the end backwards, so a replaced picture
    // moves no range still to be changed.
    struct Change
    {
        int position;
        int length;
        QTextCharFormat format;
        bool picture;
    };
    QList<Change> changes;
    QList<QTextBlock> codeBlocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const bool codeBlock = block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)
            || block.blockFormat().hasProperty(QTextFormat::BlockCodeLanguage);
        if (codeBlock)
            codeBlocks.append(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // A picture is recorded with the block's character format, so the marker that
                // replaces it takes the surrounding text's style.
                changes.append({fragment.position(), fragment.length(), block.charFormat(), true});
                continue;
            }
            if (level >= 1) {
                format.setFontWeight(QFont::Bold);
                // The parser's relative and point sizes are cleared so the pixel size alone
                // decides: level 1 gives 20, level 2 gives 18, and deeper levels give 16.
                format.clearProperty(QTextFormat::FontSizeAdjustment);
                format.clearProperty(QTextFormat::FontPointSize);
                format.setProperty(QTextFormat::FontPixelSize, level == 1 ? 20 : level == 2 ? 18 : 16);
            }
            if (codeBlock || format.fontFixedPitch()) {
                format.setFontFamilies(
                    QStringList{QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("monospace")});
                format.clearProperty(QTextFormat::FontPointSize);
                format.setProperty(QTextFormat::FontPixelSize, 13);
                // Only inline code gets a character background; code blocks get the same colour on
                // their whole block below.
                if (!codeBlock)
                    format.setBackground(background);
            }
            changes.append({fragment.position(), fragment.length(), format, false});
        }
    }
    QTextCursor cursor(&document);
    // Block formats move no positions, so they are applied before the character changes recorded
    // above.
    for (const QTextBlock &block : codeBlocks) {
        QTextBlockFormat format = block.blockFormat();
        format.setBackground(background);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
        cursor.setPosition(change->position);
        cursor.setPosition(change->position + change->length, QTextCursor::KeepAnchor);
        if (change->picture)
            cursor.insertText(QStringLiteral("[图片]"), change->format);
        else
            cursor.setCharFormat(change->format);
    }
    return document.toHtml();
}

} // namespace morvane
