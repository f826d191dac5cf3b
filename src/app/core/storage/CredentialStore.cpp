#include "core/storage/CredentialStore.h"

#include <QLoggingCategory>
#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>

Q_LOGGING_CATEGORY(lcStorage, "Storage")

namespace morvane {

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(const QString &name)
{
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

// The errors that mean "there is no credential store on this machine".
bool isMissingBackend(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError;
}

template<typename Job>
QCoro::Task<Job *> runJob(Job *job)
{
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service))
{
}

void KeychainCredentialStore::switchToMemory(const QString &reason)
{
    if (m_fallback)
        return;
    m_fallback = true;
    qCWarning(lcStorage).noquote() << "No credential store available (" + reason
            + "); secrets are kept in memory for this session only";
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString &name)
{
    if (m_fallback)
        co_return co_await m_memory.read(name);
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    std::unique_ptr<QKeychain::ReadPasswordJob> done(co_await runJob(job));
    if (done->error() == QKeychain::NoError)
        co_return done->textData();
    if (done->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (isMissingBackend(done->error())) {
        switchToMemory(done->errorString());
        co_return co_await m_memory.read(name);
    }
    throw CredentialStoreError(done->errorString());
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
    if (isMissingBackend(done->error())) {
        switchToMemory(done->errorString());
        co_await m_memory.write(name, value);
        co_return;
    }
    throw CredentialStoreError(done->errorString());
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
    if (done->error() == QKeychain::NoError || done->error() == QKeychain::EntryNotFound)
        co_return;
    if (isMissingBackend(done->error())) {
        switchToMemory(done->errorString());
        co_await m_memory.remove(name);
        co_return;
    }
    throw CredentialStoreError(done->errorString());
}

} // namespace morvane
