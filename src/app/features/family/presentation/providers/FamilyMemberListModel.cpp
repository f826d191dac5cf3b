/*
 * Holds the family members as one flat list model for QML. setMembers rebuilds every row from a
 * parents list and a children list, and data maps each role to a field of the stored member. The
 * parent count marks where the children begin, and count and parentCount share one change signal.
 */
#include "features/family/presentation/providers/FamilyMemberListModel.h"

namespace morvane {

void FamilyMemberListModel::setMembers(const QList<FamilyMember> &parents, const QList<FamilyMember> &children)
{
    // The old sizes are kept so countChanged fires only when either figure moves. Swapping one
    // parent for another emits nothing, while moving a member from parents to children does.
    const int before = count();
    const int parentsBefore = m_parentCount;
    // A full reset instead of row inserts and removes, so views rebuild every delegate on each
    // load.
    beginResetModel();
    m_rows.clear();
    m_parentCount = int(parents.size());
    m_rows.reserve(parents.size() + children.size());
    for (const FamilyMember &member : parents)
        m_rows.append({member, true});
    for (const FamilyMember &member : children)
        m_rows.append({member, false});
    endResetModel();
    if (count() != before || m_parentCount != parentsBefore)
        emit countChanged();
}

int FamilyMemberListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FamilyMemberListModel::data(const QModelIndex &index, int role) const
{
    // Guards against an index left over from before a reset that now points past the rows.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case BindingIdRole:
        return row.member.bindingId;
    case NicknameRole:
        return row.member.nickname;
    case AvatarUrlRole:
        return row.member.avatarUrl.value_or(QString());
    case IsParentRole:
        // isParent comes from the member's role, while section comes from the list the member was
        // passed in. A row in the parents section whose member has the Child role reports isParent
        // false.
        return row.member.role == FamilyRole::Parent;
    case SectionRole:
        return row.parentSection ? QStringLiteral("parents") : QStringLiteral("children");
    case BoundAtRole:
        return row.member.boundAt.value_or(QDateTime());
    default:
        return {};
    }
}

QHash<int, QByteArray> FamilyMemberListModel::roleNames() const
{
    return {{BindingIdRole, "bindingId"}, {NicknameRole, "nickname"}, {AvatarUrlRole, "avatarUrl"},
            {IsParentRole, "isParent"},   {SectionRole, "section"},   {BoundAtRole, "boundAt"}};
}

} // namespace morvane
