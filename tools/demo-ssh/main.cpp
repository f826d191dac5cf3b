// A local SSH server for trying the shell questions by hand: password
// sign-in for one demo user, a pty and the demo shell. Its host key is made
// at first start and kept in the data folder, so the app's recorded key
// stays valid across runs.

#include "DemoShell.h"
#include "server/SshShellServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <libssh/libssh.h>

#include <cstdio>
#include <memory>

namespace {

// Every connection is checked against this single account. main builds it from the options, and
// each DemoSession only points to it, so it must outlive the server; it is declared before the
// server in main and is therefore destroyed after the server's destructor has joined all session
// threads.
struct Account
{
    QByteArray user;
    QByteArray password;
};

// One client connection: the demo shell behind the shared SSH wiring.
class DemoSession : public morvane::sshserver::ShellSession
{
public:
    // The account is not copied: every session of the server shares main's single Account.
    explicit DemoSession(const Account *account)
        : m_account(account)
    {
    }

protected:
    // Runs on the session's own thread during sign-in. Name and password must both match byte for
    // byte; each attempt is printed with its outcome and flushed at once, so it appears even when
    // stdout is a pipe.
    bool checkPassword(const QByteArray &user, const QByteArray &password) override
    {
        const bool ok = m_account->user == user && m_account->password == password;
        std::printf("sign-in as %s: %s\n", user.constData(), ok ? "accepted" : "refused");
        std::fflush(stdout);
        return ok;
    }

    // The shell is made only when the client asks for one, so until then the other hooks do
    // nothing. The writer forwards bytes to the channel. resize() runs before start() with the
    // size from the pty request, or 80x24 if there was none.
    bool startShell() override
    {
        m_shell = std::make_unique<demo::DemoShell>(m_account->user, [this](const QByteArray &bytes) { write(bytes); });
        m_shell->resize(window());
        m_shell->start();
        return true;
    }

    // Guarded because a window change may arrive before a shell has been started.
    void windowChanged(QSize size) override
    {
        if (m_shell)
            m_shell->resize(size);
    }

    // Input that arrives before a shell exists is dropped.
    void received(const QByteArray &bytes) override
    {
        if (m_shell)
            m_shell->input(bytes);
    }

    // Runs on each turn of the poll loop, at least about every 100 ms. tick() lets the shell
    // redraw when due; once the shell reports it has exited, exitShell(0) sends status 0 and
    // closes the channel.
    void idle() override
    {
        if (!m_shell)
            return;
        m_shell->tick(QDateTime::currentDateTime());
        if (m_shell->exited())
            exitShell(0);
    }

private:
    const Account *m_account;
    std::unique_ptr<demo::DemoShell> m_shell;
};

// The host key from the data folder, made there on first start.
ssh_key loadHostKey(const QString &folder)
{
    // mkpath succeeds when the folder already exists, and creates it on the first run so the key
    // can be written.
    QDir().mkpath(folder);
    const QByteArray path = QDir(folder).filePath(QStringLiteral("host_ed25519")).toLocal8Bit();
    ssh_key key = nullptr;
    // A file that exists but cannot be imported falls through to making a new key, which gives the
    // server a different fingerprint.
    if (QFile::exists(QString::fromLocal8Bit(path))
        && ssh_pki_import_privkey_file(path.constData(), nullptr, nullptr, nullptr, &key) == SSH_OK)
        return key;
    if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &key) != SSH_OK)
        return nullptr;
    // Failing to save the key is not fatal: the server still runs with the new key in memory. A
    // saved key is made readable and writable by its owner only.
    if (ssh_pki_export_privkey_file(key, nullptr, nullptr, nullptr, path.constData()) != SSH_OK)
        std::fprintf(stderr, "demo-ssh: cannot keep the host key in %s; it is new each run\n", path.constData());
    else
        QFile::setPermissions(QString::fromLocal8Bit(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

// Returns the SHA-256 fingerprint as text formatted by libssh, or an empty array if hashing fails.
// Both libssh buffers are freed once the text has been copied.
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
    // A short poll, so the full-screen program redraws on time.
    morvane::sshserver::SshShellServer server(
        key, [&account] { return std::make_unique<DemoSession>(&account); }, 100);
    // toUShort yields 0 for text that is not a valid port, and start() takes 0 as any free port;
    // for example, --port abc listens on whatever port the system picks.
    const QString wanted = parser.value(portOption);
    quint16 port = server.start(wanted.toUShort());
    if (!port)
        std::fprintf(stderr, "demo-ssh: cannot listen on 127.0.0.1:%s: %s\n", qPrintable(wanted),
                     qPrintable(server.error()));
    // The first failure is always reported, and the fallback port is tried only when
    // --fallback-port was given.
    if (!port && parser.isSet(fallbackOption)) {
        const QString fallback = parser.value(fallbackOption);
        port = server.start(fallback.toUShort());
        if (port)
            std::printf("demo-ssh: port %s is taken or not allowed, so using %u instead\n", qPrintable(wanted), port);
        else
            std::fprintf(stderr, "demo-ssh: cannot listen on 127.0.0.1:%s: %s\n", qPrintable(fallback),
                         qPrintable(server.error()));
    }
    // Exit code 2 means no port could be bound; code 1 means there is no host key.
    if (!port)
        return 2;
    std::printf("demo-ssh on 127.0.0.1:%u, user %s, password %s, host key %s\n", port, account.user.constData(),
                account.password.constData(), fingerprintOf(key).constData());
    std::fflush(stdout);
    // The server holds its own copy of the key and the fingerprint has already been printed, so
    // main's key can be freed here.
    ssh_key_free(key);
    return app.exec();
}
