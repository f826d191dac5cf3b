#pragma once

#include "core/storage/CredentialStore.h"
#include "core/storage/PreferenceStore.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace morvane {

// The only place the client keeps anything on the machine: the session token
// and its expiry and the SSH password in the credential store, every other
// named value in the preference store.
class SecureStorage
{
public:
    static inline const QString jwtTokenKey = QStringLiteral("jwt_token");
    static inline const QString tokenExpiryKey = QStringLiteral("token_expiry");
    static inline const QString rememberedAccountKey = QStringLiteral("remembered_account");
    static inline const QString currentLearningQsetIdKey = QStringLiteral("current_learning_qset_id");
    static inline const QString shellTerminalIpKey = QStringLiteral("shell_terminal_ip");
    static inline const QString shellTerminalUsernameKey = QStringLiteral("shell_terminal_username");
    static inline const QString shellTerminalPasswordKey = QStringLiteral("shell_terminal_password");
    static constexpr qint64 tokenLifetimeMs = 604800LL * 1000;

    static QCoro::Task<void> saveJwtToken(const QString &token);
    static QCoro::Task<std::optional<QString>> getJwtToken();
    static QCoro::Task<bool> isLoggedIn();
    static QCoro::Task<bool> isTokenExpired();
    static QCoro::Task<std::optional<QDateTime>> getTokenExpiry();
    // Also the end of the session: the learner's own local values go too.
    static QCoro::Task<void> clearTokens();
    // How many sessions have ended in this process: work begun for one
    // learner checks it before it stores anything of theirs.
    static quint64 endedSessions();

    static QCoro::Task<void> saveRememberedAccount(const QString &account);
    static QCoro::Task<std::optional<QString>> getRememberedAccount();
    static QCoro::Task<void> clearRememberedAccount();

    static QCoro::Task<void> saveLocalValue(const QString &key, const QString &value);
    static QCoro::Task<std::optional<QString>> getLocalValue(const QString &key);
    static QCoro::Task<void> removeLocalValue(const QString &key);

    static QCoro::Task<std::optional<QString>> readToken();
    static QCoro::Task<std::optional<QString>> readExpiry();
    static QCoro::Task<std::optional<qint64>> readExpiryMs();

    static bool isSecret(const QString &key);

    // The stores and the clock (epoch milliseconds). The app installs the
    // platform stores once; tests install in-memory ones and a fixed clock.
    static void install(std::shared_ptr<CredentialStore> credentials, std::shared_ptr<PreferenceStore> preferences);
    static void setClock(std::function<qint64()> nowMs);
    static CredentialStore &credentials();
    static PreferenceStore &preferences();
    static qint64 nowMs();

private:
    static QCoro::Task<std::optional<QString>> readSecret(const QString &key);
    static QCoro::Task<void> clearLearnerValues();
};

} // namespace morvane
