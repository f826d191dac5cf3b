#pragma once

#include "features/learning_path/presentation/providers/AbilityGroupModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The map's groups as lines of at most `columns` nodes, each group's head on
// its first line: a view of them makes only the lines near the screen, however
// many nodes one group holds. A group without nodes is one line, its head.
class AbilityMapLines : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::AbilityGroupModel *groups READ groups WRITE setGroups NOTIFY groupsChanged)
    // 0 until the view knows its width: no lines.
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
public:
    // A line's group is its group model's row: the same roles, except that
    // nodes are the line's.
    enum Role {
        GroupIdRole = AbilityGroupModel::GroupIdRole,
        NameRole = AbilityGroupModel::NameRole,
        DescriptionRole = AbilityGroupModel::DescriptionRole,
        TotalNodesRole = AbilityGroupModel::TotalNodesRole,
        LitNodesRole = AbilityGroupModel::LitNodesRole,
        NodesRole = AbilityGroupModel::NodesRole,
        FirstLineRole = Qt::UserRole + 100,
        LastLineRole,
        LastGroupRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    AbilityGroupModel *groups() const { return m_groups; }
    void setGroups(AbilityGroupModel *groups);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    // Where a line starts, as a place that outlives a change of columns:
    // {group, node} (indices), or {} for no such line.
    Q_INVOKABLE QVariantMap placeOf(int line) const;
    // The line that shows that place now, -1 when there is none.
    Q_INVOKABLE int lineOf(const QVariantMap &place) const;

signals:
    void groupsChanged();
    void columnsChanged();

private:
    struct Line
    {
        int group;
        int firstNode;
        int nodeCount;
    };

    void rebuild();

    QPointer<AbilityGroupModel> m_groups;
    int m_columns = 0;
    QList<Line> m_lines;
};

} // namespace morvane
