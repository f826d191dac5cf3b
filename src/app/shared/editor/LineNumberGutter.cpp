/*
 * Paints the editor's line numbers beside a text document and sizes itself to fit them.
 * setDocument connects the document's block count to updateLineCount, which changes the implicit
 * width through editorGutterWidth only when the count changes. It also connects the layout's
 * update signal to a repaint. paint starts at the block under contentY and draws one number per
 * block, aligned to its first line, until a block starts below the item. A line here is a text
 * block, so a wrapped paragraph gets one number.
 */
#include "shared/editor/LineNumberGutter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace morvane {

qreal editorGutterWidth(int lineCount, qreal fontSize)
{
    // At least two digits are counted, and a count under 1 is treated as 1. For example, 1234
    // lines at font size 14 give 4 * 14 * 0.72 + 12 = 52.32; 5 lines at size 10 give 26.4, which
    // is raised to 32.
    const int digits = std::max(2, int(QString::number(std::max(1, lineCount)).size()));
    return std::max(32.0, digits * fontSize * 0.72 + 12);
}

LineNumberGutter::LineNumberGutter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Sets a width before any document is given, from the default line count of 1.
    updateWidth();
}

void LineNumberGutter::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    // Drops every connection from the old document to this item so that its signals no longer
    // reach the gutter.
    if (m_textDocument)
        disconnect(m_textDocument, nullptr, this, nullptr);
    m_document = document;
    m_textDocument = document ? document->textDocument() : nullptr;
    if (m_textDocument) {
        connect(m_textDocument, &QTextDocument::blockCountChanged, this, &LineNumberGutter::updateLineCount);
        // Any relayout can move numbers (a font change, an edit above them).
        connect(m_textDocument->documentLayout(), &QAbstractTextDocumentLayout::update, this, [this] { update(); });
    }
    // The new document's block count may differ, so the width and the lineCount property are
    // refreshed at once.
    updateLineCount();
    update();
    emit documentChanged();
}

void LineNumberGutter::setFontSize(qreal size)
{
    if (qFuzzyCompare(size, m_fontSize))
        return;
    m_fontSize = size;
    updateWidth();
    update();
    emit fontSizeChanged();
}

void LineNumberGutter::setFontFamily(const QString &family)
{
    if (family == m_fontFamily)
        return;
    m_fontFamily = family;
    update();
    emit fontFamilyChanged();
}

void LineNumberGutter::setContentY(qreal y)
{
    if (qFuzzyCompare(y, m_contentY))
        return;
    m_contentY = y;
    update();
    emit contentYChanged();
}

void LineNumberGutter::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void LineNumberGutter::updateLineCount()
{
    // With no document the gutter counts one line.
    const int count = m_textDocument ? m_textDocument->blockCount() : 1;
    if (count == m_lineCount)
        return;
    m_lineCount = count;
    updateWidth();
    emit lineCountChanged();
}

void LineNumberGutter::updateWidth()
{
    setImplicitWidth(editorGutterWidth(m_lineCount, m_fontSize));
}

void LineNumberGutter::paint(QPainter *painter)
{
    if (!m_textDocument)
        return;
    QAbstractTextDocumentLayout *layout = m_textDocument->documentLayout();
    QFont font(m_fontFamily);
    // The pixel size is rounded and kept at least 1, so a size of 0.4 still gives a drawable font.
    font.setPixelSize(std::max(1, int(std::lround(m_fontSize))));
    painter->setFont(font);
    painter->setPen(m_color);
    const QFontMetricsF metrics(font);
    const qreal right = width() - 6;

    // The hit test gives the document position at the top edge; it can be -1, hence the clamp to 0
    // below.
    const int first = layout->hitTest(QPointF(0, m_contentY), Qt::FuzzyHit);
    for (QTextBlock block = m_textDocument->findBlock(std::max(0, first)); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const qreal top = box.top() - m_contentY;
        // Blocks come in layout order, so once one starts below the gutter no later block is
        // visible.
        if (top > height())
            break;
        // Skips blocks that end above the view and blocks that have no laid-out line yet.
        if (box.bottom() - m_contentY < 0 || !block.layout() || block.layout()->lineCount() == 0)
            continue;
        const QTextLine line = block.layout()->lineAt(0);
        const QString number = QString::number(block.blockNumber() + 1);
        // Each number sits on the baseline of its block's first line, so it stays level with that
        // text when the block wraps.
        const qreal baseline = top + line.y() + line.ascent();
        painter->drawText(QPointF(right - metrics.horizontalAdvance(number), baseline), number);
    }
}

} // namespace morvane
