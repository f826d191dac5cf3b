/*
 * Keeps an editor's text as a plain string until a view's QTextDocument is attached, then in that
 * document, with m_rawText refreshed on every contents change. attachDocument moves the string
 * into the new document under a fresh highlighter. setText, insertText and chooseLanguage write to
 * whichever store is live, so callers need not know whether a view exists. Line counts come from
 * the document's block count or from line feeds in the string, and line separators typed into the
 * document are swapped for line feeds in a queued pass.
 */
#include "shared/editor/CodeEditorController.h"

#include "shared/editor/CodeHighlighter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace morvane {

namespace {

// Shift+Enter and some pastes put U+2028 into a block; runs, the line count
// and the gutter all want it as a line feed.
QString withLineFeeds(QString raw)
{
    for (QChar &c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return raw;
}

} // namespace

QString editorText(const QTextDocument &document)
{
    return withLineFeeds(document.toRawText());
}

int editorLineCount(const QString &text)
{
    return int(text.count(u'\n')) + 1;
}

CodeEditorController::CodeEditorController(QObject *parent)
    : QObject(parent)
    , m_selectedLanguage(QStringLiteral("python3"))
    , m_mode(morvane::getLanguageMode(m_selectedLanguage))
    , m_rawText(morvane::getDefaultCode(m_selectedLanguage))
    , m_lineCount(editorLineCount(m_rawText))
{
}

// m_highlighter is a QPointer, so if the document has already deleted the highlighter this deletes
// null and does nothing.
CodeEditorController::~CodeEditorController()
{
    // The highlighter belongs to the document, which may outlive us.
    delete m_highlighter;
}

QString CodeEditorController::text() const
{
    // Reads the document itself when one is attached, since m_rawText only catches up on the next
    // contents change.
    return m_document ? editorText(*m_document) : withLineFeeds(m_rawText);
}

void CodeEditorController::setText(const QString &text)
{
    // With a document, textChanged comes from the document's own change signal through
    // onContentsChange; without one it has to be emitted here.
    if (m_document) {
        m_document->setPlainText(text);
    } else {
        m_rawText = text;
        emit textChanged();
    }
    updateLineCount();
    emit textReset();
}

int CodeEditorController::lineCount() const
{
    return m_lineCount;
}

int CodeEditorController::currentLineCount() const
{
    if (m_document)
        return m_document->blockCount();
    return editorLineCount(withLineFeeds(m_rawText));
}

void CodeEditorController::updateLineCount()
{
    const int count = currentLineCount();
    if (count != m_lineCount) {
        m_lineCount = count;
        emit lineCountChanged();
    }
}

CodeHighlighter *CodeEditorController::highlighter() const
{
    return m_highlighter;
}

void CodeEditorController::setDarkTheme(bool dark)
{
    if (dark == m_darkTheme)
        return;
    m_darkTheme = dark;
    if (m_highlighter)
        m_highlighter->setPalette(dark ? EditorPalette::Dark : EditorPalette::Light);
    emit darkThemeChanged();
}

void CodeEditorController::setDocument(QQuickTextDocument *document)
{
    if (document == m_quickDocument)
        return;
    m_quickDocument = document;
    attachDocument(document ? document->textDocument() : nullptr);
}

void CodeEditorController::attachDocument(QTextDocument *document)
{
    if (document == m_document)
        return;
    // The old document is unhooked and its highlighter deleted, so it keeps its text but loses its
    // colouring.
    if (m_document) {
        disconnect(m_document, nullptr, this, nullptr);
        delete m_highlighter;
    }
    // Read before m_document changes: m_rawText still holds the standalone text or the old
    // document's last text, which the new document takes over.
    const QString text = withLineFeeds(m_rawText);
    m_document = document;
    if (document) {
        // Emptied first, so the highlighter starts with nothing pending and
        // colours the text as it goes in.
        QTextCursor all(document);
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        // The highlighter gives the document a layout, without which it
        // reports no edits.
        m_highlighter = new CodeHighlighter(document, m_mode);
        m_highlighter->setPalette(m_darkTheme ? EditorPalette::Dark : EditorPalette::Light);
        document->setPlainText(text);
        connect(document, &QTextDocument::contentsChange, this, &CodeEditorController::onContentsChange);
        connect(document, &QTextDocument::blockCountChanged, this, &CodeEditorController::updateLineCount);
        connect(document, &QObject::destroyed, this, &CodeEditorController::documentChanged);
    }
    updateLineCount();
    emit documentChanged();
}

void CodeEditorController::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    // Kept eagerly: the view's document may be gone before we could ask it.
    m_rawText = m_document->toRawText();
    // Spans one character before the change to one after it: with position 5 and added 3 it covers
    // indices 4 to 8, clamped to the text, so a separator next to either edge of the insertion is
    // still caught.
    const QStringView inserted =
        QStringView(m_rawText).mid(qBound(0, position - 1, int(m_rawText.size())), qMax(0, added + 2));
    if (!m_separatorFixQueued && inserted.contains(QChar::LineSeparator)) {
        m_separatorFixQueued = true;
        // Queued so the document is not edited inside its own change signal; the flag keeps
        // several edits in one event-loop turn to a single pass.
        QMetaObject::invokeMethod(this, &CodeEditorController::replaceLineSeparators, Qt::QueuedConnection);
    }
    emit textChanged();
}

void CodeEditorController::replaceLineSeparators()
{
    m_separatorFixQueued = false;
    if (!m_document)
        return;
    const QString separator(QChar::LineSeparator);
    // Each search resumes after the previous hit; inserting "\n" through a cursor splits the
    // block, so blockCountChanged brings the line count along.
    for (QTextCursor found = m_document->find(separator); !found.isNull(); found = m_document->find(separator, found))
        found.insertText(QStringLiteral("\n"));
}

void CodeEditorController::chooseLanguage(const QString &id)
{
    const LanguageMode mode = morvane::getLanguageMode(id);
    // The new text first, so the mode change re-highlights only the template.
    setText(morvane::getDefaultCode(id));
    // The text is replaced even when the same id is chosen again, but the signals fire only for
    // what actually changed.
    if (id != m_selectedLanguage) {
        m_selectedLanguage = id;
        emit selectedLanguageChanged();
    }
    if (mode != m_mode) {
        m_mode = mode;
        if (m_highlighter)
            m_highlighter->setMode(mode);
        emit languageModeChanged();
    }
}

int CodeEditorController::insertText(const QString &text, int selectionStart, int selectionEnd)
{
    // characterCount includes the document's final paragraph separator, hence the minus one.
    const int length = m_document ? m_document->characterCount() - 1 : int(m_rawText.size());
    // Out-of-range positions clamp to the end and reversed ones are swapped: (-1, 3) on a
    // 10-character text becomes 3 to 10.
    int start = selectionStart < 0 ? length : qMin(selectionStart, length);
    int end = selectionEnd < 0 ? length : qMin(selectionEnd, length);
    if (start > end)
        std::swap(start, end);
    if (m_document) {
        QTextCursor cursor(m_document);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(text);
        return cursor.position();
    }
    m_rawText.replace(start, end - start, text);
    emit textChanged();
    updateLineCount();
    // Without a document the caret is computed: start 3 plus a 4-character insertion gives 7.
    return start + int(text.size());
}

QString CodeEditorController::getDefaultCode(const QString &language) const
{
    return morvane::getDefaultCode(language);
}

CodeLanguage::Mode CodeEditorController::getLanguageMode(const QString &language) const
{
    return morvane::getLanguageMode(language);
}

} // namespace morvane
