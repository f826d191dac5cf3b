#include "features/qset/presentation/utils/QSetDisplay.h"

#include <algorithm>
#include <cmath>

namespace morvane {

MasonryLayout layoutMasonry(const QList<double> &heights, int columns, double width, double spacing)
{
    MasonryLayout layout;
    columns = std::clamp(columns, 1, 64);
    spacing = std::isfinite(spacing) ? std::max(spacing, 0.0) : 0.0;
    const double usable = std::isfinite(width) ? std::max(width - spacing * (columns - 1), 0.0) : 0.0;
    const double columnWidth = usable / columns;
    // The y at which each column's next card starts.
    QList<double> nextY(columns, 0.0);
    layout.placements.reserve(heights.size());
    for (double height : heights) {
        if (!std::isfinite(height) || height < 0)
            height = 0;
        const auto shortest = std::min_element(nextY.begin(), nextY.end());
        const int column = int(shortest - nextY.begin());
        layout.placements.append({column, column * (columnWidth + spacing), *shortest});
        const double bottom = *shortest + height;
        layout.height = std::max(layout.height, bottom);
        *shortest = bottom + spacing;
    }
    return layout;
}

int QSetDisplay::priorityRank(const QString &title)
{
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

QVariantList QSetDisplay::priorityItems(const QVariantList &qsets)
{
    QList<QSet> list;
    list.reserve(qsets.size());
    for (const QVariant &item : qsets) {
        if (item.canConvert<QSet>())
            list.append(item.value<QSet>());
    }
    QVariantList items;
    items.reserve(list.size());
    for (const QSet &qset : prioritySorted(list)) {
        items.append(QVariantMap{{QStringLiteral("qset"), QVariant::fromValue(qset)},
                                 {QStringLiteral("recommended"), isPriorityRecommended(qset.title())}});
    }
    return items;
}

QString QSetDisplay::difficultyLabel(int difficulty)
{
    switch (difficulty) {
    case 1: return QStringLiteral("入门");
    case 2: return QStringLiteral("简单");
    case 3: return QStringLiteral("中等");
    case 4: return QStringLiteral("困难");
    case 5: return QStringLiteral("挑战");
    default: return QStringLiteral("未知");
    }
}

QColor QSetDisplay::difficultyColor(int difficulty)
{
    switch (difficulty) {
    case 1: return QColor(0xFF4CAF50); // green
    case 2: return QColor(0xFF8BC34A); // light green
    case 3: return QColor(0xFFFF9800); // orange
    case 4: return QColor(0xFFFF5722); // deep orange
    case 5: return QColor(0xFFF44336); // red
    default: return QColor(0xFF9E9E9E); // grey
    }
}

QVariantMap QSetDisplay::masonry(const QVariantList &heights, int columns, double width, double spacing)
{
    QList<double> values;
    values.reserve(heights.size());
    for (const QVariant &height : heights)
        values.append(height.toDouble());
    const MasonryLayout layout = layoutMasonry(values, columns, width, spacing);
    QVariantList placements;
    placements.reserve(layout.placements.size());
    for (const MasonryPlacement &placement : layout.placements) {
        placements.append(QVariantMap{{QStringLiteral("column"), placement.column},
                                      {QStringLiteral("x"), placement.x},
                                      {QStringLiteral("y"), placement.y}});
    }
    return {{QStringLiteral("placements"), placements}, {QStringLiteral("height"), layout.height}};
}

} // namespace morvane
