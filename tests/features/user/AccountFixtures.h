/*
 * Shared setup for the account tests: the learner's user JSON, a sign-in that scripts the login
 * reply with it and stops the whole run unless the auth provider then reports Authenticated, and a
 * helper that reads a recorded body as JSON.
 */
#pragma once

#include "support/TestEnvironment.h"

#include "features/auth/presentation/providers/AuthProviders.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace morvane::test {

// The learner the account tests sign in as.
inline const QByteArray accountUserJson =
    R"({"id":7,"nickname":"小明","avatarUrl":"avatars/7.png","signature":"hi","vipLevel":"VIP"})";

inline void signInLearner(TestEnvironment &env)
{
    env.service().on("POST", "/api/v1/auth/login",
                     ScriptedReply::ok(QByteArray(R"({"user":)") + accountUserJson + "}"));
    await(authProvider().loginAsync("learner", "pw"));
    if (authProvider().kind() != AuthNotifier::Authenticated)
        qFatal("the test learner could not sign in");
}

inline QJsonObject jsonBodyOf(const RecordedRequest &request)
{
    // A body that is not a JSON object gives an empty QJsonObject.
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace morvane::test
