/*
 * Serves rows of plain QVariant lists to QML. Role Qt::UserRole + 1 + i maps to the i-th role name
 * and to the i-th value of each row. reset() replaces all rows, but only when they differ.
 * setColumn() patches one role in place and emits dataChanged per changed row.
 */
#include "features/home/presentation/providers/HomeListModel.h"

namespace morvane {

HomeListModel::HomeListModel(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
{
}

int HomeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HomeListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Example: with roles {id, title}, role UserRole+2 reads column 1. A row shorter than the role
    // list gives an invalid QVariant instead of failing.
    const int column = role - (Qt::UserRole + 1);
    const Row &row = m_rows.at(index.row());
    return column >= 0 && column < row.size() ? row.at(column) : QVariant();
}

QHash<int, QByteArray> HomeListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}

void HomeListModel::reset(QList<Row> rows)
{
    // Equal rows skip the reset, so views keep their existing delegates.
    if (rows == m_rows)
        return;
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // countChanged fires only when the number of rows moves; replacing 3 rows with 3 others emits
    // none.
    if (count() != before)
        emit countChanged();
}

void HomeListModel::setColumn(int column, const std::function<QVariant(int row)> &value)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        QVariant next = value(row);
        // Unchanged cells emit nothing; each change emits for its own row and role alone.
        if (m_rows[row].value(column) == next)
            continue;
        m_rows[row][column] = std::move(next);
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {Qt::UserRole + 1 + column});
    }
}

QVariant HomeListModel::get(int row, const QByteArray &role) const
{
    // An unknown role name gives index -1, and so an invalid QVariant.
    const int column = int(m_roles.indexOf(role));
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows.at(row).value(column);
}

} // namespace morvane
