#pragma once

#include "features/question/presentation/widgets/editor/LanguageTemplates.h"

#include <QSyntaxHighlighter>

namespace morvane {

struct Grammar;

// Syntax highlighting of the code editor, one hand-written scanner driven by
// the grammar of the current mode. Constructs that run over line ends (block
// comments, triple-quoted, raw and template strings, continued preprocessor
// lines) are carried in the block state, so an edit re-highlights only the
// blocks whose result can change.
class CodeHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit CodeHighlighter(QTextDocument *document, LanguageMode mode = LanguageMode::Python);

    LanguageMode mode() const { return m_mode; }
    // Re-highlights the whole document when the mode changes.
    void setMode(LanguageMode mode);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Scanner;
    friend struct Scanner;

    LanguageMode m_mode;
    const Grammar *m_grammar;
};

} // namespace morvane
