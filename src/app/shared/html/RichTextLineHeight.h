#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

namespace morvane {

// Gives every block of a rich-text document one proportional line height:
// QML's TextEdit has no line height of its own.
class RichTextLineHeight : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    // 1.6 is 160 % of the font's line.
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)

public:
    using QObject::QObject;

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal lineHeight);

    // Call after the text changed; blocks that already have the height are left alone.
    Q_INVOKABLE void apply();
    // The same on any document.
    static void applyTo(QTextDocument *document, qreal lineHeight);

signals:
    void documentChanged();
    void lineHeightChanged();

private:
    QPointer<QQuickTextDocument> m_document;
    qreal m_lineHeight = 1.0;
};

} // namespace morvane
