#pragma once

#include "features/family/data/models/FamilyMember.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The loaded members as one list: the parents first, then the children, each
// row naming its section ("parents" or "children").
class FamilyMemberListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the member notifier")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Rows before this one are parents.
    Q_PROPERTY(int parentCount READ parentCount NOTIFY countChanged)
public:
    enum Role {
        BindingIdRole = Qt::UserRole + 1,
        NicknameRole,
        AvatarUrlRole, // "" when none
        IsParentRole,
        SectionRole,
        BoundAtRole, // an invalid date when none
    };

    using QAbstractListModel::QAbstractListModel;

    void setMembers(const QList<FamilyMember> &parents, const QList<FamilyMember> &children);
    int count() const { return int(m_rows.size()); }
    int parentCount() const { return m_parentCount; }
    const FamilyMember &at(int row) const { return m_rows.at(row).member; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row
    {
        FamilyMember member;
        bool parentSection = false;
    };
    QList<Row> m_rows;
    int m_parentCount = 0;
};

} // namespace morvane
