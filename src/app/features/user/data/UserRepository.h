#pragma once

#include "core/json/Json.h"
#include "features/auth/data/models/User.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace morvane {

class ApiClient;

// The signed-in learner's own account: profile, password and avatar. Keeps
// nothing between calls; every failure reaches the caller.
class UserRepository
{
public:
    explicit UserRepository(ApiClient &client);

    QCoro::Task<User> getProfile();
    QCoro::Task<User> updateProfile(QString nickname, QString signature);
    // Both texts travel exactly as typed: blanks are part of a password.
    QCoro::Task<void> changePassword(QString newPassword, QString oldPassword);
    // A multipart upload of the file at `path` as the part "file"; the
    // address the service gives back, or none.
    QCoro::Task<std::optional<QString>> uploadAvatar(QString path);
    // Reads the profile again after an upload; sends no address of its own.
    QCoro::Task<User> updateAvatar();

    // The address in an upload reply: data's "url", else "path", else "src"
    // (each text or null, anything else a type error); data as text; else none.
    static std::optional<QString> readAvatarAddress(const json::value &body);
    // The user in "data", which must be an object.
    static User readUser(const json::value &body);

private:
    ApiClient &m_client;
};

} // namespace morvane
