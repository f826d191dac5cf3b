#pragma once

#include "shared/editor/LanguageTemplates.h"

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

namespace morvane {

class CodeHighlighter;

// The exact text of an editor document: what runs and the AI tutor get.
// Paragraph and line separators become "\n"; everything else, non-breaking
// spaces included, is kept as typed.
QString editorText(const QTextDocument &document);

// Lines of a text split at line feeds: "" is 1, "a\n" is 2.
int editorLineCount(const QString &text);

// The code editor's model for one question page: the selected language, the
// highlighting mode and the text. It outlives the editor view it is shown
// in, so the text survives a rebuilt layout, and it holds the template of
// "python3" before any view exists.
class CodeEditorController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY selectedLanguageChanged)
    Q_PROPERTY(morvane::CodeLanguage::Mode languageMode READ languageMode NOTIFY languageModeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    // Token colours of the dark palette (same roles as the light one).
    Q_PROPERTY(bool darkTheme READ darkTheme WRITE setDarkTheme NOTIFY darkThemeChanged)
public:
    explicit CodeEditorController(QObject *parent = nullptr);
    ~CodeEditorController() override;

    QString selectedLanguage() const { return m_selectedLanguage; }
    LanguageMode languageMode() const { return m_mode; }
    QString text() const;
    void setText(const QString &text);
    int lineCount() const;
    bool darkTheme() const { return m_darkTheme; }
    void setDarkTheme(bool dark);
    // The highlighter of the attached document (null without one).
    CodeHighlighter *highlighter() const;

    QQuickTextDocument *document() const { return m_quickDocument; }
    void setDocument(QQuickTextDocument *document);
    // The same for a bare document (tests and benchmarks).
    void attachDocument(QTextDocument *document);

    // The language menu's choice, also of the language already selected:
    // the id is kept as given, the mode and the whole text follow it.
    Q_INVOKABLE void chooseLanguage(const QString &id);

    // Replaces the range from `selectionStart` to `selectionEnd` (a negative
    // one counts as the end of the text) by `text`; returns the caret
    // position right after the inserted text.
    Q_INVOKABLE int insertText(const QString &text, int selectionStart = -1, int selectionEnd = -1);

    Q_INVOKABLE QString getDefaultCode(const QString &language) const;
    Q_INVOKABLE morvane::CodeLanguage::Mode getLanguageMode(const QString &language) const;

signals:
    void selectedLanguageChanged();
    void languageModeChanged();
    void textChanged();
    // The whole text was replaced (a language choice, `text` set).
    void textReset();
    void lineCountChanged();
    void documentChanged();
    void darkThemeChanged();

private:
    void onContentsChange(int position, int removed, int added);
    void replaceLineSeparators();
    int currentLineCount() const;
    void updateLineCount();

    QString m_selectedLanguage;
    LanguageMode m_mode;
    // The text while no document is attached, and the last text of the
    // attached one (kept raw, so that it survives the view's destruction).
    QString m_rawText;
    int m_lineCount = 1;
    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<QTextDocument> m_document;
    QPointer<CodeHighlighter> m_highlighter;
    bool m_separatorFixQueued = false;
    bool m_darkTheme = false;
};

} // namespace morvane
