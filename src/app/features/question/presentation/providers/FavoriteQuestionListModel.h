#pragma once

#include "features/question/data/QuestionRepository.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The favourites loaded so far; a further page only inserts rows.
class FavoriteQuestionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the favourites")
public:
    enum Role { QuestionIdRole = Qt::UserRole + 1, TitleRole, SummaryRole, ThumbnailRole, DateTextRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<FavoriteQuestionItem> &items);
    void append(const QList<FavoriteQuestionItem> &items);

    // "2024-03-05": the calendar date in the time the value is held in; the
    // year is not padded.
    static QString formatDate(const QDateTime &time);

private:
    struct Row
    {
        qint64 id = 0;
        QString title; // as shown: the service's in an isolate, or the app's own
        QString summary;
        QString thumbnail;
        QString dateText;
    };
    static Row rowOf(const FavoriteQuestionItem &item);

    QList<Row> m_rows;
};

} // namespace morvane
