#include "features/ai/presentation/utils/MarkdownPlainText.h"

#include <QTextDocument>

namespace morvane {

QString markdownPlainText(const QString &markdown)
{
    QTextDocument document;
    document.setMarkdown(
        markdown,
        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    // A picture stands in the text as one object character.
    QString text = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
    return text.simplified();
}

} // namespace morvane
