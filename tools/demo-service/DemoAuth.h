#pragma once

#include "server/FakeService.h"

namespace morvane::demo {

// The demo learner's account.
inline constexpr const char *demoAccount = "learner";
inline constexpr const char *demoPassword = "morvane123";
inline constexpr const char *demoPhone = "13800000001";
inline constexpr const char *demoEmail = "learner@morvane.demo";
// The code every SMS and e-mail of the demo carries, and the seconds before
// another may be sent to the same number or address.
inline constexpr const char *demoSmsCode = "123456";
inline constexpr int demoCodeCooldown = 60;

// Sign-in, the current user, statistics and preferences.
void registerAuth(service::FakeService &service);

// The token the demo service issued, or empty when the request carries none
// it knows.
QByteArray sessionOf(const service::RecordedRequest &request);
// The id of the signed-in account of a request, or 0.
int accountOf(const service::RecordedRequest &request);

} // namespace morvane::demo

namespace morvane::demo {
// Sets a stored preference of the demo learner ("uiTheme" "dark", …).
void setPreference(const QString &key, const QString &value);
} // namespace morvane::demo
