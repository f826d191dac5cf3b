#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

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

// Cuts an HTML text at every element named in `elementTags` (lower case).
// Comments, scripts and styles are never cut; text blocks with nothing to
// show (only tags and blanks) are left out.
QList<HtmlBlock> splitHtmlBlocks(QStringView html, const QStringList &elementTags = {QStringLiteral("img")});

// The entities the service writes, decoded ("&amp;" last).
QString decodeHtmlEntities(QString text);

// The blocks of an HTML text as a list model, so a view creates the items of
// the blocks on screen only.
class HtmlBlockModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
    Q_PROPERTY(int count READ count NOTIFY htmlChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, HtmlRole, TagRole, SourceRole, AltRole, PictureWidthRole, PictureHeightRole };

    using QAbstractListModel::QAbstractListModel;

    const QString &html() const { return m_html; }
    void setHtml(const QString &html);
    int count() const { return int(m_blocks.size()); }
    const QList<HtmlBlock> &blocks() const { return m_blocks; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void htmlChanged();

private:
    QString m_html;
    QList<HtmlBlock> m_blocks;
};

} // namespace morvane
