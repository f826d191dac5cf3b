#pragma once

#include "features/news/data/models/NewsItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The loaded articles in the service's order; a further page only inserts
// rows, so tiles already shown stay.
class NewsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the news list")
public:
    enum Role { NewsIdRole = Qt::UserRole + 1, TitleRole, SummaryRole, HasSummaryRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<NewsItem> &items);
    void append(const QList<NewsItem> &items);

private:
    // Only what a tile shows; the article body is read on its own page.
    struct Row
    {
        qint64 id = 0;
        QString title;
        std::optional<QString> summary;
    };
    static Row rowOf(const NewsItem &item);

    QList<Row> m_rows;
};

} // namespace morvane
