#pragma once

#include "features/question/data/models/Question.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The layouts of the question page.
class QuestionPageVariant : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An enumeration")
public:
    enum Variant { Classic, WithAiRight, News, Shell };
    Q_ENUM(Variant)
};

using PageVariant = QuestionPageVariant::Variant;

// Empty or unknown styles give the classic page; case and blanks are ignored.
PageVariant resolveVariant(const QString &style);
// 1 to 5 from a number text (clamped) or easy 1, medium 3, hard 5, else 1.
int resolveDifficultyStars(const QString &difficulty);
// "AI 工作区", "资讯阅读", "命令行实训", or empty for any other style.
QString styleBadgeText(const QString &style);
// The question's HTML as readable text: breaks and block ends as line
// breaks, list items as "- ", entities decoded ("&amp;" last).
QString toPlainText(const QString &html);
// What "复制题目" puts on the clipboard.
QString questionCopyText(const Question &question);

// The rules above for the page's QML, as the singleton `QuestionPageRules`.
class QuestionPageRulesQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(QuestionPageRules)
    QML_SINGLETON
    // Height of an on-screen keyboard while one shows, else 0.
    Q_PROPERTY(qreal keyboardHeight READ keyboardHeight NOTIFY keyboardHeightChanged)
public:
    explicit QuestionPageRulesQml(QObject *parent = nullptr);

    qreal keyboardHeight() const;

    Q_INVOKABLE morvane::QuestionPageVariant::Variant resolveVariant(const QString &style) const
    {
        return morvane::resolveVariant(style);
    }
    Q_INVOKABLE int resolveDifficultyStars(const QString &difficulty) const
    {
        return morvane::resolveDifficultyStars(difficulty);
    }
    Q_INVOKABLE QString styleBadgeText(const QString &style) const { return morvane::styleBadgeText(style); }
    Q_INVOKABLE QString toPlainText(const QString &html) const { return morvane::toPlainText(html); }
    // Opens a link of the question's HTML in the browser, http and https only.
    Q_INVOKABLE bool openLink(const QString &link) const;

signals:
    void keyboardHeightChanged();
};

} // namespace morvane
