#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

namespace morvane::sshserver {
class SshShellServer;
}

namespace morvane::test {

// What the server saw, read by the tests between steps.
struct SshServerRecord
{
    int connections = 0;
    QStringList users;
    QStringList passwords; // every password that arrived, right or wrong
    QString term;
    QSize ptySize;
    QSize ptyPixels;
    QList<QSize> windowChanges;
    int shells = 0;
    QByteArray input; // every byte the client wrote to the shell
    int closedByClient = 0; // sessions the client ended
};

// A real SSH server on 127.0.0.1 built on libssh's server API, for the
// terminal tests: one generated ed25519 host key (a new server means a new
// key), password auth for one user, a pty and a tiny scripted shell. Each
// accepted connection runs on its own thread with its own libssh objects; the
// test thread only reads the record.
//
// Shell commands (a line ending in CR): "split" writes "echo:" and a Chinese
// character split across two packets; "mixed" writes stdout, stderr, stdout;
// "colors", "wide", "size", "flood <bytes>", "query" (asks for the cursor
// position), "exit" (ends the session). Typed bytes are echoed back.
class SshTestServer
{
public:
    explicit SshTestServer(QString user = QStringLiteral("alice"), QString password = QStringLiteral(" s3cret "));
    ~SshTestServer();
    SshTestServer(const SshTestServer &) = delete;
    SshTestServer &operator=(const SshTestServer &) = delete;

    // Binds 127.0.0.1 on a free port and starts accepting; returns the port (0 on failure).
    quint16 start();
    void stop();
    quint16 port() const { return m_port; }

    // Base64 of the host key, as a client records it.
    QString hostKeyBase64() const;

    void setRefusePty(bool refuse) { m_refusePty = refuse; }
    void setRefuseShell(bool refuse) { m_refuseShell = refuse; }
    // Text written right after the shell starts.
    void setGreeting(const QByteArray &greeting);

    SshServerRecord record() const;

    // What "flood" repeats: a typical coloured listing with CJK text.
    static const QByteArray &floodPattern();

    class Session;

private:
    QString m_user;
    QString m_password;
    struct KeyHolder;
    std::unique_ptr<KeyHolder> m_key;
    std::unique_ptr<sshserver::SshShellServer> m_server;
    quint16 m_port = 0;
    std::atomic<bool> m_refusePty{false};
    std::atomic<bool> m_refuseShell{false};

    mutable std::mutex m_mutex;
    SshServerRecord m_record;
    QByteArray m_greeting;

    friend class Session;
};

} // namespace morvane::test
