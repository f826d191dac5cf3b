#pragma once

#include "shared/editor/EditorTheme.h"
#include "shared/editor/LanguageTemplates.h"

#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <vector>

class QTextDocument;
class QTextBlockUserData;
class QTextCharFormat;

namespace morvane {

struct Grammar;

// Syntax highlighting of the code editor, one hand-written scanner driven by
// the grammar of the current mode. Constructs that run over line ends (block
// comments, triple-quoted, raw and template strings, continued preprocessor
// lines) are carried in the block state, so an edit re-highlights only the
// blocks whose result can change: the edited ones, then on while the state
// at a block's end differs from what it was.
//
// An edit colours the blocks it touched at once, and of the blocks after
// them whose state changes at most `blocksPerEdit` (two screens below the
// caret); when more change (an unclosed `/*`), the rest follows in slices on
// the event loop, so a keystroke never waits for the whole file.
class CodeHighlighter : public QObject
{
    Q_OBJECT
public:
    static constexpr int blocksPerEdit = 60;

    explicit CodeHighlighter(QTextDocument *document, LanguageMode mode = LanguageMode::Python);

    QTextDocument *document() const { return m_document; }
    LanguageMode mode() const { return m_mode; }
    // Re-highlights the whole document when the mode changes.
    void setMode(LanguageMode mode);
    EditorPalette palette() const { return m_palette; }
    // Re-colours the whole document in the other palette.
    void setPalette(EditorPalette palette);
    void rehighlight();

    // Blocks still wait for their colours (slices are queued).
    bool isPending() const { return !m_pendingFrom.isNull(); }

signals:
    // The last slice is done: every block has its colours.
    void highlightingFinished();

protected:
    virtual void highlightBlock(const QString &text);

    // What a grammar's scanner uses while one block is highlighted.
    void setFormat(int start, int count, const QTextCharFormat &format);
    int previousBlockState() const;
    void setCurrentBlockState(int state);
    QTextBlock currentBlock() const { return m_current; }
    void setCurrentBlockUserData(QTextBlockUserData *data);

private:
    struct Scanner;
    friend struct Scanner;

    void onContentsChange(int position, int removed, int added);
    // Highlights from `block` on: each block that starts before `forcedEnd`,
    // then on while block states change. Of the blocks from `budgetFrom` on
    // it colours at most `maxBlocks`, or as many as fit in `budgetNs` (0: no
    // limit), and queues the rest.
    void reformat(QTextBlock block, int forcedEnd, int budgetFrom, int maxBlocks, qint64 budgetNs);
    // Returns whether the block's formats changed.
    bool highlightOne(const QTextBlock &block);
    void queueFrom(int position, int forcedEnd);
    void runSlice();

    QPointer<QTextDocument> m_document;
    LanguageMode m_mode;
    EditorPalette m_palette = EditorPalette::Light;
    const Grammar *m_grammar;
    QTextBlock m_current;
    // Per character of the current block: its format, null for none.
    std::vector<const QTextCharFormat *> m_charFormats;
    bool m_inOwnEdit = false;
    // Blocks from m_pendingFrom on wait (those before m_pendingEnd surely);
    // cursors, so that edits move them along.
    QTextCursor m_pendingFrom;
    QTextCursor m_pendingEnd;
    QTimer m_sliceTimer;
};

} // namespace morvane
