#pragma once

#include "server/FakeService.h"

#include <QJsonObject>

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

// One account of the demo, as sign-in, registration and the account pages
// change it.
struct DemoAccount
{
    int id = 0;
    QString account;
    QString password;
    QString phone;
    QString email;
    QString nickname;
    QString vipLevel = QStringLiteral("FREE");
    QString signature;
    QString avatarUrl; // relative to the resource host; empty: none
};

// Sign-in, the current user, statistics and preferences.
void registerAuth(service::FakeService &service);

// The token the demo service issued, or empty when the request carries none
// it knows.
QByteArray sessionOf(const service::RecordedRequest &request);
// Points a correct first answer earns go to the learner's score.
void addDemoScore(int points);
// The id of the signed-in account of a request, or 0.
int accountOf(const service::RecordedRequest &request);
// The signed-in account of a request, or null.
DemoAccount *signedInAccount(const service::RecordedRequest &request);
// The account with this id, or null.
DemoAccount *demoAccountWithId(int id);
// The account as "/users/me" describes it.
QJsonObject demoUserJson(const DemoAccount &account);

} // namespace morvane::demo

namespace morvane::demo {
// Sets a stored preference of the demo learner ("uiTheme" "dark", …).
void setPreference(const QString &key, const QString &value);
} // namespace morvane::demo
