#pragma once

#include "core/network/ApiClient.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace morvane {

// A GET that joins an identical one still waiting for its answer: two parts
// of one screen asking for the same thing at once (the rail's points and the
// dashboard's streak, both from "/users/stats") send one request, and both
// get its answer or its failure.
QCoro::Task<Response> sharedGet(ApiClient &client, const QString &path);

} // namespace morvane
