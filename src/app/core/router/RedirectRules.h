#pragma once

#include "core/router/AuthPhase.h"

#include <QString>

#include <functional>
#include <optional>

namespace morvane {

// Where a location goes for a session phase: none when it stays. The rule
// looks at the path only, so a query never changes the outcome.
std::optional<QString> redirectFor(AuthPhase phase, const QString &location);

// Locations a signed-out learner may open: the sign-in screens and the news
// and notices, lists and details.
bool isPublicLocation(const QString &location);

// The screens that keep their own busy state while a sign-in runs.
bool isSignInLocation(const QString &location);

using RedirectRule = std::function<std::optional<QString>(AuthPhase, const QString &)>;

} // namespace morvane
