#include "core/storage/SecureStorage.h"

#include <QCoreApplication>

namespace morvane {

namespace {

struct Stores
{
    std::shared_ptr<CredentialStore> credentials;
    std::shared_ptr<PreferenceStore> preferences;
    std::function<qint64()> clock;
    // Secrets as last read or written, for the life of the process (never
    // on disk): the keychain is asked once per name. Each change of a name
    // bumps its generation, so a read that finishes after a newer write or
    // removal does not put the older value back.
    QHash<QString, std::optional<QString>> known;
    QHash<QString, quint64> generation;
    quint64 endedSessions = 0;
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

// The dates every clock of the app can show, QML's JavaScript dates
// included: 100,000,000 days either side of the epoch. Wider than QDateTime
// needs, and the same in every time zone.
bool isRepresentable(qint64 ms)
{
    constexpr qint64 limit = 8'640'000'000'000'000LL;
    return ms >= -limit && ms <= limit;
}

// The stored expiry as epoch milliseconds; nothing when absent or unreadable.
std::optional<qint64> expiryMsOf(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 ms = text->toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return ms;
}

// Whether the token's time is up; an expiry that cannot be read counts as up.
bool hasPassed(std::optional<qint64> expiryMs)
{
    return !expiryMs || !isRepresentable(*expiryMs) || SecureStorage::nowMs() > *expiryMs;
}

// Writes or removes (no value) a secret in the credential store and keeps
// the outcome in memory. A failed change leaves nothing in memory: the next
// read asks the store again.
QCoro::Task<void> storeSecret(const QString &key, std::optional<QString> value)
{
    Stores &all = stores();
    const auto credentialStore = all.credentials;
    const quint64 generation = ++all.generation[key];
    try {
        if (value)
            co_await credentialStore->write(key, *value);
        else
            co_await credentialStore->remove(key);
    } catch (...) {
        all.known.remove(key);
        throw;
    }
    if (all.generation.value(key) == generation && all.credentials == credentialStore)
        all.known.insert(key, std::move(value));
}

} // namespace

void SecureStorage::install(std::shared_ptr<CredentialStore> credentials, std::shared_ptr<PreferenceStore> preferences)
{
    stores().credentials = std::move(credentials);
    stores().preferences = std::move(preferences);
    stores().known.clear();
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
    Stores &all = stores();
    if (const auto known = all.known.constFind(key); known != all.known.constEnd())
        co_return *known;
    // Keep the stores alive across the waits even if a test swaps them.
    const auto credentialStore = all.credentials;
    const auto preferenceStore = all.preferences;
    const quint64 generation = all.generation.value(key);
    std::optional<QString> found = co_await credentialStore->read(key);
    if (!found) {
        found = preferenceStore->value(key);
        if (found) {
            co_await storeSecret(key, *found);
            preferenceStore->remove(key);
            const QString &partner = partnerOf(key);
            if (!partner.isEmpty()) {
                if (const auto other = preferenceStore->value(partner)) {
                    co_await storeSecret(partner, *other);
                    preferenceStore->remove(partner);
                }
            }
        }
    }
    if (all.generation.value(key) == generation && all.credentials == credentialStore)
        all.known.insert(key, found);
    co_return found;
}

QCoro::Task<void> SecureStorage::saveJwtToken(const QString &token)
{
    const QString expiry = QString::number(nowMs() + tokenLifetimeMs);
    co_await storeSecret(jwtTokenKey, token);
    co_await storeSecret(tokenExpiryKey, expiry);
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
    // Every request asks: with both values in memory, answered without a wait.
    {
        const Stores &all = stores();
        const auto known = all.known.constFind(jwtTokenKey);
        const auto expiry = all.known.constFind(tokenExpiryKey);
        if (known != all.known.constEnd() && !*known)
            co_return std::nullopt;
        if (known != all.known.constEnd() && expiry != all.known.constEnd()) {
            if (!hasPassed(expiryMsOf(*expiry)))
                co_return *known;
        }
    }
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
    co_return expiryMsOf(co_await readExpiry());
}

QCoro::Task<std::optional<QDateTime>> SecureStorage::getTokenExpiry()
{
    const auto ms = co_await readExpiryMs();
    if (!ms)
        co_return std::nullopt;
    if (!isRepresentable(*ms))
        co_return std::nullopt;
    co_return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
}

QCoro::Task<bool> SecureStorage::isTokenExpired()
{
    // Compared as epoch milliseconds, so daylight-saving changes cannot move
    // the expiry.
    co_return hasPassed(co_await readExpiryMs());
}

QCoro::Task<void> SecureStorage::clearTokens()
{
    ++stores().endedSessions;
    preferences().remove(jwtTokenKey);
    preferences().remove(tokenExpiryKey);
    // The deletions start before any is awaited.
    auto token = storeSecret(jwtTokenKey, std::nullopt);
    auto expiry = storeSecret(tokenExpiryKey, std::nullopt);
    auto learner = clearLearnerValues();
    co_await token;
    co_await expiry;
    co_await learner;
}

quint64 SecureStorage::endedSessions()
{
    return stores().endedSessions;
}

// What one learner typed or chose is not offered to the next one on this
// computer; the remembered account name and the SSH host keys stay.
QCoro::Task<void> SecureStorage::clearLearnerValues()
{
    preferences().remove(currentLearningQsetIdKey);
    preferences().remove(shellTerminalIpKey);
    preferences().remove(shellTerminalUsernameKey);
    try {
        co_await removeLocalValue(shellTerminalPasswordKey);
    } catch (...) {
        // The store has logged it; the session ends all the same.
    }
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
        co_await storeSecret(key, value);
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
    if (isSecret(key))
        co_await storeSecret(key, std::nullopt);
}

} // namespace morvane
