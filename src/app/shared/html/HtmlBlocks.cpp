/*
 * Turns an HTML text into a list of blocks for a list view. Text blocks are rich text, rewritten
 * to keep only listed elements, attributes and style declarations; element blocks, here pictures,
 * are cut out whole. HtmlSplitter scans the text a part at a time and keeps a stack of open
 * elements, so that a text block cut in the middle is closed and the next one reopens the same
 * elements. HtmlBlockModel owns the splitter: after the component is complete it bounds the text
 * and splits for one time slice. A zero-interval timer then splits the rest, appending rows as it
 * goes. The model estimates each row's height and keeps running tops for rowAt and rowTop; a view
 * corrects one row with setRowHeight.
 */
#include "shared/html/HtmlBlocks.h"

#include "core/utils/ResourceUrl.h"
#include "core/utils/UrlLauncher.h"

#include "shared/html/RichTextLineHeight.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextOption>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace morvane {

namespace {

// Open elements carried from one text block to the next; deeper nesting
// than this is not carried, so a text of unclosed elements stays linear.
constexpr qsizetype maxCarriedDepth = 32;

// Void elements have no end tag. They are never pushed as open elements, and splitAt does not look
// for their close.
bool isVoid(QStringView name)
{
    static const QStringList names = {
        QStringLiteral("area"),  QStringLiteral("base"), QStringLiteral("br"),    QStringLiteral("col"),
        QStringLiteral("embed"), QStringLiteral("hr"),   QStringLiteral("img"),   QStringLiteral("input"),
        QStringLiteral("link"),  QStringLiteral("meta"), QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"),
    };
    return names.contains(name);
}

// Elements whose content is raw text, never markup.
bool isRawText(QStringView name)
{
    // step and rewriteStartTags jump from such a start tag to its "</name", so a '<' inside a
    // script or a style is never read as a tag.
    return name == u"script" || name == u"style" || name == u"textarea" || name == u"title";
}

// An element that a start tag of the same name ends ("<p>a<p>b").
bool endsItsSibling(QStringView name)
{
    // openElement uses this, so "<li>a<li>b" leaves one open li, not two nested ones.
    return name == u"p" || name == u"li" || name == u"tr" || name == u"td" || name == u"th" || name == u"dt"
        || name == u"dd" || name == u"option";
}

bool isNameChar(QChar c)
{
    // A name ends at the first other character: "<h1 class=x>" reads "h1", and "o:p" stays one
    // name, which shownName then drops.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

// One tag as read by readTag; attribute keys are lower case and values are entity-decoded.
struct Tag
{
    QString name; // lower case; empty for anything that is not a start or end tag
    bool closing = false;
    bool selfClosing = false;
    QHash<QString, QString> attributes;
    // When the '>' is missing, this is the size of the text.
    qsizetype end = 0; // just past the tag
};

// Reads the tag that starts at `at` (html[at] == '<'). Quoted values may
// hold '>'; a tag without its '>' runs to the end of the text.
Tag readTag(QStringView html, qsizetype at)
{
    Tag tag;
    const qsizetype size = html.size();
    qsizetype i = at + 1;
    // A slash right after '<' makes an end tag; its attributes are still read but go unused.
    if (i < size && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < size && isNameChar(html[i]))
        ++i;
    // "<>" or "< p>" gives an empty name, which callers treat as no tag and skip past.
    tag.name = html.mid(nameStart, i - nameStart).toString().toLower();
    while (i < size && html[i] != u'>') {
        // "/>" anywhere before the closing '>' marks the tag self-closing, as in "<br/>".
        if (html[i] == u'/' && i + 1 < size && html[i + 1] == u'>') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        if (html[i].isSpace() || html[i] == u'/') {
            ++i;
            continue;
        }
        const qsizetype keyStart = i;
        // A key ends at a blank, '=', '>' or "/>", so "<img alt/>" gives the key "alt" with an
        // empty value.
        while (i < size && !html[i].isSpace() && html[i] != u'=' && html[i] != u'>'
               && !(html[i] == u'/' && i + 1 < size && html[i + 1] == u'>'))
            ++i;
        const QString key = html.mid(keyStart, i - keyStart).toString().toLower();
        if (key.isEmpty()) { // a stray '=' or quote
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < size && html[j].isSpace())
            ++j;
        QString value;
        // A quoted value runs to its matching quote and may hold '>' or blanks. An unquoted value
        // ends at a blank or '>'. A key without '=' keeps an empty value.
        if (j < size && html[j] == u'=') {
            ++j;
            while (j < size && html[j].isSpace())
                ++j;
            if (j < size && (html[j] == u'"' || html[j] == u'\'')) {
                const QChar quote = html[j];
                const qsizetype close = html.indexOf(quote, j + 1);
                // A quote that is never closed takes the rest of the text as the value, and the
                // tag then ends at the end of the text.
                const qsizetype valueEnd = close < 0 ? size : close;
                value = html.mid(j + 1, valueEnd - j - 1).toString();
                j = close < 0 ? size : close + 1;
            } else {
                const qsizetype valueStart = j;
                while (j < size && !html[j].isSpace() && html[j] != u'>')
                    ++j;
                value = html.mid(valueStart, j - valueStart).toString();
            }
            i = j;
        }
        // With a duplicated key the first value wins; later ones are read and dropped.
        if (!tag.attributes.contains(key))
            tag.attributes.insert(key, decodeHtmlEntities(value));
    }
    // Just past the '>' when one was found, else the end of the text.
    tag.end = std::min(size, i + 1);
    return tag;
}

// Elements rich text draws, by the name written back; HTML's sectioning
// elements are blocks of text like a div.
QString shownName(const QString &name)
{
    static const QStringList kept = {
        QStringLiteral("a"),      QStringLiteral("abbr"),       QStringLiteral("address"), QStringLiteral("b"),
        QStringLiteral("big"),    QStringLiteral("blockquote"), QStringLiteral("br"),      QStringLiteral("caption"),
        QStringLiteral("center"), QStringLiteral("cite"),       QStringLiteral("code"),    QStringLiteral("dd"),
        QStringLiteral("del"),    QStringLiteral("dfn"),        QStringLiteral("div"),     QStringLiteral("dl"),
        QStringLiteral("dt"),     QStringLiteral("em"),         QStringLiteral("font"),    QStringLiteral("h1"),
        QStringLiteral("h2"),     QStringLiteral("h3"),         QStringLiteral("h4"),      QStringLiteral("h5"),
        QStringLiteral("h6"),     QStringLiteral("hr"),         QStringLiteral("i"),       QStringLiteral("ins"),
        QStringLiteral("kbd"),    QStringLiteral("li"),         QStringLiteral("mark"),    QStringLiteral("nobr"),
        QStringLiteral("ol"),     QStringLiteral("p"),          QStringLiteral("pre"),     QStringLiteral("q"),
        QStringLiteral("s"),      QStringLiteral("samp"),       QStringLiteral("small"),   QStringLiteral("span"),
        QStringLiteral("strike"), QStringLiteral("strong"),     QStringLiteral("sub"),     QStringLiteral("sup"),
        QStringLiteral("table"),  QStringLiteral("tbody"),      QStringLiteral("td"),      QStringLiteral("tfoot"),
        QStringLiteral("th"),     QStringLiteral("thead"),      QStringLiteral("tr"),      QStringLiteral("tt"),
        QStringLiteral("u"),      QStringLiteral("ul"),         QStringLiteral("var"),
    };
    static const QStringList blocks = {
        QStringLiteral("article"), QStringLiteral("aside"),  QStringLiteral("details"), QStringLiteral("figcaption"),
        QStringLiteral("figure"),  QStringLiteral("footer"), QStringLiteral("header"),  QStringLiteral("hgroup"),
        QStringLiteral("main"),    QStringLiteral("nav"),    QStringLiteral("section"), QStringLiteral("summary"),
    };
    // A kept name comes back unchanged and a sectioning name becomes "div"; for instance
    // "<section>" is written as "<div>". Any other name gives an empty string, and step then drops
    // the tag but keeps the text inside it.
    if (kept.contains(name))
        return name;
    if (blocks.contains(name))
        return QStringLiteral("div");
    return {};
}

// Elements left out with all they hold: their content is code, a resource
// or a fallback for one.
bool isDroppedWithContent(QStringView name)
{
    // Unlike unknown elements, these lose their content too, up to the first end tag of the same
    // name.
    static const QStringList names = {
        QStringLiteral("applet"),   QStringLiteral("audio"),  QStringLiteral("canvas"), QStringLiteral("frameset"),
        QStringLiteral("iframe"),   QStringLiteral("map"),    QStringLiteral("math"),   QStringLiteral("noembed"),
        QStringLiteral("noframes"), QStringLiteral("object"), QStringLiteral("svg"),    QStringLiteral("template"),
        QStringLiteral("video"),
    };
    return names.contains(name);
}

// Attributes that only lay out or name; everything else (src, background,
// srcset, data, poster, event handlers, classes) is left out.
bool isLayoutAttribute(QStringView name)
{
    static const QStringList names = {
        QStringLiteral("align"),       QStringLiteral("bgcolor"),     QStringLiteral("border"),
        QStringLiteral("cellpadding"), QStringLiteral("cellspacing"), QStringLiteral("color"),
        QStringLiteral("colspan"),     QStringLiteral("dir"),         QStringLiteral("face"),
        QStringLiteral("height"),      QStringLiteral("id"),          QStringLiteral("name"),
        QStringLiteral("rowspan"),     QStringLiteral("size"),        QStringLiteral("start"),
        QStringLiteral("type"),        QStringLiteral("valign"),      QStringLiteral("value"),
        QStringLiteral("width"),
    };
    return names.contains(name);
}

// The declarations of a style attribute that only set colours, fonts and
// spacing: none names an address, and none can hide one behind an escape.
QString shownStyle(const QString &style)
{
    static const QStringList prefixes = {
        QStringLiteral("background-color"), QStringLiteral("border"),      QStringLiteral("color"),
        QStringLiteral("direction"),        QStringLiteral("font"),        QStringLiteral("height"),
        QStringLiteral("letter-spacing"),   QStringLiteral("line-height"), QStringLiteral("list-style-type"),
        QStringLiteral("margin"),           QStringLiteral("padding"),     QStringLiteral("text-"),
        QStringLiteral("vertical-align"),   QStringLiteral("white-space"), QStringLiteral("width"),
        QStringLiteral("word-spacing"),
    };
    QStringList kept;
    // Declarations are split on ';', and empty ones are skipped; a declaration without a colon is
    // dropped.
    for (const QString &declaration : style.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        const QString property = declaration.left(colon).trimmed().toLower();
        const QString value = declaration.mid(colon + 1).trimmed();
        const QString lower = value.toLower();
        // The test is on the lower-cased value: a backslash, or "url", "image" or "import"
        // anywhere in it, drops the declaration whole.
        if (lower.contains(u'\\') || lower.contains(QLatin1String("url")) || lower.contains(QLatin1String("image"))
            || lower.contains(QLatin1String("import")))
            continue;
        // A prefix match, so "font-size" and "text-align" pass. A property holding "image" is
        // dropped even when its prefix is listed. For example, "color: red; background: url(x);
        // font-size:12px" gives "color:red;font-size:12px".
        const bool known = std::any_of(prefixes.begin(), prefixes.end(),
                                       [&](const QString &prefix) { return property.startsWith(prefix); });
        if (known && !property.contains(QLatin1String("image")))
            kept << property + u':' + value;
    }
    return kept.join(u';');
}

// A start tag written back with only what may be shown.
QString shownStartTag(const QString &name, const Tag &tag, const QString &linkColor)
{
    // name is the shown name, so a section's attributes are written onto "<div".
    QString out = u'<' + name;
    QString style;
    // For links the link colour comes first, and the tag's own style declarations are appended
    // after it.
    if (name == u"a" && !linkColor.isEmpty())
        style = QStringLiteral("color:") + linkColor;
    QStringList keys = tag.attributes.keys();
    // Keys are sorted so that the same attributes always give the same output, whatever the hash
    // order.
    keys.sort();
    for (const QString &key : std::as_const(keys)) {
        const QString &value = tag.attributes[key];
        if (key == u"style") {
            const QString own = shownStyle(value);
            if (!own.isEmpty())
                style = style.isEmpty() ? own : style + u';' + own;
        } else if (key == u"href") {
            // href is kept only on links, and only when isOpenableLink accepts it; it is trimmed,
            // then escaped.
            if (name == u"a" && isOpenableLink(value))
                out += QStringLiteral(" href=\"") + escapeHtmlAttribute(value.trimmed()) + u'"';
        } else if (isLayoutAttribute(key)) {
            out += u' ' + key + QStringLiteral("=\"") + escapeHtmlAttribute(value) + u'"';
        }
    }
    if (!style.isEmpty())
        out += QStringLiteral(" style=\"") + escapeHtmlAttribute(style) + u'"';
    return out + u'>';
}

// Text blocks longer than this end at the next block end (not inside a
// table or a numbered list, whose layout a cut would change); longer than
// the hard bound, at the next block end anywhere, or inside a run of text.
constexpr qsizetype softBlockLength = 4000;
// Used both by endBlock and as the length at which appendText cuts a run of text.
constexpr qsizetype hardBlockLength = 16000;

// Closing or void tags with these names are the only places where endBlock may cut a text block.
bool isBlockEnd(QStringView name)
{
    static const QStringList names = {
        QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("h1"),         QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"),  QStringLiteral("h5"),         QStringLiteral("h6"),
        QStringLiteral("li"), QStringLiteral("pre"), QStringLiteral("blockquote"), QStringLiteral("table"),
        QStringLiteral("ul"), QStringLiteral("ol"),  QStringLiteral("dl"),         QStringLiteral("tr"),
        QStringLiteral("br"), QStringLiteral("hr"),
    };
    return names.contains(name);
}

// The name is used for matching and closing. The start tag, as written back, is used to reopen the
// element in the next text block with the same attributes.
struct OpenElement
{
    QString name;
    QString startTag;
};

} // namespace

// Cuts one HTML text into blocks, a part at a time: it can stop after any
// markup and go on later from there.
class HtmlSplitter
{
public:
    // The text is held as a view, not copied; HtmlBlockModel keeps it in m_shown for as long as
    // the splitter lives.
    HtmlSplitter(QStringView html, const QStringList &elementTags, const QString &linkColor,
                 ResourceResolver resolve = {})
        : m_html(html)
        , m_elementTags(elementTags)
        , m_linkColor(linkColor)
        , m_resolve(std::move(resolve))
    {
    }

    // Splits until the text ends (true) or `keepGoing` says to stop; the
    // blocks made so far are taken with takeBlocks().
    template<typename KeepGoing>
    bool run(KeepGoing &&keepGoing)
    {
        // keepGoing is asked only between markup steps, so a stop never falls inside a tag or a
        // run of text.
        const qsizetype size = m_html.size();
        while (m_at < size) {
            if (!keepGoing())
                return false;
            const qsizetype lt = m_html.indexOf(u'<', m_at);
            appendText(m_at, lt < 0 ? size : lt);
            m_at = lt < 0 ? size : step(lt);
        }
        // The last text block is flushed once, without closing its open elements; m_done makes
        // later calls just return true.
        if (!m_done) {
            flushText(false);
            m_done = true;
        }
        return true;
    }

    // Hands over the blocks made since the last call and leaves the list empty, so each batch
    // becomes new rows.
    QList<HtmlBlock> takeBlocks() { return std::exchange(m_blocks, {}); }
    bool hasBlocks() const { return !m_blocks.isEmpty(); }

private:
    // Handles the markup at `lt`; returns where scanning goes on.
    qsizetype step(qsizetype lt)
    {
        const qsizetype size = m_html.size();
        const QStringView rest = m_html.mid(lt);
        // Comments are skipped; one that is never closed runs to the end of the text.
        if (rest.startsWith(u"<!--")) {
            const qsizetype close = m_html.indexOf(u"-->", lt + 4);
            return close < 0 ? size : close + 3;
        }
        // A '<' not followed by a letter, '/', '!' or '?' is text, as in "a < b". It is written
        // escaped and makes the block count as showing something.
        if (rest.size() < 2 || !(rest[1].isLetter() || rest[1] == u'/' || rest[1] == u'!' || rest[1] == u'?')) {
            m_text += QStringLiteral("&lt;"); // a '<' of the text
            m_shows = true;
            return lt + 1;
        }
        // Doctypes and processing instructions are skipped up to their '>'.
        if (rest[1] == u'!' || rest[1] == u'?') {
            const qsizetype close = m_html.indexOf(u'>', lt);
            return close < 0 ? size : close + 1;
        }
        Tag tag = readTag(m_html, lt);
        if (tag.name.isEmpty())
            return tag.end;
        if (m_resolve && !tag.closing)
            resolveAddresses(tag);
        // An end tag is written back under its shown name, as in "</section>" becoming "</div>".
        // It pops the open stack and may end a long block; an end tag of an unshown element is
        // dropped.
        if (tag.closing) {
            const QString name = shownName(tag.name);
            if (!name.isEmpty()) {
                m_text += QStringLiteral("</") + name + u'>';
                closeElement(name);
                endBlock(name);
            }
            return tag.end;
        }
        // Split-out elements are checked before everything else, so their start tag is never
        // written into a text block.
        if (m_elementTags.contains(tag.name))
            return splitAt(lt, tag);
        if (isRawText(tag.name)) {
            const qsizetype close = m_html.indexOf(QStringLiteral("</") + tag.name, tag.end, Qt::CaseInsensitive);
            return close < 0 ? size : readTag(m_html, close).end;
        }
        // A dropped element with no end tag loses only its start tag, and its content is scanned
        // as text. With nesting, the first "</name" ends the skip, and the outer end tag is then
        // dropped as unknown.
        if (isDroppedWithContent(tag.name)) {
            if (tag.selfClosing)
                return tag.end;
            const qsizetype close = m_html.indexOf(QStringLiteral("</") + tag.name, tag.end, Qt::CaseInsensitive);
            return close < 0 ? tag.end : readTag(m_html, close).end;
        }
        const QString name = shownName(tag.name);
        if (name.isEmpty())
            return tag.end;
        const QString startTag = shownStartTag(name, tag, m_linkColor);
        m_text += startTag;
        // Void and self-closed tags are not pushed, so a "<br>" or "<hr>" can end a long block at
        // once.
        if (!tag.selfClosing && !isVoid(name))
            openElement(name, startTag);
        else
            endBlock(name);
        return tag.end;
    }

    // The tag's resource addresses made absolute; one the rule keeps as it
    // is stays as written.
    void resolveAddresses(Tag &tag) const
    {
        // Only src and href are resolved; a value the resolver returns nothing for keeps its
        // written form.
        for (const QString &key : {QStringLiteral("src"), QStringLiteral("href")}) {
            const auto found = tag.attributes.find(key);
            if (found == tag.attributes.end())
                continue;
            if (const std::optional<QString> resolved = m_resolve(*found))
                *found = *resolved;
        }
    }

    void openElement(const QString &name, const QString &startTag)
    {
        // A new p, li, tr or the like replaces an open one of the same name on top of the stack,
        // as HTML ends the earlier sibling.
        if (endsItsSibling(name) && !m_open.isEmpty() && m_open.last().name == name)
            m_open.removeLast();
        // Beyond this depth an element is neither reopened after a cut nor closed at one, and
        // closeElement cannot find it.
        if (m_open.size() < maxCarriedDepth)
            m_open.append({name, startTag});
    }

    void closeElement(const QString &name)
    {
        // The innermost open element of that name is removed with everything opened inside it. For
        // example, open [div, b, i] and "</b>" leave [div].
        for (qsizetype k = m_open.size() - 1; k >= 0; --k) {
            if (m_open[k].name == name) {
                m_open.resize(k);
                return;
            }
        }
    }

    bool isOpen(QStringView name) const
    {
        return std::any_of(m_open.begin(), m_open.end(), [&](const OpenElement &e) { return e.name == name; });
    }

    // After a block ends: a long text block ends here too.
    void endBlock(const QString &name)
    {
        // A cut happens only after a block-end tag, and only once the text block holds at least
        // 4000 characters.
        if (!isBlockEnd(name) || m_text.size() < softBlockLength)
            return;
        // Inside an open table or ol a block may grow to 16000 characters before it is cut.
        if (m_text.size() < hardBlockLength && (isOpen(u"table") || isOpen(u"ol")))
            return;
        cutText();
    }

    // Text of the HTML as written; a run longer than a text block may hold
    // is cut at a blank, else anywhere outside an entity and a character.
    void appendText(qsizetype from, qsizetype to)
    {
        while (from < to) {
            // room is what the block may still take before the hard bound, and never less than 1,
            // so every pass makes progress.
            const qsizetype room = std::max<qsizetype>(1, hardBlockLength - m_text.size());
            if (to - from <= room) {
                appendRun(m_html.mid(from, to - from));
                return;
            }
            const QStringView window = m_html.mid(from, room);
            // The cut goes after the last blank when that blank is past half the window. Otherwise
            // it goes at the window's end, moved back before a late '&' that has no ';' after it
            // and off a high surrogate. For example, with room 100 and the last blank at 30, the
            // cut is at 100, or at 95 when an unended '&' sits at 95.
            qsizetype at = window.lastIndexOf(u' ') + 1;
            if (at <= room / 2) {
                at = room;
                const qsizetype amp = window.lastIndexOf(u'&');
                if (amp >= 0 && amp > room - 12 && !window.mid(amp).contains(u';'))
                    at = amp;
                if (at > 0 && window[at - 1].isHighSurrogate())
                    --at;
            }
            // This only happens when room is tiny and backing off reaches 0. The block is cut
            // first, and the loop tries again with the room the fresh block has.
            if (at <= 0) { // the block is full of markup: start a new one
                cutText();
                continue;
            }
            appendRun(window.left(at));
            from += at;
            cutText();
        }
    }

    void appendRun(QStringView run)
    {
        m_text += run;
        // A block made only of blanks and tags does not count as showing, and flushText drops it.
        if (!m_shows)
            m_shows = std::any_of(run.begin(), run.end(), [](QChar c) { return !c.isSpace(); });
    }

    qsizetype splitAt(qsizetype lt, const Tag &tag)
    {
        qsizetype end = tag.end;
        // An element block runs through the first end tag of its name, or to the end of the text
        // when there is none. A void or self-closed tag is just the tag.
        if (!tag.selfClosing && !isVoid(tag.name)) {
            const qsizetype close = m_html.indexOf(QStringLiteral("</") + tag.name, end, Qt::CaseInsensitive);
            if (close >= 0) {
                const qsizetype gt = m_html.indexOf(u'>', close);
                end = gt < 0 ? m_html.size() : gt + 1;
            } else {
                end = m_html.size();
            }
        }
        // The text before the element is flushed with its open elements closed. The element block
        // keeps the source HTML unchanged, with its name and its attributes, already resolved when
        // there is a resolver.
        flushText(true);
        m_blocks.append({HtmlBlock::Element, m_html.mid(lt, end - lt).toString(), tag.name, tag.attributes});
        return end;
    }

    // Ends the text block here; the next one opens the same elements.
    void cutText() { flushText(true); }

    // The text block so far; cut at a split, its open elements are closed.
    void flushText(bool cut)
    {
        // A block with nothing to show is not appended, but its buffered tags are still discarded
        // below.
        if (m_shows) {
            QString text = std::move(m_text);
            // At a cut, open elements are closed innermost first.
            for (qsizetype k = m_open.size() - 1; cut && k >= 0; --k)
                text += QStringLiteral("</") + m_open[k].name + u'>';
            m_blocks.append({HtmlBlock::Text, std::move(text), {}, {}});
        }
        m_text.clear();
        // The next block starts by reopening every open element; with [ul, li] open, it begins
        // "<ul><li>" with the attributes they were written with.
        for (const OpenElement &element : m_open)
            m_text += element.startTag;
        m_shows = false;
    }

    QStringView m_html;
    const QStringList m_elementTags;
    const QString m_linkColor;
    const ResourceResolver m_resolve;
    QList<HtmlBlock> m_blocks;
    // Elements opened and not yet closed, outermost first, at most 32 deep.
    QList<OpenElement> m_open;
    QString m_text; // the text block being written, from what may be shown
    qsizetype m_at = 0; // where splitting goes on
    // Whether m_text holds any text that is not a blank.
    bool m_shows = false;
    // Set once the final block has been flushed.
    bool m_done = false;
};

namespace {

// A width or height attribute: a number of pixels, whole or not, with or
// without "px"; a percentage or anything else is unknown (0).
double pixels(const QString &value)
{
    // "120px" gives 120, " 12.5 PX " gives 12.5, and "50%" gives 0. The C locale reads '.' as the
    // decimal point in any locale.
    QStringView text = QStringView(value).trimmed();
    if (text.endsWith(u"px", Qt::CaseInsensitive))
        text.chop(2);
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    // Values that are not finite, not positive, or over 100000 count as unknown.
    return ok && std::isfinite(number) && number > 0 && number <= 100000 ? number : 0;
}

} // namespace

// Only these six entities are decoded; any other stays as written, so "&amp;lt;" becomes "&lt;",
// not "<".
QString decodeHtmlEntities(QString text)
{
    // "&amp;" last, so an escaped entity ("&amp;lt;") stays as written.
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// Splits in one go, with no address resolver.
QList<HtmlBlock> splitHtmlBlocks(QStringView html, const QStringList &elementTags, const QString &linkColor)
{
    HtmlSplitter splitter(html, elementTags, linkColor);
    splitter.run([] { return true; });
    return splitter.takeBlocks();
}

// Copies the text, putting rebuild's result in place of each start tag named `tag`. Everything
// else is copied as written, comments included.
QString rewriteStartTags(QStringView html, QStringView tag, const TagRebuilder &rebuild)
{
    QString out;
    qsizetype last = 0;
    qsizetype i = 0;
    const qsizetype size = html.size();
    while ((i = html.indexOf(u'<', i)) >= 0) {
        if (html.mid(i).startsWith(u"<!--")) {
            const qsizetype close = html.indexOf(u"-->", i + 4);
            i = close < 0 ? size : close + 3;
            continue;
        }
        // End tags, "<!" forms and a lone '<' are passed over one character at a time and copied
        // unchanged.
        if (i + 1 >= size || !html[i + 1].isLetter()) {
            ++i;
            continue;
        }
        const Tag read = readTag(html, i);
        // Read names are lower case, so `tag` must be given in lower case to match.
        if (read.name == tag && !read.closing) {
            out += html.mid(last, i - last);
            out += rebuild(read.attributes);
            last = read.end;
        }
        i = read.end;
        // Inside script, style, textarea and title, scanning jumps to the end tag, so tags in
        // their text are never rewritten.
        if (isRawText(read.name)) {
            const qsizetype close = html.indexOf(QStringLiteral("</") + read.name, i, Qt::CaseInsensitive);
            i = close < 0 ? size : close;
        }
    }
    out += html.mid(last);
    return out;
}

QString escapeHtmlAttribute(QString value)
{
    // '&' is replaced first so the entities added by the later steps are not escaped again. Single
    // quotes stay; values are written in double quotes.
    value.replace(u'&', QLatin1String("&amp;"));
    value.replace(u'"', QLatin1String("&quot;"));
    value.replace(u'<', QLatin1String("&lt;"));
    value.replace(u'>', QLatin1String("&gt;"));
    return value;
}

// A link is openable exactly when UrlLauncher::webUrl gives a value for it.
bool isOpenableLink(const QString &link)
{
    return UrlLauncher::webUrl(link).has_value();
}

// A source starting with "data:image/", in any case, is kept trimmed. Any other source is kept
// only if it is an openable link; otherwise the result is empty.
QString shownPictureSource(const QString &source)
{
    const QString text = source.trimmed();
    if (text.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive))
        return text;
    return isOpenableLink(text) ? text : QString();
}

namespace {

// Backs off from `at` so that no surrogate pair is split.
qsizetype characterBoundary(const QString &text, qsizetype at)
{
    // Moving back one is enough, as a surrogate pair has two code units.
    return at > 0 && text[at - 1].isHighSurrogate() ? at - 1 : at;
}

} // namespace

BoundedText boundHtml(const QString &html, qsizetype limit)
{
    // A text within the limit comes back whole, and cut is false.
    if (html.size() <= limit)
        return {html, false};
    qsizetype at = characterBoundary(html, limit);
    // Not inside a tag: a '<' with no '>' after it starts one.
    const qsizetype lt = html.lastIndexOf(u'<', at - 1);
    // When the cut falls inside a tag, the cut moves to the tag's '<'. For example, "ab<b>cd" with
    // limit 4 has a '<' at 2 whose '>' is at 4, so the result is "ab".
    if (lt >= 0 && html.indexOf(u'>', lt) >= at)
        at = lt;
    return {html.left(at), true};
}

BoundedText boundPlainText(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return {text, false};
    // The cut goes at the last newline before the limit when it is past half the limit, leaving
    // the newline out. With limit 100, a newline at 80 gives 80 characters and a newline at 30
    // gives 100.
    const qsizetype line = text.lastIndexOf(u'\n', limit - 1);
    return {text.left(line > limit / 2 ? line : characterBoundary(text, limit)), true};
}

// Lengths and factors count as unchanged when they differ by a rounding.
template<typename T>
void HtmlBlockModel::store(T &field, const T &value, void (HtmlBlockModel::*onChange)())
{
    if constexpr (std::is_floating_point_v<T>) {
        // Adding 1 to both keeps qFuzzyCompare usable when either value is 0.
        if (qFuzzyCompare(value + 1, field + 1))
            return;
    } else if (value == field) {
        return;
    }
    // onChange runs only when the value has actually changed.
    field = value;
    (this->*onChange)();
}

HtmlBlockModel::HtmlBlockModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Each timeout splits one more slice, so the event loop runs between slices.
    m_more.setSingleShot(true);
    m_more.setInterval(0);
    connect(&m_more, &QTimer::timeout, this, [this] { splitMore(sliceMs); });
}

HtmlBlockModel::~HtmlBlockModel() = default;

void HtmlBlockModel::setHtml(const QString &html)
{
    store(m_html, html, &HtmlBlockModel::rebuild);
}

void HtmlBlockModel::setLinkColor(const QString &color)
{
    store(m_linkColor, color, &HtmlBlockModel::rebuild);
}

void HtmlBlockModel::setResolveAddresses(bool resolve)
{
    store(m_resolveAddresses, resolve, &HtmlBlockModel::rebuild);
}

// Setters do nothing until QML has set every property, so html, link colour and resolving together
// cost one split.
void HtmlBlockModel::componentComplete()
{
    m_complete = true;
    rebuild();
}

void HtmlBlockModel::rebuild()
{
    if (!m_complete)
        return;
    // Taken before the timer stops, so splittingChanged is emitted only when the state really
    // changes.
    const bool wasSplitting = splitting();
    m_more.stop();
    beginResetModel();
    // The text is bounded before splitting; m_cut tells whether any was left out.
    const BoundedText shown = boundHtml(m_html);
    m_cut = shown.cut;
    m_shown = shown.text;
    ResourceResolver resolve;
    if (m_resolveAddresses)
        resolve = [](const QString &value) { return resolveHtmlResourceUrl(value); };
    // The splitter views m_shown, so m_shown must not change while the splitter lives. Only
    // pictures become element blocks.
    m_splitter =
        std::make_unique<HtmlSplitter>(m_shown, QStringList{QStringLiteral("img")}, m_linkColor, std::move(resolve));
    m_blocks.clear();
    // The first slice runs inside the reset, so the reset already ends with the first rows
    // present.
    const bool done = runSplitter(sliceMs);
    m_blocks = m_splitter->takeBlocks();
    estimateHeights(0);
    endResetModel();
    if (done)
        m_splitter.reset();
    else
        m_more.start();
    emit htmlChanged();
    emit countChanged();
    emit heightsChanged();
    if (wasSplitting != splitting())
        emit splittingChanged();
}

void HtmlBlockModel::finishSplitting()
{
    // A budget of -1 splits everything left before returning.
    if (m_splitter)
        splitMore(-1);
}

bool HtmlBlockModel::runSplitter(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    // However slow the machine, a new text shows its first block at once.
    return m_splitter->run(
        [&] { return budgetMs < 0 || clock.elapsed() < budgetMs || (m_blocks.isEmpty() && !m_splitter->hasBlocks()); });
}

void HtmlBlockModel::splitMore(int budgetMs)
{
    // The timer is stopped first, since finishSplitting can call this while a timeout is pending.
    m_more.stop();
    const bool done = runSplitter(budgetMs);
    QList<HtmlBlock> more = m_splitter->takeBlocks();
    if (done)
        m_splitter.reset();
    else
        m_more.start();
    if (!more.isEmpty()) {
        // New rows always go at the end. Only their heights are estimated, and tops are extended
        // from the first new row.
        beginInsertRows({}, int(m_blocks.size()), int(m_blocks.size() + more.size()) - 1);
        const qsizetype from = m_blocks.size();
        m_blocks.append(std::move(more));
        estimateHeights(from);
        endInsertRows();
        emit countChanged();
        emit heightsChanged();
    }
    // Only the end of splitting is signalled here; rebuild signals its start.
    if (done)
        emit splittingChanged();
}

int HtmlBlockModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_blocks.size());
}

QVariant HtmlBlockModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes from another model, rows out of range, and child indexes.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HtmlBlock &block = m_blocks.at(index.row());
    switch (role) {
    case KindRole:
        return block.kind == HtmlBlock::Text ? QStringLiteral("text") : QStringLiteral("element");
    case HtmlRole:
        return block.html;
    case TagRole:
        return block.tag;
    case SourceRole:
        // The source passes shownPictureSource, so a picture with any other source gets an empty
        // src.
        return shownPictureSource(block.attributes.value(QStringLiteral("src")));
    case AltRole:
        return block.attributes.value(QStringLiteral("alt"));
    case PictureWidthRole:
        // Zero when the attribute is missing or is not a plain pixel number.
        return pixels(block.attributes.value(QStringLiteral("width")));
    case PictureHeightRole:
        return pixels(block.attributes.value(QStringLiteral("height")));
    default:
        return {};
    }
}

QHash<int, QByteArray> HtmlBlockModel::roleNames() const
{
    return {{KindRole, "kind"},
            {HtmlRole, "html"},
            {TagRole, "tag"},
            {SourceRole, "src"},
            {AltRole, "alt"},
            {PictureWidthRole, "pictureWidth"},
            {PictureHeightRole, "pictureHeight"}};
}

void HtmlBlockModel::relayout()
{
    // Every row is estimated again, since width, font, line height and framing all change text and
    // picture heights.
    estimateHeights(0);
    emit layoutChanged();
    emit heightsChanged();
}

void HtmlBlockModel::setLayoutWidth(qreal width)
{
    // A negative width is taken as 0, which makes every estimate 0.
    store(m_layoutWidth, std::max<qreal>(0, width), &HtmlBlockModel::relayout);
}

void HtmlBlockModel::setFont(const QFont &font)
{
    store(m_font, font, &HtmlBlockModel::relayout);
}

void HtmlBlockModel::setLineHeightFactor(qreal factor)
{
    store(m_lineHeightFactor, factor, &HtmlBlockModel::relayout);
}

void HtmlBlockModel::setFramedPictures(bool framed)
{
    store(m_framedPictures, framed, &HtmlBlockModel::relayout);
}

// As the view's text and picture blocks lay themselves out.
qreal HtmlBlockModel::expectedHeight(const HtmlBlock &block) const
{
    const qreal room = m_layoutWidth;
    // With no width yet there is nothing to wrap against, so a row counts as 0 high.
    if (room <= 0)
        return 0;
    if (block.kind == HtmlBlock::Text) {
        // A throwaway document with the model's font, wrapping, line height and width lays out the
        // block; the height is rounded up.
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(m_font);
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
        document.setHtml(block.html);
        if (m_lineHeightFactor > 0)
            RichTextLineHeight::applyTo(&document, m_lineHeightFactor);
        document.setTextWidth(room);
        return std::ceil(document.size().height());
    }
    // Element blocks other than pictures count as 0 high.
    if (block.tag != u"img")
        return 0;
    const double width = pixels(block.attributes.value(QStringLiteral("width")));
    const double height = pixels(block.attributes.value(QStringLiteral("height")));
    const bool sized = width > 0 && height > 0;
    // The box is the declared width capped at the room, or the whole room when no width is
    // declared.
    const qreal box = width > 0 ? std::min<qreal>(width, room) : room;
    if (m_framedPictures)
        return (sized ? height * box / width : std::min<qreal>(200, box * 9 / 16)) + 16;
    // Unframed, a sized picture is scaled and an unsized one counts 32, kept at least 8, then plus
    // 8; the 800 by 600 picture above gives 308.
    return std::max<qreal>(sized ? height * box / width : 32, 8) + 8;
}

void HtmlBlockModel::estimateHeights(qsizetype from)
{
    // Resizing keeps the earlier heights; only rows from `from` on are computed.
    m_heights.resize(m_blocks.size());
    for (qsizetype i = from; i < m_blocks.size(); ++i)
        m_heights[i] = expectedHeight(m_blocks.at(i));
    updateTops(from);
}

void HtmlBlockModel::updateTops(qsizetype from)
{
    // m_tops has one more entry than m_heights: entry i is row i's top and the last is the total.
    // Entries before `from` must already be right.
    m_tops.resize(m_heights.size() + 1);
    if (from == 0)
        m_tops[0] = 0;
    for (qsizetype i = from; i < m_heights.size(); ++i)
        m_tops[i + 1] = m_tops[i] + m_heights[i];
}

int HtmlBlockModel::rowAt(qreal y) const
{
    if (m_heights.isEmpty())
        return -1;
    // The first top beyond y, less one: the block y falls in.
    const auto beyond = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
    return int(std::clamp<qsizetype>(beyond - m_tops.begin() - 1, 0, m_heights.size() - 1));
}

qreal HtmlBlockModel::rowTop(int row) const
{
    // A row out of range, -1 included, gives contentHeight().
    return row >= 0 && row < m_tops.size() ? m_tops.at(row) : contentHeight();
}

qreal HtmlBlockModel::setRowHeight(int row, qreal height)
{
    // Returns 0 and changes nothing for a bad row, a negative height, or a change under half a
    // pixel.
    if (row < 0 || row >= m_heights.size() || height < 0 || std::abs(m_heights.at(row) - height) < 0.5)
        return 0;
    const qreal change = height - m_heights.at(row);
    m_heights[row] = height;
    // Rows below the changed one move by the difference; the signed change is returned.
    updateTops(row);
    emit heightsChanged();
    return change;
}

} // namespace morvane
