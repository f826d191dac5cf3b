/*
 * Ranks set titles for the list order and maps difficulty levels to labels and colours.
 * prioritySorted sorts pairs of rank and original index, so the index breaks ties and equal ranks
 * keep their input order without needing a stable sort.
 */
#include "features/qset/presentation/utils/QSetDisplay.h"

#include <algorithm>

namespace morvane {

int QSetDisplay::priorityRank(const QString &title)
{
    // Lowercasing and removing spaces lets the checks match titles regardless of case or spacing.
    QString normalized = title.toLower();
    normalized.remove(QLatin1Char(' '));
    if (normalized.contains(QLatin1String("python")) && normalized.contains(QStringLiteral("基础语法")))
        return 0;
    if (normalized.contains(QStringLiteral("c语言语法入门"))
        || (normalized.contains(QStringLiteral("c语言")) && normalized.contains(QStringLiteral("语法入门"))))
        return 1;
    return notRecommendedRank;
}

bool QSetDisplay::isPriorityRecommended(const QString &title)
{
    // Ranks 0 and 1 count as recommended; notRecommendedRank does not.
    return priorityRank(title) < 2;
}

QList<QSet> QSetDisplay::prioritySorted(const QList<QSet> &qsets)
{
    QList<std::pair<int, qsizetype>> order;
    order.reserve(qsets.size());
    for (qsizetype i = 0; i < qsets.size(); ++i)
        order.append({priorityRank(qsets.at(i).title()), i});
    std::sort(order.begin(), order.end());
    QList<QSet> sorted;
    sorted.reserve(qsets.size());
    for (const auto &[rank, index] : order)
        sorted.append(qsets.at(index));
    return sorted;
}

QString QSetDisplay::difficultyLabel(int difficulty)
{
    switch (difficulty) {
    case 1:
        return QStringLiteral("入门");
    case 2:
        return QStringLiteral("简单");
    case 3:
        return QStringLiteral("中等");
    case 4:
        return QStringLiteral("困难");
    case 5:
        return QStringLiteral("挑战");
    // Any value outside 1 to 5 falls to this default label.
    default:
        return QStringLiteral("未知");
    }
}

QColor QSetDisplay::difficultyColor(int difficulty)
{
    switch (difficulty) {
    case 1:
        return QColor(0xFF4CAF50); // green
    case 2:
        return QColor(0xFF8BC34A); // light green
    case 3:
        return QColor(0xFFFF9800); // orange
    case 4:
        return QColor(0xFFFF5722); // deep orange
    case 5:
        return QColor(0xFFF44336); // red
    default:
        return QColor(0xFF9E9E9E); // grey
    }
}

} // namespace morvane
