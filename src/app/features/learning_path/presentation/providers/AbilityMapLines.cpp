/*
 * Splits the groups of an AbilityGroupModel into lines of at most a fixed number of nodes and
 * serves those lines as a list model. rebuild recomputes the lines when the group model resets,
 * when a different group model is set, or when the column count changes. data reads group fields
 * through the group model and takes the line's slice of nodes. placeOf and lineOf convert between
 * line rows and {group, node} places, so a view can keep its position across a rebuild.
 */
#include "features/learning_path/presentation/providers/AbilityMapLines.h"

#include <QVariantList>
#include <algorithm>

namespace morvane {

int AbilityMapLines::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant AbilityMapLines::data(const QModelIndex &index, int role) const
{
    // The QPointer reads as null once the group model is destroyed, so data then returns an empty
    // variant.
    if (!m_groups || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Line &line = m_lines.at(index.row());
    const QList<AbilityGroup> &groups = m_groups->all();
    const AbilityGroup &group = groups.at(line.group);
    switch (role) {
    case NodesRole: {
        QVariantList nodes;
        nodes.reserve(line.nodeCount);
        for (int n = line.firstNode; n < line.firstNode + line.nodeCount; ++n)
            nodes.append(QVariant::fromValue(group.nodes.at(n)));
        return nodes;
    }
    case FirstLineRole:
        return line.firstNode == 0;
    case LastLineRole:
        // True on the line that reaches the end of the group. A group without nodes has a single
        // line that is both first and last.
        return line.firstNode + line.nodeCount >= group.nodes.size();
    case LastGroupRole:
        return line.group == groups.size() - 1;
    default:
        // Any other role, including the group fields, is answered by the group model's row for
        // this line's group.
        return m_groups->data(m_groups->index(line.group), role);
    }
}

QHash<int, QByteArray> AbilityMapLines::roleNames() const
{
    static const QHash<int, QByteArray> names = [] {
        // The role names are copied from a temporary AbilityGroupModel, so both models expose the
        // same names.
        QHash<int, QByteArray> roles = AbilityGroupModel().roleNames();
        roles.insert(FirstLineRole, "firstLine");
        roles.insert(LastLineRole, "lastLine");
        roles.insert(LastGroupRole, "lastGroup");
        return roles;
    }();
    return names;
}

void AbilityMapLines::setGroups(AbilityGroupModel *groups)
{
    if (groups == m_groups)
        return;
    // The old model's connections to this object are dropped before the new model is tracked.
    if (m_groups)
        disconnect(m_groups, nullptr, this, nullptr);
    m_groups = groups;
    if (m_groups)
        connect(m_groups, &QAbstractItemModel::modelReset, this, &AbilityMapLines::rebuild);
    rebuild();
    emit groupsChanged();
}

void AbilityMapLines::setColumns(int columns)
{
    // A negative width is clamped to 0, which means no lines.
    columns = std::max(0, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    rebuild();
    emit columnsChanged();
}

QVariantMap AbilityMapLines::placeOf(int line) const
{
    if (line < 0 || line >= m_lines.size())
        return {};
    return {{QStringLiteral("group"), m_lines.at(line).group}, {QStringLiteral("node"), m_lines.at(line).firstNode}};
}

int AbilityMapLines::lineOf(const QVariantMap &place) const
{
    if (place.isEmpty())
        return -1;
    const int group = place.value(QStringLiteral("group")).toInt();
    const int node = place.value(QStringLiteral("node")).toInt();
    // The last line of the group that starts at or before the node.
    const auto after = std::upper_bound(m_lines.cbegin(), m_lines.cend(), std::pair{group, node},
                                        [](const std::pair<int, int> &p, const Line &line) {
                                            return p < std::pair{line.group, line.firstNode};
                                        });
    // The result is -1 if no line starts at or before the place, or if the nearest earlier line
    // belongs to another group, such as when the group index is past the end of the map.
    if (after == m_lines.cbegin() || std::prev(after)->group != group)
        return -1;
    return int(std::prev(after) - m_lines.cbegin());
}

void AbilityMapLines::rebuild()
{
    QList<Line> lines;
    if (m_groups && m_columns > 0) {
        const QList<AbilityGroup> &groups = m_groups->all();
        for (int g = 0; g < groups.size(); ++g) {
            const int count = int(groups.at(g).nodes.size());
            // Every group gets a first line even when it has no nodes, so a count of 0 gives a
            // line of zero nodes that still carries the group's head.
            lines.append({g, 0, std::min(count, m_columns)});
            // Further lines start every m_columns nodes: 10 nodes at 4 columns give lines of 4, 4
            // and 2.
            for (int first = m_columns; first < count; first += m_columns)
                lines.append({g, first, std::min(count - first, m_columns)});
        }
    }
    // Going from empty to empty skips the reset.
    if (lines.isEmpty() && m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

} // namespace morvane
