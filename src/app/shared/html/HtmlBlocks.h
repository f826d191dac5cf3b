#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace morvane {

// The most characters of one text or HTML from the service that is shown;
// a longer one is cut, with a line saying so.
inline constexpr qsizetype maxShownTextLength = 1'000'000;

// A text cut to at most `limit` characters at a place that breaks no
// character (nor, for HTML, a tag); `cut` tells whether anything was left out.
struct BoundedText
{
    QString text;
    bool cut = false;
};
BoundedText boundHtml(const QString &html, qsizetype limit = maxShownTextLength);
BoundedText boundPlainText(const QString &text, qsizetype limit = maxShownTextLength);

// One piece of an HTML text: rich text to lay out, or an element that the
// view shows with an item of its own (a picture, loaded on its own).
struct HtmlBlock
{
    enum Kind { Text, Element };

    Kind kind = Text;
    // Text: a fragment that stands alone, its open elements closed at the
    // end and opened again at the start of the next text block.
    // Element: the element's own markup.
    QString html;
    QString tag; // Element only, lower case
    QHash<QString, QString> attributes; // names in lower case, entities decoded

    bool operator==(const HtmlBlock &) const = default;
};

// Cuts an HTML text at every element named in `elementTags` (lower case),
// and a long text at its block ends, so each text block lays out quickly.
// Text blocks are rebuilt from what rich text may show and nothing it would
// fetch: known elements with their layout attributes, links only to web
// addresses (in `linkColor` when given), styles without addresses; comments,
// scripts, styles, frames, objects, media and pictures are left out, and a
// stray '<' is escaped. Text blocks with nothing to show are left out.
QList<HtmlBlock> splitHtmlBlocks(QStringView html, const QStringList &elementTags = {QStringLiteral("img")},
                                 const QString &linkColor = {});

// Rewrites every start tag named `tag` (lower case), read as the splitter
// reads tags (a quoted value may hold '>'), by `rebuild` from its
// attributes; comments, scripts and styles are left alone.
using TagRebuilder = std::function<QString(const QHash<QString, QString> &attributes)>;
QString rewriteStartTags(QStringView html, QStringView tag, const TagRebuilder &rebuild);

// An attribute value written back inside double quotes.
QString escapeHtmlAttribute(QString value);

// A picture address the view may load: an http or https address with a
// host and no user information, or a data: picture. Empty otherwise.
QString shownPictureSource(const QString &source);
// A link address the view may open: http or https, a host, no user information.
bool isOpenableLink(const QString &link);

// The entities the service writes, decoded ("&amp;" last).
QString decodeHtmlEntities(QString text);

class HtmlSplitter;

// The blocks of an HTML text as a list model, so a view creates the items of
// the blocks on screen only. A long text is split a slice at a time between
// turns of the event loop, its first blocks shown at once and the rest
// appended as they are made, so no turn waits on the whole text.
class HtmlBlockModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
    // Links are drawn in this colour ("#RRGGBB"); rich text's own is unreadable on dark.
    Q_PROPERTY(QString linkColor READ linkColor WRITE setLinkColor NOTIFY htmlChanged)
    // Resource addresses made absolute by the service's rule first.
    Q_PROPERTY(bool resolveAddresses READ resolveAddresses WRITE setResolveAddresses NOTIFY htmlChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The HTML was longer than is shown: only its first part is.
    Q_PROPERTY(bool cut READ cut NOTIFY htmlChanged)
    // Blocks of the text are still being made.
    Q_PROPERTY(bool splitting READ splitting NOTIFY splittingChanged)
    // How the view lays the blocks out, for the height of each before it is
    // made: the width, the text's font and line height, framed pictures.
    Q_PROPERTY(qreal layoutWidth READ layoutWidth WRITE setLayoutWidth NOTIFY layoutChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY layoutChanged)
    Q_PROPERTY(qreal lineHeightFactor READ lineHeightFactor WRITE setLineHeightFactor NOTIFY layoutChanged)
    Q_PROPERTY(bool framedPictures READ framedPictures WRITE setFramedPictures NOTIFY layoutChanged)
    // The height of every block together, as laid out or, for a block not
    // made yet, as it will be.
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY heightsChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        HtmlRole,
        TagRole,
        SourceRole,
        AltRole,
        PictureWidthRole,
        PictureHeightRole
    };

    explicit HtmlBlockModel(QObject *parent = nullptr);
    ~HtmlBlockModel() override;

    const QString &html() const { return m_html; }
    void setHtml(const QString &html);
    const QString &linkColor() const { return m_linkColor; }
    void setLinkColor(const QString &color);
    bool resolveAddresses() const { return m_resolveAddresses; }
    void setResolveAddresses(bool resolve);
    int count() const { return int(m_blocks.size()); }
    bool cut() const { return m_cut; }
    bool splitting() const { return m_splitter != nullptr; }
    const QList<HtmlBlock> &blocks() const { return m_blocks; }
    qreal layoutWidth() const { return m_layoutWidth; }
    void setLayoutWidth(qreal width);
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font);
    qreal lineHeightFactor() const { return m_lineHeightFactor; }
    void setLineHeightFactor(qreal factor);
    bool framedPictures() const { return m_framedPictures; }
    void setFramedPictures(bool framed);
    qreal contentHeight() const { return m_tops.isEmpty() ? 0 : m_tops.last(); }

    // The block at `y` of the content (the last one below its end), and
    // where a block begins.
    Q_INVOKABLE int rowAt(qreal y) const;
    Q_INVOKABLE qreal rowTop(int row) const;
    // The height a made block has; returns by how much it changed.
    Q_INVOKABLE qreal setRowHeight(int row, qreal height);
    // Makes every block still to come now, for a reader that needs them all.
    void finishSplitting();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Made by QML, the blocks are cut once, when every property is set.
    void classBegin() override { m_complete = false; }
    void componentComplete() override;

signals:
    void htmlChanged();
    void countChanged();
    void splittingChanged();
    void layoutChanged();
    void heightsChanged();

private:
    // The longest one slice of splitting takes.
    static constexpr int sliceMs = 6;

    void rebuild();
    bool runSplitter(int budgetMs); // a negative budget runs to the end
    void splitMore(int budgetMs);
    void relayout();
    // Stores a property's new value and, when it changed, runs `onChange`.
    template<typename T>
    void store(T &field, const T &value, void (HtmlBlockModel::*onChange)());
    qreal expectedHeight(const HtmlBlock &block) const;
    // Heights of the blocks from `from` on, as expected; then every top.
    void estimateHeights(qsizetype from);
    void updateTops(qsizetype from);

    QString m_html;
    QString m_linkColor;
    bool m_resolveAddresses = false;
    bool m_cut = false;
    bool m_complete = true;
    QString m_shown; // the part shown, which the splitter reads
    std::unique_ptr<HtmlSplitter> m_splitter;
    QTimer m_more;
    QList<HtmlBlock> m_blocks;
    qreal m_layoutWidth = 0;
    QFont m_font;
    qreal m_lineHeightFactor = 0;
    bool m_framedPictures = false;
    QList<qreal> m_heights;
    QList<qreal> m_tops; // one more than the blocks: the end last
};

} // namespace morvane
