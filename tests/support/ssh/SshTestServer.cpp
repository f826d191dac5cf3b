#include "support/ssh/SshTestServer.h"

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace morvane::test {

struct SshTestServer::KeyHolder
{
    ssh_key key = nullptr;
    ~KeyHolder() { ssh_key_free(key); }
};

struct SshTestServer::Connection
{
    SshTestServer *server = nullptr;
    ssh_session session = nullptr;
    ssh_channel channel = nullptr;
    ssh_server_callbacks_struct serverCallbacks{};
    ssh_channel_callbacks_struct channelCallbacks{};
    std::thread thread;
    QByteArray line;
    QSize window{80, 24};
    qint64 floodLeft = 0;
    qint64 floodOffset = 0;
    bool exited = false;
    std::atomic<bool> done{false};
};

namespace {

SshTestServer::Connection *conn(void *userdata)
{
    return static_cast<SshTestServer::Connection *>(userdata);
}

} // namespace

const QByteArray &SshTestServer::floodPattern()
{
    static const QByteArray pattern = [] {
        QByteArray text;
        for (int i = 0; text.size() < 64 * 1024; ++i) {
            text += "\x1b[32m" + QByteArray::number(i).rightJustified(6, '0') + "\x1b[0m ";
            text += "drwxr-xr-x 2 alice staff 4096 \x1b[1;34msrc-" + QByteArray::number(i % 97)
                    + "\x1b[0m \xe4\xb8\xad\xe6\x96\x87 build log line\r\n";
        }
        return text;
    }();
    return pattern;
}

namespace {

void writeOut(SshTestServer::Connection *c, const QByteArray &bytes)
{
    ssh_channel_write(c->channel, bytes.constData(), uint32_t(bytes.size()));
}

} // namespace

struct ServerCallbacks
{
    static int authPassword(ssh_session, const char *user, const char *password, void *userdata)
    {
        auto *c = conn(userdata);
        SshTestServer *s = c->server;
        std::lock_guard lock(s->m_mutex);
        s->m_record.users << QString::fromUtf8(user);
        s->m_record.passwords << QString::fromUtf8(password);
        const bool ok = QString::fromUtf8(user) == s->m_user && QString::fromUtf8(password) == s->m_password;
        return ok ? SSH_AUTH_SUCCESS : SSH_AUTH_DENIED;
    }

    static ssh_channel openSession(ssh_session session, void *userdata)
    {
        auto *c = conn(userdata);
        if (c->channel)
            return nullptr;
        c->channel = ssh_channel_new(session);
        c->channelCallbacks = {};
        c->channelCallbacks.userdata = c;
        c->channelCallbacks.channel_data_function = data;
        c->channelCallbacks.channel_pty_request_function = ptyRequest;
        c->channelCallbacks.channel_shell_request_function = shellRequest;
        c->channelCallbacks.channel_pty_window_change_function = windowChange;
        c->channelCallbacks.channel_close_function = closed;
        c->channelCallbacks.channel_eof_function = closed;
        ssh_callbacks_init(&c->channelCallbacks);
        ssh_set_channel_callbacks(c->channel, &c->channelCallbacks);
        return c->channel;
    }

    static int ptyRequest(ssh_session, ssh_channel, const char *term, int width, int height, int pxwidth,
                          int pxheight, void *userdata)
    {
        auto *c = conn(userdata);
        SshTestServer *s = c->server;
        if (s->m_refusePty)
            return -1;
        c->window = QSize(width, height);
        std::lock_guard lock(s->m_mutex);
        s->m_record.term = QString::fromUtf8(term);
        s->m_record.ptySize = QSize(width, height);
        s->m_record.ptyPixels = QSize(pxwidth, pxheight);
        return 0;
    }

    static int shellRequest(ssh_session, ssh_channel, void *userdata)
    {
        auto *c = conn(userdata);
        SshTestServer *s = c->server;
        if (s->m_refuseShell)
            return -1;
        QByteArray greeting;
        {
            std::lock_guard lock(s->m_mutex);
            ++s->m_record.shells;
            greeting = s->m_greeting;
        }
        if (!greeting.isEmpty())
            writeOut(c, greeting);
        return 0;
    }

    static int windowChange(ssh_session, ssh_channel, int width, int height, int, int, void *userdata)
    {
        auto *c = conn(userdata);
        c->window = QSize(width, height);
        std::lock_guard lock(c->server->m_mutex);
        c->server->m_record.windowChanges << QSize(width, height);
        return 0;
    }

    static void closed(ssh_session, ssh_channel, void *userdata)
    {
        auto *c = conn(userdata);
        if (c->exited || c->done)
            return;
        c->done = true;
        std::lock_guard lock(c->server->m_mutex);
        ++c->server->m_record.closedByClient;
    }

    static int data(ssh_session, ssh_channel, void *bytes, uint32_t len, int, void *userdata)
    {
        auto *c = conn(userdata);
        const QByteArray input(static_cast<const char *>(bytes), int(len));
        {
            std::lock_guard lock(c->server->m_mutex);
            c->server->m_record.input += input;
        }
        for (char ch : input) {
            if (ch == '\r') {
                writeOut(c, "\r\n");
                run(c, c->line);
                c->line.clear();
            } else {
                c->line += ch;
                writeOut(c, QByteArray(1, ch));
            }
        }
        return int(len);
    }

    static void run(SshTestServer::Connection *c, const QByteArray &command)
    {
        if (command == "split") {
            writeOut(c, "echo:\xe4\xb8");
            writeOut(c, "\xad\r\n");
        } else if (command == "mixed") {
            writeOut(c, "out-1\r\n");
            ssh_channel_write_stderr(c->channel, "err-1\r\n", 7);
            writeOut(c, "out-2\r\n");
        } else if (command == "colors") {
            writeOut(c, "\x1b[31mred\x1b[0m \x1b[38;5;82mg256\x1b[0m \x1b[38;2;10;20;30mrgb\x1b[0m\r\n");
        } else if (command == "wide") {
            writeOut(c, "\xe4\xb8\xad\xe6\x96\x87|\r\n");
        } else if (command == "size") {
            writeOut(c, "size " + QByteArray::number(c->window.width()) + "x"
                            + QByteArray::number(c->window.height()) + "\r\n");
        } else if (command == "query") {
            writeOut(c, "\x1b[6n");
        } else if (command.startsWith("flood ")) {
            c->floodLeft = command.mid(6).toLongLong();
            c->floodOffset = 0;
            return;
        } else if (command == "exit") {
            c->exited = true;
            ssh_channel_request_send_exit_status(c->channel, 0);
            ssh_channel_send_eof(c->channel);
            ssh_channel_close(c->channel);
            return;
        }
        writeOut(c, "$ ");
    }

    // Writes the next part of a flood as far as the client's window allows.
    static void pumpFlood(SshTestServer::Connection *c)
    {
        const QByteArray &pattern = SshTestServer::floodPattern();
        while (c->floodLeft > 0) {
            const uint32_t window = ssh_channel_window_size(c->channel);
            if (window == 0)
                return;
            const qint64 at = c->floodOffset % pattern.size();
            const qint64 n = std::min<qint64>({c->floodLeft, pattern.size() - at, qint64(window), 32 * 1024});
            const int written = ssh_channel_write(c->channel, pattern.constData() + at, uint32_t(n));
            if (written <= 0)
                return;
            c->floodLeft -= written;
            c->floodOffset += written;
            if (c->floodLeft == 0)
                writeOut(c, "\r\nflood-done\r\n$ ");
        }
    }
};

SshTestServer::SshTestServer(QString user, QString password)
    : m_user(std::move(user))
    , m_password(std::move(password))
    , m_key(std::make_unique<KeyHolder>())
{
    ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &m_key->key);
}

SshTestServer::~SshTestServer()
{
    stop();
}

QString SshTestServer::hostKeyBase64() const
{
    char *b64 = nullptr;
    if (ssh_pki_export_pubkey_base64(m_key->key, &b64) != SSH_OK)
        return {};
    const QString text = QString::fromLatin1(b64);
    ssh_string_free_char(b64);
    return text;
}

void SshTestServer::setGreeting(const QByteArray &greeting)
{
    std::lock_guard lock(m_mutex);
    m_greeting = greeting;
}

SshServerRecord SshTestServer::record() const
{
    std::lock_guard lock(m_mutex);
    return m_record;
}

quint16 SshTestServer::start()
{
    ssh_bind bind = ssh_bind_new();
    const int zero = 0;
    const bool no = false;
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_PROCESS_CONFIG, &no);
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDPORT, &zero);
    // The bind takes ownership of the key it is given.
    if (ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, ssh_key_dup(m_key->key)) != SSH_OK
        || ssh_bind_listen(bind) != SSH_OK) {
        ssh_bind_free(bind);
        return 0;
    }
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(ssh_bind_get_fd(bind), reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_bind = bind;
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return m_port;
}

void SshTestServer::stop()
{
    if (!m_bind)
        return;
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    for (auto &connection : m_connections) {
        if (connection->thread.joinable())
            connection->thread.join();
    }
    m_connections.clear();
    ssh_bind_free(static_cast<ssh_bind>(m_bind));
    m_bind = nullptr;
}

void SshTestServer::acceptLoop()
{
    auto bind = static_cast<ssh_bind>(m_bind);
    while (!m_stopping) {
        pollfd fd{ssh_bind_get_fd(bind), POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0)
            continue;
        ssh_session session = ssh_new();
        if (ssh_bind_accept(bind, session) != SSH_OK) {
            ssh_free(session);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->server = this;
        connection->session = session;
        Connection *raw = connection.get();
        {
            std::lock_guard lock(m_mutex);
            ++m_record.connections;
        }
        connection->thread = std::thread([this, raw] { serve(raw); });
        m_connections.push_back(std::move(connection));
    }
}

void SshTestServer::serve(Connection *c)
{
    const int one = 1;
    setsockopt(ssh_get_fd(c->session), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const long timeout = 10;
    ssh_options_set(c->session, SSH_OPTIONS_TIMEOUT, &timeout);
    c->serverCallbacks.userdata = c;
    c->serverCallbacks.auth_password_function = ServerCallbacks::authPassword;
    c->serverCallbacks.channel_open_request_session_function = ServerCallbacks::openSession;
    ssh_callbacks_init(&c->serverCallbacks);
    ssh_set_server_callbacks(c->session, &c->serverCallbacks);
    ssh_set_auth_methods(c->session, SSH_AUTH_METHOD_PASSWORD);

    if (ssh_handle_key_exchange(c->session) == SSH_OK) {
        ssh_event event = ssh_event_new();
        ssh_event_add_session(event, c->session);
        while (!m_stopping && !c->done) {
            if (ssh_event_dopoll(event, 20) == SSH_ERROR) {
                if (!c->exited) {
                    std::lock_guard lock(m_mutex);
                    ++m_record.closedByClient;
                }
                break;
            }
            if (c->channel && c->exited && ssh_channel_is_closed(c->channel))
                break;
            if (c->channel && c->floodLeft > 0)
                ServerCallbacks::pumpFlood(c);
        }
        ssh_event_remove_session(event, c->session);
        ssh_event_free(event);
    }
    if (c->channel)
        ssh_channel_free(c->channel);
    ssh_disconnect(c->session);
    ssh_free(c->session);
    c->session = nullptr;
    c->channel = nullptr;
}

} // namespace morvane::test
