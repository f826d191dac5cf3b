#pragma once

#include "core/router/AppRouter.h"

namespace morvane {

// The one router, fed by the session state; created once, never rebuilt.
AppRouter &appRouterProvider();

} // namespace morvane
