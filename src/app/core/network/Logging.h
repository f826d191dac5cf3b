#pragma once

#include <QLoggingCategory>

// Log names of the network and session layers.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
