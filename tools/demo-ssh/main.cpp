// A local SSH server for trying the shell questions by hand: password
// sign-in for one demo user, a pty and the demo shell. Its host key is made
// at first start and kept in the data folder, so the app's recorded key
// stays valid across runs.

#include "DemoShell.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>
#include <libssh/server.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Account
{
    QByteArray user;
    QByteArray password;
};

// One client connection, served on its own thread.
struct Session
{
    const Account *account = nullptr;
    ssh_session session = nullptr;
    ssh_channel channel = nullptr;
    ssh_server_callbacks_struct serverCallbacks{};
    ssh_channel_callbacks_struct channelCallbacks{};
    std::unique_ptr<demo::DemoShell> shell;
    QSize window{80, 24};
    bool closed = false;
    std::atomic<bool> finished{false};
    std::thread thread;

    static Session *of(void *userdata) { return static_cast<Session *>(userdata); }

    static int authPassword(ssh_session, const char *user, const char *password, void *userdata)
    {
        const Account *account = of(userdata)->account;
        const bool ok = account->user == user && account->password == password;
        std::printf("sign-in as %s: %s\n", user, ok ? "accepted" : "refused");
        std::fflush(stdout);
        return ok ? SSH_AUTH_SUCCESS : SSH_AUTH_DENIED;
    }

    static ssh_channel openChannel(ssh_session session, void *userdata)
    {
        Session *s = of(userdata);
        if (s->channel)
            return nullptr; // one shell a connection
        s->channel = ssh_channel_new(session);
        s->channelCallbacks = {};
        s->channelCallbacks.userdata = s;
        s->channelCallbacks.channel_pty_request_function = ptyRequest;
        s->channelCallbacks.channel_shell_request_function = shellRequest;
        s->channelCallbacks.channel_pty_window_change_function = windowChange;
        s->channelCallbacks.channel_data_function = data;
        s->channelCallbacks.channel_eof_function = closedByClient;
        s->channelCallbacks.channel_close_function = closedByClient;
        ssh_callbacks_init(&s->channelCallbacks);
        ssh_set_channel_callbacks(s->channel, &s->channelCallbacks);
        return s->channel;
    }

    static int ptyRequest(ssh_session, ssh_channel, const char *, int columns, int rows, int, int, void *userdata)
    {
        of(userdata)->window = QSize(columns, rows);
        return 0;
    }

    static int shellRequest(ssh_session, ssh_channel channel, void *userdata)
    {
        Session *s = of(userdata);
        s->shell = std::make_unique<demo::DemoShell>(s->account->user, [channel](const QByteArray &bytes) {
            ssh_channel_write(channel, bytes.constData(), uint32_t(bytes.size()));
        });
        s->shell->resize(s->window);
        s->shell->start();
        return 0;
    }

    static int windowChange(ssh_session, ssh_channel, int columns, int rows, int, int, void *userdata)
    {
        Session *s = of(userdata);
        s->window = QSize(columns, rows);
        if (s->shell)
            s->shell->resize(s->window);
        return 0;
    }

    static int data(ssh_session, ssh_channel, void *bytes, uint32_t length, int, void *userdata)
    {
        Session *s = of(userdata);
        if (s->shell)
            s->shell->input(QByteArray(static_cast<const char *>(bytes), qsizetype(length)));
        return int(length);
    }

    static void closedByClient(ssh_session, ssh_channel, void *userdata) { of(userdata)->closed = true; }

    void serve(const std::atomic<bool> &stopping)
    {
        const int one = 1;
        setsockopt(ssh_get_fd(session), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        serverCallbacks.userdata = this;
        serverCallbacks.auth_password_function = authPassword;
        serverCallbacks.channel_open_request_session_function = openChannel;
        ssh_callbacks_init(&serverCallbacks);
        ssh_set_server_callbacks(session, &serverCallbacks);
        ssh_set_auth_methods(session, SSH_AUTH_METHOD_PASSWORD);

        if (ssh_handle_key_exchange(session) == SSH_OK) {
            ssh_event event = ssh_event_new();
            ssh_event_add_session(event, session);
            // A short poll, so the full-screen program can redraw on time.
            while (!stopping && !closed && ssh_event_dopoll(event, 100) != SSH_ERROR) {
                if (shell) {
                    shell->tick(QDateTime::currentDateTime());
                    if (shell->exited()) {
                        ssh_channel_request_send_exit_status(channel, 0);
                        ssh_channel_send_eof(channel);
                        ssh_channel_close(channel);
                        break;
                    }
                }
            }
            ssh_event_remove_session(event, session);
            ssh_event_free(event);
        }
        if (channel)
            ssh_channel_free(channel);
        ssh_disconnect(session);
        ssh_free(session);
        finished = true;
    }
};

// The host key from the data folder, made there on first start.
ssh_key loadHostKey(const QString &folder)
{
    QDir().mkpath(folder);
    const QByteArray path = QDir(folder).filePath(QStringLiteral("host_ed25519")).toLocal8Bit();
    ssh_key key = nullptr;
    if (QFile::exists(QString::fromLocal8Bit(path))
        && ssh_pki_import_privkey_file(path.constData(), nullptr, nullptr, nullptr, &key) == SSH_OK)
        return key;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK)
        return nullptr;
    if (ssh_pki_export_privkey_file(key, nullptr, nullptr, nullptr, path.constData()) != SSH_OK)
        std::fprintf(stderr, "demo-ssh: cannot keep the host key in %s; it is new each run\n", path.constData());
    else
        QFile::setPermissions(QString::fromLocal8Bit(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

QByteArray fingerprintOf(ssh_key key)
{
    unsigned char *hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != SSH_OK)
        return {};
    char *text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    const QByteArray result(text);
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
    return result;
}

ssh_bind listenOn(ssh_key key, quint16 port)
{
    ssh_bind bind = ssh_bind_new();
    const bool no = false;
    const unsigned int portNumber = port;
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_PROCESS_CONFIG, &no);
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDADDR, "127.0.0.1");
    ssh_bind_options_set(bind, SSH_BIND_OPTIONS_BINDPORT, &portNumber);
    // The bind takes the key it is given.
    if (ssh_bind_options_set(bind, SSH_BIND_OPTIONS_IMPORT_KEY, ssh_key_dup(key)) != SSH_OK
        || ssh_bind_listen(bind) != SSH_OK) {
        std::fprintf(stderr, "demo-ssh: cannot listen on 127.0.0.1:%u: %s\n", port, ssh_get_error(bind));
        ssh_bind_free(bind);
        return nullptr;
    }
    return bind;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo SSH server for the shell questions"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (22)."),
                                        QStringLiteral("port"), QStringLiteral("22"));
    const QCommandLineOption fallbackOption(QStringLiteral("fallback-port"),
                                            QStringLiteral("Port to use when the first cannot be bound."),
                                            QStringLiteral("port"));
    const QCommandLineOption dataOption(
        QStringLiteral("data-dir"), QStringLiteral("Folder that keeps the host key."), QStringLiteral("folder"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/morvane-demo-ssh"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Demo user name."),
                                        QStringLiteral("name"), QStringLiteral("learner"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Demo password."),
                                            QStringLiteral("password"), QStringLiteral("morvane123"));
    parser.addOptions({portOption, fallbackOption, dataOption, userOption, passwordOption});
    parser.process(app);

    const Account account{parser.value(userOption).toUtf8(), parser.value(passwordOption).toUtf8()};
    ssh_key key = loadHostKey(parser.value(dataOption));
    if (!key) {
        std::fprintf(stderr, "demo-ssh: cannot make a host key\n");
        return 1;
    }
    quint16 port = parser.value(portOption).toUShort();
    ssh_bind bind = listenOn(key, port);
    if (!bind && parser.isSet(fallbackOption)) {
        port = parser.value(fallbackOption).toUShort();
        bind = listenOn(key, port);
        if (bind)
            std::printf("demo-ssh: port %s is taken or not allowed, so using %u instead\n",
                        qPrintable(parser.value(portOption)), port);
    }
    if (!bind)
        return 2;
    std::printf("demo-ssh on 127.0.0.1:%u, user %s, password %s, host key %s\n", port, account.user.constData(),
                account.password.constData(), fingerprintOf(key).constData());
    std::fflush(stdout);
    ssh_key_free(key);

    std::atomic<bool> stopping{false};
    std::vector<std::unique_ptr<Session>> sessions;
    for (;;) {
        pollfd fd{ssh_bind_get_fd(bind), POLLIN, 0};
        if (poll(&fd, 1, 500) <= 0) {
            std::erase_if(sessions, [](const std::unique_ptr<Session> &s) {
                if (!s->finished)
                    return false;
                s->thread.join();
                return true;
            });
            continue;
        }
        ssh_session session = ssh_new();
        if (ssh_bind_accept(bind, session) != SSH_OK) {
            ssh_free(session);
            continue;
        }
        auto s = std::make_unique<Session>();
        s->account = &account;
        s->session = session;
        Session *raw = s.get();
        s->thread = std::thread([raw, &stopping] { raw->serve(stopping); });
        sessions.push_back(std::move(s));
    }
}
