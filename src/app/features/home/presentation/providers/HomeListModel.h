#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace morvane {

// The few rows of one dashboard section (banners, sets, articles, recent
// badges): only the values its cards show, one list of role values a row.
// A new load resets it; an unchanged load touches nothing.
class HomeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the home state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Row = QList<QVariant>;

    // `roles`: the role names, in the order of each row's values.
    explicit HomeListModel(QList<QByteArray> roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    void reset(QList<Row> rows);
    // Changes one role of every row, reporting only the rows that changed.
    void setColumn(int column, const std::function<QVariant(int row)> &value);
    // The value of a role, by name, for QML.
    Q_INVOKABLE QVariant get(int row, const QByteArray &role) const;

signals:
    void countChanged();

private:
    QList<QByteArray> m_roles;
    QList<Row> m_rows;
};

} // namespace morvane
