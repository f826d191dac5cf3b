#include "core/network/Logging.h"

Q_LOGGING_CATEGORY(lcApi, "API")
Q_LOGGING_CATEGORY(lcAuth, "Auth")
