/*
 * Provides two credential stores. The memory store keeps values in a QHash and counts reads and
 * removals for tests to check. The keychain store runs one qtkeychain job per call, awaits its
 * finished signal and then owns the job. NoError returns the result, EntryNotFound means nothing
 * is stored, and a missing service switches the store to memory for the rest of the process. Any
 * other error is logged and thrown as CredentialStoreError.
 */
#include "core/storage/CredentialStore.h"

#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>

#if MORVANE_HAS_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

Q_LOGGING_CATEGORY(lcStorage, "Storage")

namespace morvane {

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(const QString &name)
{
    // Every read counts, including reads of names that hold nothing.
    ++m_reads[name];
    co_return peek(name);
}

QCoro::Task<void> MemoryCredentialStore::write(const QString &name, const QString &value)
{
    m_values.insert(name, value);
    co_return;
}

QCoro::Task<void> MemoryCredentialStore::remove(const QString &name)
{
    ++m_removes;
    m_values.remove(name);
    co_return;
}

std::optional<QString> MemoryCredentialStore::peek(const QString &name) const
{
    const auto found = m_values.constFind(name);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

// Marked noreturn, so the coroutines need no co_return after calling it.
[[noreturn]] void fail(const QString &reason)
{
    qCWarning(lcStorage).noquote() << "Credential store error:" << reason;
    throw CredentialStoreError(reason);
}

template<typename Job>
QCoro::Task<Job *> runJob(Job *job)
{
    // Without auto-delete the job outlives finished, so its error and data can be read. The caller
    // takes ownership through a unique_ptr.
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service, ServiceProbe serviceReachable)
    : m_service(std::move(service))
    , m_serviceReachable(std::move(serviceReachable))
{
}

bool KeychainCredentialStore::keychainServiceReachable()
{
#if MORVANE_HAS_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    // No session bus, or no bus interface, means no keychain service.
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<QStringList> running = bus.interface()->registeredServiceNames();
    const QDBusReply<QStringList> startable = bus.interface()->activatableServiceNames();
    // A service counts if it is running or can be started. A reply that failed counts as not
    // listing it.
    for (const char *name : {"org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd6"}) {
        const QString service = QString::fromLatin1(name);
        if ((running.isValid() && running.value().contains(service))
            || (startable.isValid() && startable.value().contains(service)))
            return true;
    }
    return false;
#else
    // Without D-Bus the probe always reports a service, so an OtherError is thrown instead of
    // falling back.
    return true;
#endif
}

bool KeychainCredentialStore::isMissingService(int error) const
{
    if (error == QKeychain::NoBackendAvailable)
        return true;
    // NoBackendAvailable is always a missing service. OtherError counts as one only when the probe
    // finds no keychain service.
    return error == QKeychain::OtherError && !m_serviceReachable();
}

void KeychainCredentialStore::switchToMemory(const QString &reason)
{
    // Only the first switch logs; the store never goes back to the keychain.
    if (m_fallback)
        return;
    m_fallback = true;
    qCWarning(lcStorage).noquote() << "No credential store available (" + reason
            + "); secrets are kept in memory for this session only";
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString &name)
{
    // Once in fallback, no keychain job is started again.
    if (m_fallback)
        co_return co_await m_memory.read(name);
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    std::unique_ptr<QKeychain::ReadPasswordJob> done(co_await runJob(job));
    if (done->error() == QKeychain::NoError)
        co_return done->textData();
    if (done->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (isMissingService(done->error())) {
        switchToMemory(done->errorString());
        // The memory store is empty at the moment of the switch, so this first read finds nothing.
        co_return co_await m_memory.read(name);
    }
    fail(done->errorString());
}

QCoro::Task<void> KeychainCredentialStore::write(const QString &name, const QString &value)
{
    if (m_fallback) {
        co_await m_memory.write(name, value);
        co_return;
    }
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(name);
    job->setTextData(value);
    std::unique_ptr<QKeychain::WritePasswordJob> done(co_await runJob(job));
    if (done->error() == QKeychain::NoError)
        co_return;
    if (isMissingService(done->error())) {
        switchToMemory(done->errorString());
        co_await m_memory.write(name, value);
        co_return;
    }
    fail(done->errorString());
}

QCoro::Task<void> KeychainCredentialStore::remove(const QString &name)
{
    if (m_fallback) {
        co_await m_memory.remove(name);
        co_return;
    }
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(name);
    std::unique_ptr<QKeychain::DeletePasswordJob> done(co_await runJob(job));
    // Deleting a name that holds nothing counts as success.
    if (done->error() == QKeychain::NoError || done->error() == QKeychain::EntryNotFound)
        co_return;
    if (isMissingService(done->error())) {
        switchToMemory(done->errorString());
        co_await m_memory.remove(name);
        co_return;
    }
    fail(done->errorString());
}

} // namespace morvane
