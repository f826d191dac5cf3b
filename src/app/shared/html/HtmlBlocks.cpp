#include "shared/html/HtmlBlocks.h"

#include <algorithm>

namespace morvane {

namespace {

// Open elements carried from one text block to the next; deeper nesting
// than this is not carried, so a text of unclosed elements stays linear.
constexpr qsizetype maxCarriedDepth = 32;

bool isVoid(QStringView name)
{
    static const QStringList names = {
        QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"), QStringLiteral("col"),
        QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"), QStringLiteral("input"),
        QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"),
    };
    return names.contains(name);
}

// Elements whose content is raw text, never markup.
bool isRawText(QStringView name)
{
    return name == u"script" || name == u"style" || name == u"textarea" || name == u"title";
}

// An element that a start tag of the same name ends ("<p>a<p>b").
bool endsItsSibling(QStringView name)
{
    return name == u"p" || name == u"li" || name == u"tr" || name == u"td" || name == u"th" || name == u"dt"
        || name == u"dd" || name == u"option";
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

struct Tag
{
    QString name; // lower case; empty for anything that is not a start or end tag
    bool closing = false;
    bool selfClosing = false;
    QHash<QString, QString> attributes;
    qsizetype end = 0; // just past the tag
};

// Reads the tag that starts at `at` (html[at] == '<'). Quoted values may
// hold '>'; a tag without its '>' runs to the end of the text.
Tag readTag(QStringView html, qsizetype at)
{
    Tag tag;
    const qsizetype size = html.size();
    qsizetype i = at + 1;
    if (i < size && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < size && isNameChar(html[i]))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toString().toLower();
    while (i < size && html[i] != u'>') {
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
        if (j < size && html[j] == u'=') {
            ++j;
            while (j < size && html[j].isSpace())
                ++j;
            if (j < size && (html[j] == u'"' || html[j] == u'\'')) {
                const QChar quote = html[j];
                const qsizetype close = html.indexOf(quote, j + 1);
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
        if (!tag.attributes.contains(key))
            tag.attributes.insert(key, decodeHtmlEntities(value));
    }
    tag.end = std::min(size, i + 1);
    return tag;
}

// Whether a piece of HTML shows anything: text outside its tags.
bool showsText(QStringView html)
{
    bool inTag = false;
    for (QChar c : html) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag && !c.isSpace())
            return true;
    }
    return false;
}

struct OpenElement
{
    QString name;
    QStringView startTag;
};

class Splitter
{
public:
    Splitter(QStringView html, const QStringList &elementTags)
        : m_html(html)
        , m_elementTags(elementTags)
    {
    }

    QList<HtmlBlock> run()
    {
        const qsizetype size = m_html.size();
        qsizetype i = 0;
        while (i < size) {
            const qsizetype lt = m_html.indexOf(u'<', i);
            if (lt < 0)
                break;
            i = step(lt);
        }
        flushText(size, false);
        return std::move(m_blocks);
    }

private:
    // Handles the markup at `lt`; returns where scanning goes on.
    qsizetype step(qsizetype lt)
    {
        const qsizetype size = m_html.size();
        const QStringView rest = m_html.mid(lt);
        if (rest.startsWith(u"<!--")) {
            const qsizetype close = m_html.indexOf(u"-->", lt + 4);
            return close < 0 ? size : close + 3;
        }
        if (rest.size() < 2 || !(rest[1].isLetter() || rest[1] == u'/' || rest[1] == u'!' || rest[1] == u'?'))
            return lt + 1; // a '<' of the text
        if (rest[1] == u'!' || rest[1] == u'?') {
            const qsizetype close = m_html.indexOf(u'>', lt);
            return close < 0 ? size : close + 1;
        }
        const Tag tag = readTag(m_html, lt);
        if (tag.name.isEmpty())
            return tag.end;
        if (tag.closing) {
            closeElement(tag.name);
            return tag.end;
        }
        if (m_elementTags.contains(tag.name))
            return splitAt(lt, tag);
        if (isRawText(tag.name)) {
            const qsizetype close = m_html.indexOf(QStringLiteral("</") + tag.name, tag.end, Qt::CaseInsensitive);
            return close < 0 ? size : close;
        }
        if (!tag.selfClosing && !isVoid(tag.name))
            openElement(tag.name, m_html.mid(lt, tag.end - lt));
        return tag.end;
    }

    void openElement(const QString &name, QStringView startTag)
    {
        if (endsItsSibling(name) && !m_open.isEmpty() && m_open.last().name == name)
            m_open.removeLast();
        if (m_open.size() < maxCarriedDepth)
            m_open.append({name, startTag});
    }

    void closeElement(const QString &name)
    {
        for (qsizetype k = m_open.size() - 1; k >= 0; --k) {
            if (m_open[k].name == name) {
                m_open.resize(k);
                return;
            }
        }
    }

    qsizetype splitAt(qsizetype lt, const Tag &tag)
    {
        qsizetype end = tag.end;
        if (!tag.selfClosing && !isVoid(tag.name)) {
            const qsizetype close = m_html.indexOf(QStringLiteral("</") + tag.name, end, Qt::CaseInsensitive);
            if (close >= 0) {
                const qsizetype gt = m_html.indexOf(u'>', close);
                end = gt < 0 ? m_html.size() : gt + 1;
            } else {
                end = m_html.size();
            }
        }
        flushText(lt, true);
        m_blocks.append({HtmlBlock::Element, m_html.mid(lt, end - lt).toString(), tag.name, tag.attributes});
        m_textStart = end;
        m_reopen = openTags();
        return end;
    }

    QString openTags() const
    {
        QString tags;
        for (const OpenElement &element : m_open)
            tags += element.startTag;
        return tags;
    }

    // The text up to `end`; cut at a split, its open elements are closed.
    void flushText(qsizetype end, bool cut)
    {
        const QStringView body = m_html.mid(m_textStart, end - m_textStart);
        if (showsText(body)) {
            QString text = m_reopen;
            text += body;
            for (qsizetype k = m_open.size() - 1; cut && k >= 0; --k)
                text += QStringLiteral("</") + m_open[k].name + u'>';
            m_blocks.append({HtmlBlock::Text, text, {}, {}});
        }
        m_textStart = end;
    }

    QStringView m_html;
    const QStringList &m_elementTags;
    QList<HtmlBlock> m_blocks;
    QList<OpenElement> m_open;
    qsizetype m_textStart = 0;
    QString m_reopen;
};

int pixels(const QString &value)
{
    // "300" and "300px" are pixels; a percentage or anything else is unknown.
    qsizetype digits = 0;
    while (digits < value.size() && value[digits].isDigit())
        ++digits;
    const QStringView unit = QStringView(value).mid(digits).trimmed();
    if (digits == 0 || digits > 5 || !(unit.isEmpty() || unit.compare(u"px", Qt::CaseInsensitive) == 0))
        return 0;
    return QStringView(value).left(digits).toInt();
}

} // namespace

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

QList<HtmlBlock> splitHtmlBlocks(QStringView html, const QStringList &elementTags)
{
    return Splitter(html, elementTags).run();
}

void HtmlBlockModel::setHtml(const QString &html)
{
    if (html == m_html)
        return;
    beginResetModel();
    m_html = html;
    m_blocks = splitHtmlBlocks(m_html);
    endResetModel();
    emit htmlChanged();
}

int HtmlBlockModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_blocks.size());
}

QVariant HtmlBlockModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HtmlBlock &block = m_blocks.at(index.row());
    switch (role) {
    case KindRole: return block.kind == HtmlBlock::Text ? QStringLiteral("text") : QStringLiteral("element");
    case HtmlRole: return block.html;
    case TagRole: return block.tag;
    case SourceRole: return block.attributes.value(QStringLiteral("src")).trimmed();
    case AltRole: return block.attributes.value(QStringLiteral("alt"));
    case PictureWidthRole: return pixels(block.attributes.value(QStringLiteral("width")));
    case PictureHeightRole: return pixels(block.attributes.value(QStringLiteral("height")));
    default: return {};
    }
}

QHash<int, QByteArray> HtmlBlockModel::roleNames() const
{
    return {{KindRole, "kind"}, {HtmlRole, "html"},   {TagRole, "tag"},      {SourceRole, "src"},
            {AltRole, "alt"},   {PictureWidthRole, "pictureWidth"}, {PictureHeightRole, "pictureHeight"}};
}

} // namespace morvane
