/*
 * Turns a loaded question set into the header figures for one open question and formats them as
 * the title line and the progress tooltip. resolveQsetHeaderData prefers the service's progress
 * record and otherwise counts completed questions in the ordered list. The two build functions
 * only read the QsetHeaderData it returns.
 */
#include "features/question/presentation/navigation/QsetNavigation.h"

#include <algorithm>

namespace morvane {

std::optional<QsetHeaderData> resolveQsetHeaderData(std::optional<qint64> qsetId, const QSetDetailState &state,
                                                    qint64 questionId, std::optional<int> currentOrder)
{
    const auto *loaded = std::get_if<QSetDetailLoaded>(&state);
    // A set id that is missing, or a set that is not loaded yet, yields no header; so does a title
    // that is blank after trimming.
    if (!qsetId || !loaded)
        return std::nullopt;
    const QString title = loaded->qset.title().trimmed();
    if (title.isEmpty())
        return std::nullopt;

    QsetHeaderData data;
    data.qsetId = *qsetId;
    data.title = title;

    const QList<QSetQuestion> ordered = orderQsetQuestions(loaded->questions);
    const auto found = std::find_if(ordered.begin(), ordered.end(),
                                    [questionId](const QSetQuestion &q) { return q.id() == questionId; });
    // Position is the 1-based index in the ordered list, so the third question gives 3. A question
    // that is not listed takes currentOrder, or 0 when that is missing too.
    data.position = found != ordered.end() ? int(found - ordered.begin()) + 1 : currentOrder.value_or(0);

    const std::optional<QSetProgress> &progress = loaded->qset.progress();
    // A progress record counts only with a total of at least one. Its percent is scaled to 0..1
    // and clamped, so 40 gives 0.4 and 150 gives 1.
    if (progress && progress->total() >= 1) {
        data.completed = progress->currentIndex();
        data.total = progress->total();
        data.fraction = std::clamp(progress->percent() / 100.0, 0.0, 1.0);
        return data;
    }

    data.completed =
        int(std::count_if(ordered.begin(), ordered.end(), [](const QSetQuestion &q) { return q.completed(); }));
    // When nothing is marked completed, the questions before the current one count as done, so
    // position 3 gives completed 2.
    if (data.completed == 0 && data.position > 0)
        data.completed = data.position - 1;
    data.total = int(ordered.size());
    if (data.total > 0) {
        // The fraction uses the position when it is known, so 5 questions at position 3 give 0.6.
        // An empty list leaves total and fraction at 0.
        const int reached = data.position >= 1 ? data.position : data.completed;
        data.fraction = std::clamp(double(reached) / data.total, 0.0, 1.0);
    }
    return data;
}

QString buildQsetAppBarTitle(const QsetHeaderData &data, const QString &questionTitle)
{
    return questionTitle.isEmpty() ? data.title : data.title + u" · "_qs + questionTitle;
}

QString buildQsetProgressTooltip(const QsetHeaderData &data)
{
    const bool counted = data.total >= 1;
    // Counts are clamped into 0..total only when a total is known, so completed 7 of 5 shows 5.
    // Without a total they are shown as stored.
    const int done = counted ? std::clamp(data.completed, 0, data.total) : data.completed;
    const int current = counted ? std::clamp(data.position, 0, data.total) : data.position;
    return u"已完成"_qs + QString::number(done) + u"/"_qs + (counted ? QString::number(data.total) : u"--"_qs)
        + u"，当前题目是第"_qs + (current >= 1 ? QString::number(current) : u"-"_qs) + u"题"_qs;
}

} // namespace morvane
