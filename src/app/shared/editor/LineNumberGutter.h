#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

namespace morvane {

// Width of the line-number gutter, numbers and margin together: at least
// two digits' room, and never under 32 pixels.
qreal editorGutterWidth(int lineCount, qreal fontSize);

// The editor's line numbers, right-aligned with a 6-pixel margin, painted
// at the positions the document's own layout gives its blocks. Only the
// visible numbers are painted, so long files cost nothing extra.
class LineNumberGutter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    // Document y shown at the gutter's top edge (the editor's scroll offset).
    Q_PROPERTY(qreal contentY READ contentY WRITE setContentY NOTIFY contentYChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
public:
    explicit LineNumberGutter(QQuickItem *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family);
    qreal contentY() const { return m_contentY; }
    void setContentY(qreal y);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int lineCount() const { return m_lineCount; }

    void paint(QPainter *painter) override;

signals:
    void documentChanged();
    void fontSizeChanged();
    void fontFamilyChanged();
    void contentYChanged();
    void colorChanged();
    void lineCountChanged();

private:
    void updateLineCount();
    void updateWidth();

    QPointer<QQuickTextDocument> m_document;
    QPointer<QTextDocument> m_textDocument;
    qreal m_fontSize = 14;
    QString m_fontFamily = QStringLiteral("Noto Sans Mono CJK SC");
    qreal m_contentY = 0;
    QColor m_color = QColor(0x9E, 0x9E, 0x9E);
    int m_lineCount = 1;
};

} // namespace morvane
