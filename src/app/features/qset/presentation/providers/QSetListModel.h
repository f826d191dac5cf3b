#pragma once

#include "features/qset/data/models/QSet.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The loaded sets in display order: by priority rank, equal ranks in the
// service's order. A further page is inserted row by row where its sets
// belong, so rows already shown keep their delegates.
class QSetListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the set list")
public:
    enum Role {
        QSetIdRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        ThumbnailRole,
        DifficultyRole,
        QuestionCountRole,
        VisibleScopeRole,
        NeedsInviteCodeRole,
        JoinedRole,
        IsCurrentRole,
        HasProgressRole,
        ProgressRole,
        RecommendedRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A new first page, or none.
    void reset(const QList<QSet> &qsets);
    // The sets of a further page, listed after every loaded one.
    void append(const QList<QSet> &qsets);
    // Only the rows whose flag changes are reported.
    void setCurrent(qint64 setId);

    const QSet &at(int row) const { return m_rows.at(row).qset; }

private:
    struct Row
    {
        QSet qset;
        int rank = 0;
    };
    // The first row ranked after `rank`: where a later set of that rank goes.
    int endOfRank(int rank) const;

    QList<Row> m_rows;
};

} // namespace morvane
