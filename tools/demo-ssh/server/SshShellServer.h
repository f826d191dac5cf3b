#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct ssh_session_struct;
struct ssh_channel_struct;
struct ssh_key_struct;
struct ssh_bind_struct;

namespace morvane::sshserver {

// One SSH connection with one shell channel, as the server sees it. The SSH
// wiring (sign-in by password, the session channel, pty, shell and window
// changes, the poll loop) is here; a subclass says what the shell does.
// Everything of one session runs on that session's own thread.
class ShellSession
{
public:
    ShellSession();
    virtual ~ShellSession();

    // Runs the connection to its end, and frees `session`.
    void serve(ssh_session_struct *session, const std::atomic<bool> &stopping, int pollMs);
    bool finished() const { return m_finished; }

protected:
    virtual bool checkPassword(const QByteArray &user, const QByteArray &password) = 0;
    virtual bool acceptPty(const QByteArray &term, QSize size, QSize pixels);
    virtual bool startShell() = 0;
    virtual void windowChanged(QSize size);
    virtual void received(const QByteArray &bytes) = 0;
    // The client closed the channel or went away without the shell exiting.
    virtual void closedByClient();
    // Each turn of the poll loop, for output that is due by time or window.
    virtual void idle();

    // Bytes written, or below 0 on an error.
    int write(const QByteArray &bytes);
    void writeStderr(const QByteArray &bytes);
    // What the client's window takes now.
    quint32 windowSize() const;
    // Sends the exit status, EOF and close; the session then ends.
    void exitShell(int status);
    QSize window() const { return m_window; }

private:
    struct Callbacks;
    void clientGone();

    ssh_session_struct *m_session = nullptr;
    ssh_channel_struct *m_channel = nullptr;
    std::unique_ptr<Callbacks> m_callbacks;
    QSize m_window{80, 24};
    bool m_exited = false;
    bool m_closed = false;
    std::atomic<bool> m_finished{false};
};

// Listens on 127.0.0.1 and serves each connection with a new ShellSession on
// a thread of its own.
class SshShellServer
{
public:
    using SessionFactory = std::function<std::unique_ptr<ShellSession>()>;

    // The server keeps its own copy of the key.
    SshShellServer(ssh_key_struct *hostKey, SessionFactory makeSession, int pollMs);
    ~SshShellServer();
    SshShellServer(const SshShellServer &) = delete;
    SshShellServer &operator=(const SshShellServer &) = delete;

    // Binds the port (0 for any free one) and accepts on a thread; returns
    // the bound port, or 0 with the reason in error().
    quint16 start(quint16 port);
    // Ends every session and waits for their threads.
    void stop();
    QString error() const { return m_error; }

private:
    struct Served
    {
        std::unique_ptr<ShellSession> session;
        std::thread thread;
    };
    void acceptLoop();

    ssh_key_struct *m_hostKey = nullptr;
    SessionFactory m_makeSession;
    int m_pollMs;
    ssh_bind_struct *m_bind = nullptr;
    QString m_error;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;
    std::vector<Served> m_served;
};

} // namespace morvane::sshserver
