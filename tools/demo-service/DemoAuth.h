#pragma once

#include "server/FakeService.h"

namespace morvane::demo {

// The demo learner's account.
inline constexpr const char *demoAccount = "learner";
inline constexpr const char *demoPassword = "morvane123";

// Sign-in, the current user, statistics and preferences.
void registerAuth(service::FakeService &service);

// The token the demo service issued, or empty when the request carries none
// it knows.
QByteArray sessionOf(const service::RecordedRequest &request);

} // namespace morvane::demo

namespace morvane::demo {
// Sets a stored preference of the demo learner ("uiTheme" "dark", …).
void setPreference(const QString &key, const QString &value);
} // namespace morvane::demo
