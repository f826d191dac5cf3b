/*
 * Gives every block of a QML text document one proportional line height, applied again when the
 * document or the height changes, or when apply is called after the text changed.
 */
#include "shared/html/RichTextLineHeight.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace morvane {

void RichTextLineHeight::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    m_document = document;
    emit documentChanged();
    apply();
}

void RichTextLineHeight::setLineHeight(qreal lineHeight)
{
    if (qFuzzyCompare(lineHeight, m_lineHeight))
        return;
    m_lineHeight = lineHeight;
    emit lineHeightChanged();
    apply();
}

void RichTextLineHeight::apply()
{
    applyTo(m_document ? m_document->textDocument() : nullptr, m_lineHeight);
}

void RichTextLineHeight::applyTo(QTextDocument *doc, qreal lineHeight)
{
    if (!doc)
        return;
    // QTextBlockFormat takes a proportional height as a percent.
    const qreal percent = lineHeight * 100;
    QTextCursor cursor(doc);
    bool editing = false;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat current = block.blockFormat();
        // Blocks already at this height are skipped, so an unchanged document is not edited at
        // all.
        if (current.lineHeightType() == QTextBlockFormat::ProportionalHeight
            && qFuzzyCompare(current.lineHeight(), percent))
            continue;
        // The edit block opens at the first change only, so all the changes form one undo step.
        if (!editing) {
            cursor.beginEditBlock();
            editing = true;
        }
        QTextBlockFormat format;
        format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
        cursor.setPosition(block.position());
        // A merge sets only the line height and keeps the block's other formatting.
        cursor.mergeBlockFormat(format);
    }
    if (editing)
        cursor.endEditBlock();
}

} // namespace morvane
