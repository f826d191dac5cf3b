#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace morvane {

// The platform's secure credential store: text secrets by name.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    // None when nothing is stored under the name.
    virtual QCoro::Task<std::optional<QString>> read(const QString &name) = 0;
    virtual QCoro::Task<void> write(const QString &name, const QString &value) = 0;
    virtual QCoro::Task<void> remove(const QString &name) = 0;
};

// Secrets held for the life of the process only: the test double, and the
// fallback on a machine without a credential store. Never touches the disk.
class MemoryCredentialStore : public CredentialStore
{
public:
    QCoro::Task<std::optional<QString>> read(const QString &name) override;
    QCoro::Task<void> write(const QString &name, const QString &value) override;
    QCoro::Task<void> remove(const QString &name) override;

    std::optional<QString> peek(const QString &name) const;
    int removeCount() const { return m_removes; }
    int readCount(const QString &name) const { return m_reads.value(name); }

private:
    QHash<QString, QString> m_values;
    QHash<QString, int> m_reads;
    int m_removes = 0;
};

// The system keychain through qtkeychain (Keychain on macOS, Secret Service
// on Linux). When the machine has no such service, secrets fall back to
// memory for this process, never to a file; any other error of the store
// reaches the caller.
class KeychainCredentialStore : public CredentialStore
{
public:
    // Asked after a failure qtkeychain reports only as "other error" (it
    // does so for a missing session bus as for a refusing keyring): true
    // when a keychain service is there, so the failure is a real one.
    using ServiceProbe = std::function<bool()>;

    explicit KeychainCredentialStore(QString service, ServiceProbe serviceReachable = keychainServiceReachable);

    static bool keychainServiceReachable();

    QCoro::Task<std::optional<QString>> read(const QString &name) override;
    QCoro::Task<void> write(const QString &name, const QString &value) override;
    QCoro::Task<void> remove(const QString &name) override;

    bool usingMemoryFallback() const { return m_fallback; }

private:
    bool isMissingService(int error) const;
    void switchToMemory(const QString &reason);

    QString m_service;
    ServiceProbe m_serviceReachable;
    bool m_fallback = false;
    MemoryCredentialStore m_memory;
};

// An error the credential store reported (other than "nothing stored").
class CredentialStoreError : public std::runtime_error
{
public:
    explicit CredentialStoreError(const QString &what)
        : std::runtime_error(what.toStdString())
    {
    }
};

} // namespace morvane
