/*
 * Declares the list model behind the badge cards. Each row keeps only the five values delegates
 * read, under the roles named in roleNames, and the limit is fixed at construction, -1 keeping
 * every badge.
 */
#pragma once

#include "features/badge/data/models/Badge.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// Badges as cards show them, in the service's order; `limit` keeps only the
// first ones (the home page's recent badges).
class BadgeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a badge holder")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // Roles start after Qt::UserRole so they cannot collide with Qt's built-in roles.
    enum Role { BadgeIdRole = Qt::UserRole + 1, NameRole, IconUrlRole, OwnedRole, TooltipRole };
    Q_ENUM(Role)

    explicit BadgeListModel(int limit = -1, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    void reset(const QList<Badge> &badges);

signals:
    void countChanged();

private:
    // The defaulted equality of Row is what reset compares to skip an unchanged list.
    struct Row
    {
        qint64 id = 0;
        QString name;
        QString iconUrl;
        bool owned = false;
        QString tooltip;
        bool operator==(const Row &) const = default;
    };
    // Any negative value means no cap.
    int m_limit;
    QList<Row> m_rows;
};

} // namespace morvane
