#include "core/storage/SecureStorage.h"

#include <QCoreApplication>

namespace morvane {

namespace {

struct Stores
{
    std::shared_ptr<CredentialStore> credentials;
    std::shared_ptr<PreferenceStore> preferences;
    std::function<qint64()> clock;
};

Stores &stores()
{
    static Stores instance;
    if (!instance.credentials)
        instance.credentials = std::make_shared<KeychainCredentialStore>(QStringLiteral("Morvane"));
    if (!instance.preferences)
        instance.preferences = std::make_shared<SettingsPreferenceStore>();
    return instance;
}

// Earlier installations kept these in the preference store.
const QString &partnerOf(const QString &key)
{
    static const QString none;
    if (key == SecureStorage::jwtTokenKey)
        return SecureStorage::tokenExpiryKey;
    if (key == SecureStorage::tokenExpiryKey)
        return SecureStorage::jwtTokenKey;
    return none;
}

} // namespace

void SecureStorage::install(std::shared_ptr<CredentialStore> credentials, std::shared_ptr<PreferenceStore> preferences)
{
    stores().credentials = std::move(credentials);
    stores().preferences = std::move(preferences);
}

void SecureStorage::setClock(std::function<qint64()> now)
{
    stores().clock = std::move(now);
}

CredentialStore &SecureStorage::credentials()
{
    return *stores().credentials;
}

PreferenceStore &SecureStorage::preferences()
{
    return *stores().preferences;
}

qint64 SecureStorage::nowMs()
{
    const auto &clock = stores().clock;
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

bool SecureStorage::isSecret(const QString &key)
{
    return key == jwtTokenKey || key == tokenExpiryKey || key == shellTerminalPasswordKey;
}

QCoro::Task<std::optional<QString>> SecureStorage::readSecret(const QString &key)
{
    // Keep the stores alive across the waits even if a test swaps them.
    const auto credentialStore = stores().credentials;
    const auto preferenceStore = stores().preferences;
    if (auto stored = co_await credentialStore->read(key))
        co_return stored;
    const auto legacy = preferenceStore->value(key);
    if (!legacy)
        co_return std::nullopt;
    co_await credentialStore->write(key, *legacy);
    preferenceStore->remove(key);
    const QString &partner = partnerOf(key);
    if (!partner.isEmpty()) {
        if (const auto other = preferenceStore->value(partner)) {
            co_await credentialStore->write(partner, *other);
            preferenceStore->remove(partner);
        }
    }
    co_return legacy;
}

QCoro::Task<void> SecureStorage::saveJwtToken(const QString &token)
{
    const auto credentialStore = stores().credentials;
    const QString expiry = QString::number(nowMs() + tokenLifetimeMs);
    co_await credentialStore->write(jwtTokenKey, token);
    co_await credentialStore->write(tokenExpiryKey, expiry);
    preferences().remove(jwtTokenKey);
    preferences().remove(tokenExpiryKey);
}

QCoro::Task<std::optional<QString>> SecureStorage::readToken()
{
    return readSecret(jwtTokenKey);
}

QCoro::Task<std::optional<QString>> SecureStorage::readExpiry()
{
    return readSecret(tokenExpiryKey);
}

QCoro::Task<std::optional<QString>> SecureStorage::getJwtToken()
{
    auto token = co_await readToken();
    if (!token)
        co_return std::nullopt;
    if (co_await isTokenExpired()) {
        co_await clearTokens();
        co_return std::nullopt;
    }
    co_return token;
}

QCoro::Task<bool> SecureStorage::isLoggedIn()
{
    co_return (co_await getJwtToken()).has_value();
}

QCoro::Task<std::optional<qint64>> SecureStorage::readExpiryMs()
{
    const auto text = co_await readExpiry();
    if (!text || text->isEmpty())
        co_return std::nullopt;
    bool ok = false;
    const qint64 ms = text->toLongLong(&ok, 10);
    if (!ok)
        co_return std::nullopt;
    co_return ms;
}

QCoro::Task<std::optional<QDateTime>> SecureStorage::getTokenExpiry()
{
    const auto ms = co_await readExpiryMs();
    if (!ms)
        co_return std::nullopt;
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(*ms);
    if (!instant.isValid())
        co_return std::nullopt;
    co_return instant.toLocalTime();
}

QCoro::Task<bool> SecureStorage::isTokenExpired()
{
    // Compared as epoch milliseconds: no time zone is read on every request,
    // and daylight-saving changes cannot move the expiry.
    const auto expiry = co_await readExpiryMs();
    co_return !expiry || nowMs() > *expiry;
}

QCoro::Task<void> SecureStorage::clearTokens()
{
    const auto credentialStore = stores().credentials;
    preferences().remove(jwtTokenKey);
    preferences().remove(tokenExpiryKey);
    // Both deletions start before either is awaited.
    auto token = credentialStore->remove(jwtTokenKey);
    auto expiry = credentialStore->remove(tokenExpiryKey);
    co_await token;
    co_await expiry;
}

QCoro::Task<void> SecureStorage::saveRememberedAccount(const QString &account)
{
    preferences().setValue(rememberedAccountKey, account.trimmed());
    co_return;
}

QCoro::Task<std::optional<QString>> SecureStorage::getRememberedAccount()
{
    const auto stored = preferences().value(rememberedAccountKey);
    if (!stored || stored->trimmed().isEmpty())
        co_return std::nullopt;
    co_return stored->trimmed();
}

QCoro::Task<void> SecureStorage::clearRememberedAccount()
{
    preferences().remove(rememberedAccountKey);
    co_return;
}

QCoro::Task<void> SecureStorage::saveLocalValue(const QString &key, const QString &value)
{
    if (isSecret(key)) {
        const auto credentialStore = stores().credentials;
        co_await credentialStore->write(key, value);
        preferences().remove(key);
        co_return;
    }
    preferences().setValue(key, value);
}

QCoro::Task<std::optional<QString>> SecureStorage::getLocalValue(const QString &key)
{
    if (isSecret(key))
        co_return co_await readSecret(key);
    co_return preferences().value(key);
}

QCoro::Task<void> SecureStorage::removeLocalValue(const QString &key)
{
    preferences().remove(key);
    if (isSecret(key)) {
        const auto credentialStore = stores().credentials;
        co_await credentialStore->remove(key);
    }
}

} // namespace morvane
