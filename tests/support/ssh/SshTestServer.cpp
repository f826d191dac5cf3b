/*
 * Runs the scripted shell behind each SSH connection and keeps a shared record of what clients
 * sent. start() builds SshShellServer with the host key and a factory that counts the connection
 * and returns a new Session pointing back at this object. Each Session callback writes into
 * m_record under m_mutex, and record() copies that out for the test thread. The refusal flags and
 * the greeting are read inside each callback, so they can be set before or between connections.
 * The destructor stops the server before the members go away.
 */
#include "support/ssh/SshTestServer.h"

#include "server/SshShellServer.h"

#include <libssh/libssh.h>

#include <algorithm>

namespace morvane::test {

struct SshTestServer::KeyHolder
{
    // Freed when the holder dies; m_server is declared after m_key, so it is destroyed first while
    // it still holds this raw key.
    ssh_key key = nullptr;
    ~KeyHolder() { ssh_key_free(key); }
};

const QByteArray &SshTestServer::floodPattern()
{
    // Built once, on the first call: each pass appends a numbered coloured line and a listing
    // line. The loop stops once the text reaches 64 KiB, so the pattern ends on a whole line a
    // little past that size.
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

// The scripted shell of one connection; it writes what it sees to the record.
class SshTestServer::Session : public sshserver::ShellSession
{
public:
    explicit Session(SshTestServer *server)
        : m_server(server)
    {
    }

protected:
    // Every attempt is recorded before the comparison, so tests also see wrong users and
    // passwords. Both must match exactly, spaces included, as the default password shows.
    bool checkPassword(const QByteArray &user, const QByteArray &password) override
    {
        std::lock_guard lock(m_server->m_mutex);
        m_server->m_record.users << QString::fromUtf8(user);
        m_server->m_record.passwords << QString::fromUtf8(password);
        return QString::fromUtf8(user) == m_server->m_user && QString::fromUtf8(password) == m_server->m_password;
    }

    bool acceptPty(const QByteArray &term, QSize size, QSize pixels) override
    {
        // The flag is atomic, so it is read before taking the lock; a refused pty records nothing.
        if (m_server->m_refusePty)
            return false;
        std::lock_guard lock(m_server->m_mutex);
        m_server->m_record.term = QString::fromUtf8(term);
        m_server->m_record.ptySize = size;
        m_server->m_record.ptyPixels = pixels;
        return true;
    }

    bool startShell() override
    {
        if (m_server->m_refuseShell)
            return false;
        // The greeting is copied under the lock and written after the lock is released, so the
        // write never holds m_mutex.
        QByteArray greeting;
        {
            std::lock_guard lock(m_server->m_mutex);
            ++m_server->m_record.shells;
            greeting = m_server->m_greeting;
        }
        if (!greeting.isEmpty())
            write(greeting);
        return true;
    }

    void windowChanged(QSize size) override
    {
        std::lock_guard lock(m_server->m_mutex);
        m_server->m_record.windowChanges << size;
    }

    void closedByClient() override
    {
        std::lock_guard lock(m_server->m_mutex);
        ++m_server->m_record.closedByClient;
    }

    // Input is recorded raw, then echoed byte by byte. A CR echoes CR LF and runs the line
    // gathered so far; any other byte, LF included, joins the line. Typing size and then CR echoes
    // the four letters, then CR LF, then the size reply and a prompt.
    void received(const QByteArray &input) override
    {
        {
            std::lock_guard lock(m_server->m_mutex);
            m_server->m_record.input += input;
        }
        for (char ch : input) {
            if (ch == '\r') {
                write("\r\n");
                run(m_line);
                m_line.clear();
            } else {
                m_line += ch;
                write(QByteArray(1, ch));
            }
        }
    }

    // Writes the next part of a flood as far as the client's window allows.
    void idle() override
    {
        // Each chunk is no larger than the rest of the count, the bytes left before the pattern
        // wraps, the client's window or 32 KiB. For flood 100000 with a wide window, the first
        // chunk is 32768 bytes from offset 0, and later offsets wrap modulo the pattern size. A
        // zero window or a write that sends nothing ends this call, and the next call resumes from
        // the saved counters.
        const QByteArray &pattern = SshTestServer::floodPattern();
        while (m_floodLeft > 0) {
            const quint32 window = windowSize();
            if (window == 0)
                return;
            const qint64 at = m_floodOffset % pattern.size();
            const qint64 n = std::min<qint64>({m_floodLeft, pattern.size() - at, qint64(window), 32 * 1024});
            const int written = write(pattern.mid(at, n));
            if (written <= 0)
                return;
            m_floodLeft -= written;
            m_floodOffset += written;
            if (m_floodLeft == 0)
                write("\r\nflood-done\r\n$ ");
        }
    }

private:
    // Unknown and empty lines only get a prompt. flood leaves its prompt to idle() after the last
    // byte, and exit ends the shell with no prompt. A flood count that doesn't parse becomes 0, so
    // nothing is sent and no prompt follows.
    void run(const QByteArray &command)
    {
        if (command == "split") {
            write("echo:\xe4\xb8");
            write("\xad\r\n");
        } else if (command == "mixed") {
            write("out-1\r\n");
            writeStderr("err-1\r\n");
            write("out-2\r\n");
        } else if (command == "colors") {
            write("\x1b[31mred\x1b[0m \x1b[38;5;82mg256\x1b[0m \x1b[38;2;10;20;30mrgb\x1b[0m\r\n");
        } else if (command == "wide") {
            write("\xe4\xb8\xad\xe6\x96\x87|\r\n");
        } else if (command == "size") {
            write("size " + QByteArray::number(window().width()) + "x" + QByteArray::number(window().height())
                  + "\r\n");
        } else if (command == "query") {
            write("\x1b[6n");
        } else if (command.startsWith("flood ")) {
            m_floodLeft = command.mid(6).toLongLong();
            m_floodOffset = 0;
            return;
        } else if (command == "exit") {
            exitShell(0);
            return;
        }
        write("$ ");
    }

    SshTestServer *m_server;
    QByteArray m_line;
    // Bytes of the current flood still to send, and how far into the pattern it has got; both
    // restart with each flood command.
    qint64 m_floodLeft = 0;
    qint64 m_floodOffset = 0;
};

SshTestServer::SshTestServer(QString user, QString password)
    : m_user(std::move(user))
    , m_password(std::move(password))
    , m_key(std::make_unique<KeyHolder>())
{
    // The key is made once per server, so each new server presents a different host key.
    ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &m_key->key);
}

SshTestServer::~SshTestServer()
{
    stop();
}

QString SshTestServer::hostKeyBase64() const
{
    char *b64 = nullptr;
    // On export failure the result is an empty string; otherwise the libssh buffer is freed after
    // it is copied into a QString.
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
    // The factory counts each accepted connection under the lock before it makes that connection's
    // Session.
    m_server = std::make_unique<sshserver::SshShellServer>(
        m_key->key,
        [this] {
            {
                std::lock_guard lock(m_mutex);
                ++m_record.connections;
            }
            return std::make_unique<Session>(this);
        },
        20);
    m_port = m_server->start(0);
    return m_port;
}

void SshTestServer::stop()
{
    // Does nothing when start() was never called, which the destructor relies on.
    if (m_server)
        m_server->stop();
}

} // namespace morvane::test
