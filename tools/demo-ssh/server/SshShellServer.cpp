#include "server/SshShellServer.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace morvane::sshserver {

// Holds both libssh callback structs for as long as the session lives, because libssh keeps
// pointers to them rather than copies; serve() creates them and the session owns them through
// m_callbacks.
struct ShellSession::Callbacks
{
    ssh_server_callbacks_struct server{};
    ssh_channel_callbacks_struct channel{};

    static ShellSession *of(void *userdata) { return static_cast<ShellSession *>(userdata); }

    static int authPassword(ssh_session, const char *user, const char *password, void *userdata)
    {
        return of(userdata)->checkPassword(user, password) ? SSH_AUTH_SUCCESS : SSH_AUTH_DENIED;
    }

    // A connection gets at most one channel; a second open request is refused by returning null.
    // The channel callbacks are cleared, filled with this session as userdata, and then handed to
    // libssh.
    static ssh_channel openSession(ssh_session session, void *userdata)
    {
        ShellSession *s = of(userdata);
        if (s->m_channel)
            return nullptr; // one shell a connection
        s->m_channel = ssh_channel_new(session);
        ssh_channel_callbacks_struct &callbacks = s->m_callbacks->channel;
        callbacks = {};
        callbacks.userdata = s;
        callbacks.channel_data_function = data;
        callbacks.channel_pty_request_function = ptyRequest;
        callbacks.channel_shell_request_function = shellRequest;
        callbacks.channel_pty_window_change_function = windowChange;
        callbacks.channel_eof_function = closed;
        callbacks.channel_close_function = closed;
        ssh_callbacks_init(&callbacks);
        ssh_set_channel_callbacks(s->m_channel, &callbacks);
        return s->m_channel;
    }

    // Returning -1 refuses the pty, and in that case the size is not stored, so window() keeps its
    // starting 80x24.
    static int ptyRequest(ssh_session, ssh_channel, const char *term, int width, int height, int pxwidth, int pxheight,
                          void *userdata)
    {
        ShellSession *s = of(userdata);
        if (!s->acceptPty(term, QSize(width, height), QSize(pxwidth, pxheight)))
            return -1;
        s->m_window = QSize(width, height);
        return 0;
    }

    static int shellRequest(ssh_session, ssh_channel, void *userdata) { return of(userdata)->startShell() ? 0 : -1; }

    static int windowChange(ssh_session, ssh_channel, int width, int height, int, int, void *userdata)
    {
        ShellSession *s = of(userdata);
        s->m_window = QSize(width, height);
        s->windowChanged(s->m_window);
        return 0;
    }

    // Reports the whole length as consumed, so libssh never hands the same bytes to received()
    // again.
    static int data(ssh_session, ssh_channel, void *bytes, uint32_t length, int, void *userdata)
    {
        of(userdata)->received(QByteArray(static_cast<const char *>(bytes), qsizetype(length)));
        return int(length);
    }

    // Both EOF and close end up here; clientGone() makes sure closedByClient() is called at most
    // once.
    static void closed(ssh_session, ssh_channel, void *userdata) { of(userdata)->clientGone(); }
};

ShellSession::ShellSession() = default;
ShellSession::~ShellSession() = default;

bool ShellSession::acceptPty(const QByteArray &, QSize, QSize)
{
    return true;
}

void ShellSession::windowChanged(QSize) {}

void ShellSession::closedByClient() {}

void ShellSession::idle() {}

// Ignored when the shell has already exited or this was already reported; setting m_closed also
// ends the serve loop on its next check.
void ShellSession::clientGone()
{
    if (m_exited || m_closed)
        return;
    m_closed = true;
    closedByClient();
}

int ShellSession::write(const QByteArray &bytes)
{
    return ssh_channel_write(m_channel, bytes.constData(), uint32_t(bytes.size()));
}

void ShellSession::writeStderr(const QByteArray &bytes)
{
    ssh_channel_write_stderr(m_channel, bytes.constData(), uint32_t(bytes.size()));
}

quint32 ShellSession::windowSize() const
{
    return m_channel ? ssh_channel_window_size(m_channel) : 0;
}

// The exit status goes out before EOF and close, so the client gets it while the channel is still
// open. m_exited makes the serve loop wait for the client's own close.
void ShellSession::exitShell(int status)
{
    m_exited = true;
    ssh_channel_request_send_exit_status(m_channel, status);
    ssh_channel_send_eof(m_channel);
    ssh_channel_close(m_channel);
}

// TCP_NODELAY makes small writes such as echoed keystrokes leave at once. The 10-second
// SSH_OPTIONS_TIMEOUT covers blocking libssh calls such as the key exchange.
void ShellSession::serve(ssh_session session, const std::atomic<bool> &stopping, int pollMs)
{
    m_session = session;
    m_callbacks = std::make_unique<Callbacks>();
    const int one = 1;
    setsockopt(ssh_get_fd(session), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const long timeout = 10;
    ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
    ssh_server_callbacks_struct &callbacks = m_callbacks->server;
    callbacks.userdata = this;
    callbacks.auth_password_function = Callbacks::authPassword;
    callbacks.channel_open_request_session_function = Callbacks::openSession;
    ssh_callbacks_init(&callbacks);
    ssh_set_server_callbacks(session, &callbacks);
    // Password is the only sign-in method offered to clients.
    ssh_set_auth_methods(session, SSH_AUTH_METHOD_PASSWORD);

    // If the key exchange fails, the poll loop is skipped and the code goes straight to cleanup.
    if (ssh_handle_key_exchange(session) == SSH_OK) {
        ssh_event event = ssh_event_new();
        ssh_event_add_session(event, session);
        // Each turn waits up to pollMs for traffic; with main's 100, idle() runs at least about
        // ten times a second.
        while (!stopping && !m_closed) {
            if (ssh_event_dopoll(event, pollMs) == SSH_ERROR) {
                clientGone();
                break;
            }
            // After an exit, until the client has closed its side too.
            if (m_exited) {
                // Stops once the client has closed its side too, and until then does not call
                // idle() again.
                if (ssh_channel_is_closed(m_channel))
                    break;
                continue;
            }
            // idle() runs only after a channel has been opened.
            if (m_channel)
                idle();
        }
        ssh_event_remove_session(event, session);
        ssh_event_free(event);
    }
    // m_finished is set last, so acceptLoop joins this thread only after every libssh object of
    // the session has been freed.
    if (m_channel)
        ssh_channel_free(m_channel);
    ssh_disconnect(session);
    ssh_free(session);
    m_session = nullptr;
    m_channel = nullptr;
    m_finished = true;
}

// Duplicates the key, which lets the caller free its own one right after construction.
SshShellServer::SshShellServer(ssh_key hostKey, SessionFactory makeSession, int pollMs)
    : m_hostKey(ssh_key_dup(hostKey))
    , m_makeSession(std::move(makeSession))
    , m_pollMs(pollMs)
{
}

SshShellServer::~SshShellServer()
{
    stop();
    ssh_key_free(m_hostKey);
}

// PROCESS_CONFIG false keeps libssh from reading the system's server configuration files, so only
// the options set here apply.
quint16 SshShellServer::start(quint16 port)
{
    ssh_bind bind = ssh_bind_new();
    const bool no = false;
    const unsigned int portNumber = port;
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_PROCESS_CONFIG, &no);
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDPORT, &portNumber);
    // The bind takes the key it is given.
    if (ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, ssh_key_dup(m_hostKey)) != SSH_OK
        || ssh_bind_listen(bind) != SSH_OK) {
        m_error = QString::fromUtf8(ssh_get_error(bind));
        ssh_bind_free(bind);
        return 0;
    }
    // When port 0 was asked for, getsockname reads back the port the system actually chose, which
    // is what the caller gets.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(ssh_bind_get_fd(bind), reinterpret_cast<sockaddr *>(&address), &length);
    m_bind = bind;
    // The flag is cleared so that start() can be called again after stop().
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return ntohs(address.sin_port);
}

// The accept thread is joined first, so nothing can add to m_served while the session threads are
// being joined.
void SshShellServer::stop()
{
    if (!m_bind)
        return;
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    for (Served &served : m_served) {
        if (served.thread.joinable())
            served.thread.join();
    }
    m_served.clear();
    ssh_bind_free(m_bind);
    m_bind = nullptr;
}

// Polls the listening socket every 20 ms. On a timeout or poll error, finished sessions are joined
// and removed; otherwise one connection is accepted.
void SshShellServer::acceptLoop()
{
    while (!m_stopping) {
        pollfd fd{ssh_bind_get_fd(m_bind), POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0) {
            std::erase_if(m_served, [](Served &served) {
                if (!served.session->finished())
                    return false;
                served.thread.join();
                return true;
            });
            continue;
        }
        ssh_session session = ssh_new();
        if (ssh_bind_accept(m_bind, session) != SSH_OK) {
            ssh_free(session);
            continue;
        }
        Served served{m_makeSession(), {}};
        ShellSession *raw = served.session.get();
        // The raw pointer stays valid after the move into the vector, because only the unique_ptr
        // moves and the ShellSession itself does not.
        served.thread = std::thread([this, raw, session] { raw->serve(session, m_stopping, m_pollMs); });
        m_served.push_back(std::move(served));
    }
}

} // namespace morvane::sshserver
