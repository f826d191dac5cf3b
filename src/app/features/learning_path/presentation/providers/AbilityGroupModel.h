#pragma once

#include "features/learning_path/data/models/LearningPath.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The groups of the map shown; each row hands its nodes over as a list of
// `abilityNode` values.
class AbilityGroupModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the learning path")
public:
    enum Role { GroupIdRole = Qt::UserRole + 1, NameRole, DescriptionRole, NodesRole, TotalNodesRole, LitNodesRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<AbilityGroup> &groups);
    const QList<AbilityGroup> &all() const { return m_groups; }

private:
    QList<AbilityGroup> m_groups;
};

} // namespace morvane
