/*
 * Holds the loaded notices as full NoticeItem rows for QML, with roles for the id, title, read
 * flag and time text. The time text is formatted in m_zone on each data() call, so setTimeZone
 * only has to announce a change to that role. contains and unreadCount scan all rows linearly.
 */
#include "features/notice/presentation/providers/NoticeListModel.h"

#include <algorithm>

namespace morvane {

int NoticeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant NoticeListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and any child index, so at() stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NoticeItem &item = m_items.at(index.row());
    switch (role) {
    case NoticeIdRole:
        return item.id;
    case TitleRole:
        return item.title;
    case ReadRole:
        return item.read;
    case TimeTextRole:
        // The text is built fresh on each call from the current m_zone and is never cached.
        return item.publishTimeText(m_zone);
    default:
        return {};
    }
}

QHash<int, QByteArray> NoticeListModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {NoticeIdRole, "noticeId"}, {TitleRole, "title"}, {ReadRole, "read"}, {TimeTextRole, "timeText"}};
    return names;
}

void NoticeListModel::reset(const QList<NoticeItem> &items)
{
    // Going from empty to empty is skipped, so views are not reset for nothing.
    if (m_items.isEmpty() && items.isEmpty())
        return;
    beginResetModel();
    m_items = items;
    endResetModel();
}

bool NoticeListModel::contains(qint64 id) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [id](const NoticeItem &item) { return item.id == id; });
}

int NoticeListModel::unreadCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(), [](const NoticeItem &item) { return !item.read; }));
}

void NoticeListModel::setTimeZone(const QTimeZone &zone)
{
    m_zone = zone;
    // Only the time-text role of rows 0 through size-1 is announced as changed; with no rows
    // nothing is emitted.
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {TimeTextRole});
}

} // namespace morvane
