/*
 * Exposes the loaded ability groups to QML as a flat list model, one row per group, with each role
 * reading a stored AbilityGroup field. reset replaces the whole list at once. all hands the same
 * list to AbilityMapLines, which splits the groups into lines.
 */
#include "features/learning_path/presentation/providers/AbilityGroupModel.h"

#include <QVariantList>

namespace morvane {

int AbilityGroupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant AbilityGroupModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects invalid indices and child indices, so a stale row returns an empty
    // variant instead of reading out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AbilityGroup &group = m_groups.at(index.row());
    switch (role) {
    case GroupIdRole:
        return group.id;
    case NameRole:
        return group.name;
    case DescriptionRole:
        return group.description;
    case TotalNodesRole:
        return group.totalNodes;
    case LitNodesRole:
        return group.litNodes;
    case NodesRole: {
        QVariantList nodes;
        nodes.reserve(group.nodes.size());
        // Each node becomes an abilityNode value, which QML reads through its properties.
        for (const AbilityNode &node : group.nodes)
            nodes.append(QVariant::fromValue(node));
        return nodes;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> AbilityGroupModel::roleNames() const
{
    static const QHash<int, QByteArray> names{{GroupIdRole, "groupId"},         {NameRole, "name"},
                                              {DescriptionRole, "description"}, {NodesRole, "nodes"},
                                              {TotalNodesRole, "totalNodes"},   {LitNodesRole, "litNodes"}};
    return names;
}

void AbilityGroupModel::reset(const QList<AbilityGroup> &groups)
{
    // Going from empty to empty emits no reset, so views and AbilityMapLines do not rebuild for
    // nothing. Any other call resets, even if the new groups equal the old ones.
    if (m_groups.isEmpty() && groups.isEmpty())
        return;
    beginResetModel();
    m_groups = groups;
    endResetModel();
}

} // namespace morvane
