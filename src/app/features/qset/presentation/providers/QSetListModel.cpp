/*
 * Exposes the loaded sets to QML as list rows, each row pairing a set with its priority rank so
 * that the rows stay sorted by rank. reset replaces every row in one model reset. append inserts
 * each rank's new sets as one block at the end of that rank. setCurrent changes only the current
 * flag of rows in place. Because the rank is stored per row, endOfRank can find insertion points
 * by binary search.
 */
#include "features/qset/presentation/providers/QSetListModel.h"

#include "features/qset/presentation/utils/QSetDisplay.h"

#include <algorithm>

namespace morvane {

int QSetListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QSetListModel::data(const QModelIndex &index, int role) const
{
    // Indexes of another model, of a child or out of range give an invalid variant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const QSet &qset = row.qset;
    switch (role) {
    case QSetIdRole:
        return qset.id();
    case TitleRole:
        return qset.title();
    case DescriptionRole:
        return qset.descriptionText();
    case ThumbnailRole:
        return qset.thumbnailText();
    case DifficultyRole:
        return qset.difficulty();
    case QuestionCountRole:
        return qset.questionCount();
    case VisibleScopeRole:
        return qset.visibleScope();
    case NeedsInviteCodeRole:
        return qset.needsInviteCode();
    case JoinedRole:
        return qset.joined();
    case IsCurrentRole:
        return qset.isCurrent();
    case HasProgressRole:
        return qset.hasProgress();
    case ProgressRole:
        return QVariant::fromValue(qset.progressValue());
    case RecommendedRole:
        // Derived from the title on each read, not stored.
        return QSetDisplay::isPriorityRecommended(qset.title());
    default:
        return {};
    }
}

QHash<int, QByteArray> QSetListModel::roleNames() const
{
    // Built once; QML delegates bind to these names, so renaming one breaks the delegates that use
    // it.
    static const QHash<int, QByteArray> names{
        {QSetIdRole, "qsetId"},
        {TitleRole, "title"},
        {DescriptionRole, "description"},
        {ThumbnailRole, "thumbnail"},
        {DifficultyRole, "difficulty"},
        {QuestionCountRole, "questionCount"},
        {VisibleScopeRole, "visibleScope"},
        {NeedsInviteCodeRole, "needsInviteCode"},
        {JoinedRole, "joined"},
        {IsCurrentRole, "isCurrent"},
        {HasProgressRole, "hasProgress"},
        {ProgressRole, "progress"},
        {RecommendedRole, "recommended"},
    };
    return names;
}

void QSetListModel::reset(const QList<QSet> &qsets)
{
    // Skips an empty-to-empty reset, which would still make views rebuild their delegates.
    if (m_rows.isEmpty() && qsets.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(qsets.size());
    for (const QSet &qset : QSetDisplay::prioritySorted(qsets))
        m_rows.append({qset, QSetDisplay::priorityRank(qset.title())});
    endResetModel();
}

int QSetListModel::endOfRank(int rank) const
{
    // Rows are sorted by rank, so upper_bound gives the first row with a greater rank. E.g. ranks
    // 0,1,999,999: endOfRank(1) is 2, endOfRank(999) is 4.
    const auto after = std::upper_bound(m_rows.cbegin(), m_rows.cend(), rank,
                                        [](int value, const Row &row) { return value < row.rank; });
    return int(after - m_rows.cbegin());
}

void QSetListModel::append(const QList<QSet> &qsets)
{
    // Each rank's new sets go, in their order, after the loaded sets of that
    // rank: one insertion per rank, so a recommended set of a later page
    // still moves up.
    QList<Row> added;
    added.reserve(qsets.size());
    for (const QSet &qset : QSetDisplay::prioritySorted(qsets))
        added.append({qset, QSetDisplay::priorityRank(qset.title())});
    // added is sorted by rank too, so each pass takes one run of equal rank as [first, last). E.g.
    // new ranks 0,999,999 on rows 0,999: the 0 goes in at 1, then the two 999s at 3 and 4.
    for (auto first = added.cbegin(); first != added.cend();) {
        const auto last = std::find_if(first, added.cend(), [&](const Row &row) { return row.rank != first->rank; });
        const int at = endOfRank(first->rank);
        const int count = int(last - first);
        beginInsertRows({}, at, at + count - 1);
        // Default rows are inserted and then overwritten, so they are in place before
        // endInsertRows.
        m_rows.insert(at, count, Row{});
        std::copy(first, last, m_rows.begin() + at);
        endInsertRows();
        first = last;
    }
}

void QSetListModel::setCurrent(qint64 setId)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        QSet &qset = m_rows[i].qset;
        const bool current = qset.id() == setId;
        // Rows already in the right state are skipped, so no signal fires for them.
        if (qset.isCurrent() == current)
            continue;
        qset = qset.copyWith({.isCurrent = current});
        const QModelIndex changed = index(i);
        emit dataChanged(changed, changed, {IsCurrentRole});
    }
}

} // namespace morvane
