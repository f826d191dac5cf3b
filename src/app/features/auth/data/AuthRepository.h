#pragma once

#include "core/network/ApiClient.h"
#include "features/auth/data/models/User.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace morvane {

// The service calls of signing in, registering, codes, password reset, the
// current user and signing out.
class AuthRepository
{
public:
    explicit AuthRepository(ApiClient &client);

    QCoro::Task<User> login(QString account, QString password);
    QCoro::Task<User> registerUser(QString phone, QString username, QString password, QString smsCode);
    QCoro::Task<int> sendSmsCode(QString phone);
    QCoro::Task<int> sendPasswordResetCode(QString channel, QString identifier);
    QCoro::Task<void> resetPassword(QString channel, QString identifier, QString code, QString newPassword);
    // None without a stored token (no request), or after a 401 (token cleared).
    QCoro::Task<std::optional<User>> getCurrentUser();
    // Clears the stored token whatever the call's outcome, then passes a failure on.
    QCoro::Task<void> logout();

    static QString normalizeIdentifier(const QString &channel, const QString &identifier);
    static int readCooldown(const json::value &body);
    static User readUserOf(const json::value &body);

private:
    ApiClient &m_client;
};

} // namespace morvane
