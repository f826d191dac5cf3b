/*
 * Holds the favourites as display-ready rows for QML. rowOf turns each repository item into the
 * texts shown, reset replaces all rows, and append adds a further page at the end. data serves
 * each row under the roles named in roleNames.
 */
#include "features/question/presentation/providers/FavoriteQuestionListModel.h"

#include "shared/widgets/ServiceText.h"

namespace morvane {

int FavoriteQuestionListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FavoriteQuestionListModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects out-of-range rows and child indexes, so at() below stays within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case QuestionIdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case SummaryRole:
        return row.summary;
    case ThumbnailRole:
        return row.thumbnail;
    case DateTextRole:
        return row.dateText;
    default:
        return {};
    }
}

QHash<int, QByteArray> FavoriteQuestionListModel::roleNames() const
{
    // Built once and shared by every call.
    static const QHash<int, QByteArray> names{{QuestionIdRole, "questionId"},
                                              {TitleRole, "title"},
                                              {SummaryRole, "summary"},
                                              {ThumbnailRole, "thumbnail"},
                                              {DateTextRole, "dateText"}};
    return names;
}

QString FavoriteQuestionListModel::formatDate(const QDateTime &time)
{
    const QDate date = time.date();
    // Month and day are padded to two digits and the year is not; for example, month 3 and day 5
    // become 03 and 05.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

FavoriteQuestionListModel::Row FavoriteQuestionListModel::rowOf(const FavoriteQuestionItem &item)
{
    // An empty title gets a placeholder, a missing thumbnail becomes empty, and a missing
    // favourite time shows the unknown-time text after the same prefix.
    return {item.id, item.title.isEmpty() ? QStringLiteral("未命名题目") : ServiceText::isolated(item.title),
            item.summary, item.thumbnail.value_or(QString()),
            QStringLiteral("收藏于 ")
                + (item.favoritedAt ? formatDate(*item.favoritedAt) : QStringLiteral("未知时间"))};
}

void FavoriteQuestionListModel::reset(const QList<FavoriteQuestionItem> &items)
{
    // Skips the reset when the old and new lists are both empty, so views are not rebuilt for
    // nothing.
    if (m_rows.isEmpty() && items.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(items.size());
    for (const FavoriteQuestionItem &item : items)
        m_rows.append(rowOf(item));
    endResetModel();
}

void FavoriteQuestionListModel::append(const QList<FavoriteQuestionItem> &items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_rows.size());
    // For example, 10 existing rows and 5 new items insert rows 10 to 14.
    beginInsertRows({}, first, first + int(items.size()) - 1);
    for (const FavoriteQuestionItem &item : items)
        m_rows.append(rowOf(item));
    endInsertRows();
}

} // namespace morvane
