/*
 * Exposes article rows to QML as a flat list model with four roles. Each row keeps only the id,
 * title and summary of its NewsItem. reset replaces all rows in one model reset, while append adds
 * a page with insert signals, so rows already shown are not rebuilt.
 */
#include "features/news/presentation/providers/NewsListModel.h"

namespace morvane {

int NewsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant NewsListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and any child index, which keeps the at() below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case NewsIdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case SummaryRole:
        // A missing summary reads as empty text; hasSummary tells it apart from a summary that is
        // empty.
        return row.summary.value_or(QString());
    case HasSummaryRole:
        return row.summary.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> NewsListModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {NewsIdRole, "newsId"}, {TitleRole, "title"}, {SummaryRole, "summary"}, {HasSummaryRole, "hasSummary"}};
    return names;
}

NewsListModel::Row NewsListModel::rowOf(const NewsItem &item)
{
    return {item.id, item.title, item.summary};
}

void NewsListModel::reset(const QList<NewsItem> &items)
{
    // Going from empty to empty is skipped, so views are not reset for nothing.
    if (m_rows.isEmpty() && items.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(items.size());
    for (const NewsItem &item : items)
        m_rows.append(rowOf(item));
    endResetModel();
}

void NewsListModel::append(const QList<NewsItem> &items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The inserted range is inclusive: with 20 rows and 5 new items it is rows 20 through 24.
    beginInsertRows({}, first, first + int(items.size()) - 1);
    for (const NewsItem &item : items)
        m_rows.append(rowOf(item));
    endInsertRows();
}

} // namespace morvane
