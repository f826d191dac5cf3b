#pragma once

#include <QString>

#include <optional>

namespace morvane {

// A server host key as the SSH client saw it.
struct HostKey
{
    QString type; // e.g. "ssh-ed25519"
    QString base64; // the public key blob

    bool operator==(const HostKey &) const = default;
};

// The host keys recorded at the first connection to each host, keyed by the
// host text as the learner typed it (trimmed). Our own store is the only
// authority: the system's known_hosts is never read.
class HostKeyStore
{
public:
    virtual ~HostKeyStore() = default;
    virtual std::optional<HostKey> find(const QString &host) const = 0;
    virtual void record(const QString &host, const HostKey &key) = 0;
};

// Keeps the keys in an INI file, by default in the app's data folder.
class SettingsHostKeyStore : public HostKeyStore
{
public:
    // An empty path means "ssh_host_keys.ini" in the app's data folder.
    explicit SettingsHostKeyStore(QString filePath = {});

    std::optional<HostKey> find(const QString &host) const override;
    void record(const QString &host, const HostKey &key) override;

    QString filePath() const { return m_filePath; }
    static QString defaultFilePath();

private:
    QString m_filePath;
};

} // namespace morvane
