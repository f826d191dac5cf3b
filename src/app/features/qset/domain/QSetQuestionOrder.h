#pragma once

#include "features/qset/data/models/QSetQuestion.h"

#include <QList>

namespace morvane {

// Display order of a set's questions: by `order` where both have one,
// questions with an order before those without, otherwise the service's
// order. Equal orders keep the service's order too.
QList<QSetQuestion> orderQsetQuestions(QList<QSetQuestion> questions);

} // namespace morvane
