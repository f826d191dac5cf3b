#pragma once

#include "features/qset/data/models/QSetQuestion.h"
#include "features/qset/domain/QSetQuestionOrder.h"
#include "features/qset/domain/QSetState.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// Where the open question stands in its set, for the page title.
class QsetHeaderData
{
    Q_GADGET
    QML_VALUE_TYPE(qsetHeaderData)
    Q_PROPERTY(int completed MEMBER completed)
    // 1-based; 0 when unknown.
    Q_PROPERTY(int position MEMBER position)
    // 0 to 1.
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(double qsetId READ qsetIdValue) // QML knows no qint64
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int total MEMBER total)
public:
    int completed = 0;
    int position = 0;
    double fraction = 0;
    qint64 qsetId = 0;
    QString title;
    int total = 0;

    double qsetIdValue() const { return double(qsetId); }
    bool operator==(const QsetHeaderData &other) const = default;
};

// None outside a set, before the set has loaded, or when its title is blank.
// `currentOrder` is the neighbour lookup's position, used when the question
// is not in the set's list.
std::optional<QsetHeaderData> resolveQsetHeaderData(std::optional<qint64> qsetId, const QSetDetailState &state,
                                                    qint64 questionId, std::optional<int> currentOrder);

// The first line of the title block: "<set> · <question>", or the set alone
// while the question title is empty.
QString buildQsetAppBarTitle(const QsetHeaderData &data, const QString &questionTitle);

// "已完成<done>/<total>，当前题目是第<position>题", with "--" and "-" for
// unknown counts.
QString buildQsetProgressTooltip(const QsetHeaderData &data);

} // namespace morvane

Q_DECLARE_METATYPE(morvane::QsetHeaderData)
