#include "core/network/Logging.h"

// A release build writes no debug lines unless asked to
// (QT_LOGGING_RULES="API.debug=true"): formatting and writing two lines per
// request cost more than the rest of the client's own work on it.
#ifdef QT_NO_DEBUG
Q_LOGGING_CATEGORY(lcApi, "API", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAuth, "Auth", QtInfoMsg)
#else
Q_LOGGING_CATEGORY(lcApi, "API")
Q_LOGGING_CATEGORY(lcAuth, "Auth")
#endif
