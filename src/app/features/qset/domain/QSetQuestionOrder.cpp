#include "features/qset/domain/QSetQuestionOrder.h"

#include <algorithm>

namespace morvane {

QList<QSetQuestion> orderQsetQuestions(QList<QSetQuestion> questions)
{
    // A strict weak order; stability keeps the service's order among equals.
    std::stable_sort(questions.begin(), questions.end(), [](const QSetQuestion &a, const QSetQuestion &b) {
        if (a.order() && b.order())
            return *a.order() < *b.order();
        return a.order().has_value() && !b.order().has_value();
    });
    return questions;
}

} // namespace morvane
