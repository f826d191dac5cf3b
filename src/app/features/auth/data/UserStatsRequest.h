#pragma once

#include "core/network/RequestError.h"

#include <QCoro/QCoroTask>

namespace morvane {

class ApiClient;

// GET "/users/stats", the learner's figures: the rail's points and the
// dashboard's summary read them at the same moments (a start, a sign-in, a
// new profile). A reader that asks while a request of the same client with
// the same token is under way gets that request's answer, or its failure,
// instead of sending one more; once it has ended, the next reader sends a
// new one.
QCoro::Task<Response> fetchUserStats(ApiClient &client);

// The figures have changed: the requests under way answer only the readers
// already waiting for them, and the next reader sends a new one.
void outdateRunningUserStats();

} // namespace morvane
