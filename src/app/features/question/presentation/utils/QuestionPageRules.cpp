/*
 * Holds the question page's stateless rules: a style picks a layout variant and a badge text, a
 * difficulty gives a star count, and question HTML becomes plain text and clipboard text.
 * QuestionPageRulesQml exposes these to QML. It also follows the application's input method,
 * turning both visibility and rectangle changes into one keyboardHeightChanged signal.
 */
#include "features/question/presentation/utils/QuestionPageRules.h"

#include "core/utils/UrlLauncher.h"
#include "shared/html/HtmlBlocks.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>
#include <QRegularExpression>

namespace morvane {

PageVariant resolveVariant(const QString &style)
{
    // Trimming and lowering make " News " and "NEWS" both pick News.
    const QString key = style.trimmed().toLower();
    if (key == u"with_ai_right")
        return PageVariant::WithAiRight;
    if (key == u"news")
        return PageVariant::News;
    if (key == u"shell")
        return PageVariant::Shell;
    return PageVariant::Classic;
}

int resolveDifficultyStars(const QString &difficulty)
{
    const QString key = difficulty.trimmed().toLower();
    bool isNumber = false;
    // A whole number in base 10 is clamped: "7" gives 5, "0" and "-3" give 1. Other text falls
    // through to the names, and "easy" ends at the fallback 1.
    const qint64 number = key.toLongLong(&isNumber, 10);
    if (isNumber)
        return int(qBound(qint64(1), number, qint64(5)));
    if (key == u"medium")
        return 3;
    if (key == u"hard")
        return 5;
    return 1;
}

QString styleBadgeText(const QString &style)
{
    // Going through resolveVariant gives badges the same matching; Classic and unknown styles give
    // an empty text.
    switch (resolveVariant(style)) {
    case PageVariant::WithAiRight:
        return QStringLiteral("AI 工作区");
    case PageVariant::News:
        return QStringLiteral("资讯阅读");
    case PageVariant::Shell:
        return QStringLiteral("命令行实训");
    case PageVariant::Classic:
        break;
    }
    return {};
}

QString toPlainText(const QString &html)
{
    using RE = QRegularExpression;
    // Breaks and block ends become newlines before anyTag strips the remaining tags, or they would
    // vanish with them. Entities are decoded only after tags are gone, so "&lt;p&gt;" stays
    // visible text. Example: "<p>a</p><p>b</p>" becomes "a\n<p>b\n", then "a\nb\n", then "a\nb"
    // after trimming.
    static const RE lineBreak(QStringLiteral("<br\\s*/?>"), RE::CaseInsensitiveOption);
    static const RE blockEnd(QStringLiteral("</(p|div|h[1-6]|li|tr|section|article)\\s*>"), RE::CaseInsensitiveOption);
    // "<li" alone or with attributes, so "<link>" is not a list item.
    static const RE listItem(QStringLiteral("<li(\\s[^>]*)?>"), RE::CaseInsensitiveOption);
    static const RE anyTag(QStringLiteral("<[^>]*>"));
    static const RE manyBreaks(QStringLiteral("\\n{3,}"));

    QString text = html;
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(blockEnd, QStringLiteral("\n"));
    text.replace(listItem, QStringLiteral("- "));
    text.replace(anyTag, QString());
    text = decodeHtmlEntities(std::move(text));
    // Three or more line breaks collapse to two, leaving at most one blank line.
    text.replace(manyBreaks, QStringLiteral("\n\n"));
    return text.trimmed();
}

QString questionCopyText(const Question &question)
{
    // The layout is the title, a blank line and the body. Each non-empty sample follows after a
    // blank line, with its heading line and its data; the final trim drops the trailing newline.
    QString text = question.title + u'\n' + u'\n' + toPlainText(question.content) + u'\n';
    if (!question.inputData.isEmpty())
        text += u'\n' + QStringLiteral("示例输入") + u'\n' + question.inputData + u'\n';
    if (!question.outputData.isEmpty())
        text += u'\n' + QStringLiteral("示例输出") + u'\n' + question.outputData + u'\n';
    return text.trimmed();
}

QuestionPageRulesQml::QuestionPageRulesQml(QObject *parent)
    : QObject(parent)
{
    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    // Both the keyboard showing and its rectangle changing alter keyboardHeight, so either one
    // re-notifies.
    connect(inputMethod, &QInputMethod::visibleChanged, this, &QuestionPageRulesQml::keyboardHeightChanged);
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, &QuestionPageRulesQml::keyboardHeightChanged);
}

qreal QuestionPageRulesQml::keyboardHeight() const
{
    const QInputMethod *inputMethod = QGuiApplication::inputMethod();
    // A hidden keyboard reports 0 whatever rectangle was last given.
    return inputMethod->isVisible() ? inputMethod->keyboardRectangle().height() : 0;
}

bool QuestionPageRulesQml::openLink(const QString &link) const
{
    return UrlLauncher::openWebLink(link);
}

} // namespace morvane
