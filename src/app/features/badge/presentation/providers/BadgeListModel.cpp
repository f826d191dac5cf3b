/*
 * Turns badges into the display rows that QML list views read. reset builds the rows, stopping at
 * the limit, and replaces the model only when the new rows differ from the current ones, so an
 * identical reload neither resets the model nor refreshes the views. countChanged is emitted only
 * when the number of rows changes.
 */
#include "features/badge/presentation/providers/BadgeListModel.h"

namespace morvane {

BadgeListModel::BadgeListModel(int limit, QObject *parent)
    : QAbstractListModel(parent)
    , m_limit(limit)
{
}

int BadgeListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BadgeListModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects indexes out of range or with a parent, so at() is reached only with a row
    // that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case BadgeIdRole:
        return row.id;
    case NameRole:
        return row.name;
    case IconUrlRole:
        return row.iconUrl;
    case OwnedRole:
        return row.owned;
    case TooltipRole:
        return row.tooltip;
    default:
        // An unknown role yields an invalid QVariant.
        return {};
    }
}

QHash<int, QByteArray> BadgeListModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{BadgeIdRole, "badgeId"},
                                              {NameRole, "name"},
                                              {IconUrlRole, "iconUrl"},
                                              {OwnedRole, "owned"},
                                              {TooltipRole, "tooltip"}};
    return names;
}

void BadgeListModel::reset(const QList<Badge> &badges)
{
    QList<Row> rows;
    for (const Badge &badge : badges) {
        // A negative limit keeps every badge; a limit of 3 keeps the first three of ten, and 0
        // keeps none.
        if (m_limit >= 0 && rows.size() >= m_limit)
            break;
        rows.append({badge.id, badge.name, badge.iconUrlText(), badge.owned, badge.tooltipText()});
    }
    // Rows carry the already computed icon URL and tooltip, so any visible difference makes the
    // lists unequal and forces a reset.
    if (rows == m_rows)
        return;
    // The count is taken before the reset so countChanged can be emitted only when it actually
    // changed.
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

} // namespace morvane
