#pragma once

#include "features/question/data/models/Question.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The layouts of the question page.
class QuestionPageVariant
{
    Q_GADGET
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

} // namespace morvane
