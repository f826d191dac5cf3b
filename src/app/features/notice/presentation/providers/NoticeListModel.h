#pragma once

#include "features/notice/data/models/NoticeItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The notices as loaded, with each time already written in the model's zone.
class NoticeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the notice list")
public:
    enum Role { NoticeIdRole = Qt::UserRole + 1, TitleRole, ReadRole, TimeTextRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<NoticeItem> &items);
    bool contains(qint64 id) const;
    int unreadCount() const;
    // The zone times are shown in: the system's unless a test sets one.
    void setTimeZone(const QTimeZone &zone);

private:
    QList<NoticeItem> m_items;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
};

} // namespace morvane
