/*
 * Drives one libssh session and shell channel in non-blocking mode on the Qt event loop. open() is
 * a coroutine that runs each libssh step through repeat(), which suspends on a Wake awaiter until
 * a socket notifier, the lookup, the timeout or cancel() calls wake(); interrupted() is checked
 * after every wake. Once m_live is set, the notifiers call pump() instead, which polls the channel
 * so the data callbacks fill m_incoming, flushes m_outgoing, and then lets deliver() hand the
 * queue out through received. After markEnded, remoteEnded follows once the queue is empty.
 * close() frees everything and is called by cancel(), the destructor and the owner.
 */
#include "shared/terminal/SshConnection.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTimer>

#include <sys/ioctl.h>

namespace morvane {

namespace {

constexpr auto terminalType = "xterm-256color";
constexpr int initialColumns = 80;
// The pty is first asked for at this size, before the view's own size is known.
constexpr int initialRows = 24;

} // namespace

SshConnection::SshConnection(QObject *parent)
    : QObject(parent)
{
}

SshConnection::~SshConnection()
{
    close();
}

SshConnection::Wake SshConnection::waitForActivity()
{
    // The awaiter stores the coroutine handle in m_waiter; only one step waits at a time.
    return Wake{this};
}

// exchange clears m_waiter before resuming, so a wake with nobody waiting, or a second wake, does
// nothing.
void SshConnection::wake()
{
    // Runs from the event loop (a notifier, a timer, a lookup), never from inside libssh.
    if (std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

QCoro::Task<int> SshConnection::repeat(const std::function<int()> &step)
{
    // For example, ssh_connect returns SSH_AGAIN while the TCP connect or key exchange is under
    // way; the loop waits for activity and calls it again.
    for (;;) {
        const int rc = step();
        // A step may leave bytes unsent inside libssh, so the write notifier is rearmed after each
        // call.
        updateWriteNotifier();
        if (rc != SSH_AGAIN && rc != SSH_AUTH_AGAIN)
            co_return rc;
        co_await waitForActivity();
        // A cancel or timeout becomes SSH_ERROR; open checks interrupted() to tell it apart from a
        // real failure.
        if (interrupted())
            co_return SSH_ERROR;
    }
}

QString SshConnection::sshError(const QString &fallback) const
{
    // Uses libssh's own error text when there is one, else the caller's fallback.
    const QString text = m_session ? QString::fromUtf8(ssh_get_error(m_session)).trimmed() : QString();
    return text.isEmpty() ? fallback : text;
}

QCoro::Task<QString> SshConnection::open(QString host, QString username, QString password, quint16 port,
                                         HostKeyCheck checkHostKey, std::chrono::milliseconds timeout)
{
    // A host that takes the connection and then says nothing would keep the
    // learner waiting for ever.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, this, [this, host, timeout] {
        // For example, 10000 ms reads as 10 s, while 2500 ms stays in ms.
        m_timeoutText = timeout.count() % 1000 == 0
            ? QStringLiteral("No answer from %1 within %2 s").arg(host).arg(timeout.count() / 1000)
            : QStringLiteral("No answer from %1 within %2 ms").arg(host).arg(timeout.count());
        // Not from inside the timer: the attempt may end and take the timer with it.
        QTimer::singleShot(0, this, [this] { wake(); });
    });
    // Started before the lookup, so the whole opening counts against the timeout.
    timer.start(timeout);
    m_session = ssh_new();
    if (!m_session)
        co_return QStringLiteral("Cannot create an SSH session");

    // libssh would read "user@host" as a user name, and refuses texts that
    // are not host names with an empty error: both get our own text.
    const QString invalidHost = QStringLiteral("Invalid host: ") + host;
    // The text is set as the host even when it is a name, which tests it; a name is replaced by
    // its looked-up address below.
    if (host.contains(QLatin1Char('@'))
        || ssh_options_set(m_session, SSH_OPTIONS_HOST, host.toUtf8().constData()) != SSH_OK)
        co_return invalidHost;

    // libssh resolves names with a blocking lookup inside ssh_connect; resolve
    // here without blocking the UI and give it the address.
    if (QHostAddress(host).isNull()) {
        // The callback stores the result and wakes; the loop waits until a result is in and ends
        // early on timeout or cancel.
        QHostInfo::lookupHost(host, this, [this](const QHostInfo &result) {
            m_hostInfo = result;
            wake();
        });
        while (!m_hostInfo) {
            co_await waitForActivity();
            if (interrupted())
                co_return m_timeoutText;
        }
        const QList<QHostAddress> addresses = m_hostInfo->addresses();
        if (m_hostInfo->error() != QHostInfo::NoError || addresses.isEmpty())
            co_return QStringLiteral("Cannot resolve host ") + host;
        QHostAddress address = addresses.first();
        // An IPv4 address is preferred when there is one; otherwise the first address is used.
        for (const QHostAddress &candidate : addresses) {
            if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
                address = candidate;
                break;
            }
        }
        if (ssh_options_set(m_session, SSH_OPTIONS_HOST, address.toString().toUtf8().constData()) != SSH_OK)
            co_return invalidHost;
    }

    // USER after HOST, so nothing in the host text can change the user.
    const unsigned int portNumber = port;
    // The options take pointers, so the values live in named variables.
    const int no = 0;
    const int yes = 1;
    if (ssh_options_set(m_session, SSH_OPTIONS_USER, username.toUtf8().constData()) != SSH_OK)
        co_return QStringLiteral("Invalid username: ") + username;
    ssh_options_set(m_session, SSH_OPTIONS_PORT, &portNumber);
    // Config files are not processed, so only the options set here apply.
    ssh_options_set(m_session, SSH_OPTIONS_PROCESS_CONFIG, &no);
    ssh_options_set(m_session, SSH_OPTIONS_NODELAY, &yes);
    // Non-blocking: each libssh call returns SSH_AGAIN instead of waiting, and repeat() waits for
    // the socket.
    ssh_set_blocking(m_session, 0);

    int rc = co_await repeat([this] {
        const int result = ssh_connect(m_session);
        // The socket exists only once ssh_connect has started; later calls return at once because
        // the notifiers already exist.
        createNotifiers();
        return result;
    });
    if (interrupted())
        co_return m_timeoutText;
    if (rc != SSH_OK)
        co_return sshError(QStringLiteral("Cannot connect to ") + host);

    // The host key is checked before anything secret is sent.
    ssh_key serverKey = nullptr;
    // The host key is read right after the key exchange, before the password is sent.
    if (ssh_get_server_publickey(m_session, &serverKey) != SSH_OK)
        co_return sshError(QStringLiteral("The server sent no host key"));
    char *base64 = nullptr;
    HostKey key;
    key.type = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(serverKey)));
    if (ssh_pki_export_pubkey_base64(serverKey, &base64) == SSH_OK)
        key.base64 = QString::fromLatin1(base64);
    ssh_string_free_char(base64);
    ssh_key_free(serverKey);
    // Both the export failing and an empty export end the attempt here.
    if (key.base64.isEmpty())
        co_return QStringLiteral("The server's host key cannot be read");
    // The check may record the key when the host is seen for the first time.
    const QString refusal = checkHostKey(key);
    if (!refusal.isEmpty())
        co_return refusal;

    // Kept in one buffer that outlives every repeated call of the step below.
    const QByteArray passwordBytes = password.toUtf8();
    rc = co_await repeat(
        [this, &passwordBytes] { return ssh_userauth_password(m_session, nullptr, passwordBytes.constData()); });
    if (interrupted())
        co_return m_timeoutText;
    // Denied and partial answers get our own text naming the user; other failures use libssh's
    // text.
    if (rc == SSH_AUTH_DENIED || rc == SSH_AUTH_PARTIAL)
        co_return QStringLiteral("Authentication failed for ") + username;
    if (rc != SSH_AUTH_SUCCESS)
        co_return sshError(QStringLiteral("Authentication failed"));

    m_channel = ssh_channel_new(m_session);
    if (!m_channel)
        co_return sshError(QStringLiteral("Cannot create a channel"));
    // The callbacks are a member, so they stay valid for as long as the channel uses them.
    m_callbacks = {};
    m_callbacks.userdata = this;
    m_callbacks.channel_data_function = &SshConnection::onData;
    m_callbacks.channel_eof_function = &SshConnection::onEof;
    // Close is treated like EOF: either one ends the session.
    m_callbacks.channel_close_function = &SshConnection::onEof;
    // ssh_callbacks_init fills in the struct size that libssh checks.
    ssh_callbacks_init(&m_callbacks);
    ssh_set_channel_callbacks(m_channel, &m_callbacks);

    rc = co_await repeat([this] { return ssh_channel_open_session(m_channel); });
    if (interrupted())
        co_return m_timeoutText;
    if (rc != SSH_OK)
        co_return QStringLiteral("The server refused the session channel");

    rc = co_await repeat(
        [this] { return ssh_channel_request_pty_size(m_channel, terminalType, initialColumns, initialRows); });
    if (interrupted())
        co_return m_timeoutText;
    if (rc != SSH_OK)
        co_return QStringLiteral("The server refused the pseudo-terminal");

    rc = co_await repeat([this] { return ssh_channel_request_shell(m_channel); });
    if (interrupted())
        co_return m_timeoutText;
    if (rc != SSH_OK)
        co_return QStringLiteral("The server refused the shell");

    // From here the notifiers go to pump instead of waking the opening steps.
    m_live = true;
    // A shell that closed during the opening is marked ended at once; remoteEnded then comes from
    // the first deliver.
    if (m_ended || ssh_channel_is_closed(m_channel))
        markEnded();
    co_return {};
}

void SshConnection::cancel()
{
    if (m_cancelled)
        return;
    // Set first, so a second cancel returns at once.
    m_cancelled = true;
    // The attempt is suspended between steps (never inside libssh), and every
    // step looks at m_cancelled before touching the session again.
    close();
    // Wake the waiting step from the event loop, never from inside the caller.
    QTimer::singleShot(0, this, [this] { wake(); });
}

void SshConnection::createNotifiers()
{
    if (m_readNotifier || !m_session)
        return;
    const socket_t fd = ssh_get_fd(m_session);
    if (fd == SSH_INVALID_SOCKET)
        return;
    // Both notifiers watch the same socket; updateWriteNotifier turns the write one on and off.
    m_readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    m_writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    QObject::connect(m_readNotifier, &QSocketNotifier::activated, this, &SshConnection::onReadable);
    QObject::connect(m_writeNotifier, &QSocketNotifier::activated, this, &SshConnection::onWritable);
}

void SshConnection::updateWriteNotifier()
{
    if (!m_writeNotifier || !m_session)
        return;
    // A writable socket fires all the time: listen only while the TCP connect
    // runs or while libssh or we hold unsent bytes the window can take.
    const bool pending = (ssh_get_poll_flags(m_session) & SSH_WRITE_PENDING) != 0;
    const bool queued = m_live && !m_outgoing.isEmpty() && m_channel && ssh_channel_window_size(m_channel) > 0;
    // For example, while the TCP connect is still in progress m_tcpConnected is false, so the
    // notifier listens for the moment it completes.
    m_writeNotifier->setEnabled(!m_tcpConnected || pending || queued);
}

void SshConnection::onReadable()
{
    // While paused, incoming data stays on the socket and nothing is polled.
    if (m_live) {
        if (!m_paused)
            pump();
    } else
        wake();
}

void SshConnection::onWritable()
{
    // The first writable signal means the TCP connect finished; after that writability only
    // matters for pending bytes.
    m_tcpConnected = true;
    if (m_live)
        pump();
    else {
        updateWriteNotifier();
        wake();
    }
}

void SshConnection::pump()
{
    // m_inPump is true only during the poll; flushWrites also holds back while it is set.
    if (!m_live || m_ended || m_inPump)
        return;
    if (!m_paused) {
        m_inPump = true;
        // A timeout of 0 reads what is already there and runs onData and onEof without waiting.
        const int rc = ssh_channel_poll(m_channel, 0);
        m_inPump = false;
        if (rc == SSH_ERROR || rc == SSH_EOF || m_ended || ssh_channel_is_closed(m_channel))
            markEnded();
    }
    flushWrites();
    updateWriteNotifier();
    // The burst flag carries across pumps until a drain is announced.
    m_burst = m_burst || !m_incoming.isEmpty();
    // Decided before deliver, because listeners may pause, close or destroy the connection during
    // it.
    const bool drained = m_burst && !m_paused && !m_ended && socketEmpty();
    const QPointer<SshConnection> self(this);
    deliver();
    // For example, output arrives, the socket is then empty and nothing is paused: after the queue
    // is delivered, drained fires once and the burst resets.
    if (drained && self && m_live && m_incoming.isEmpty()) {
        m_burst = false;
        emit this->drained();
    }
}

bool SshConnection::socketEmpty() const
{
    int pending = 0;
    // FIONREAD on the libssh socket; a failed ioctl or a missing session counts as not empty.
    return m_session && ioctl(ssh_get_fd(m_session), FIONREAD, &pending) == 0 && pending == 0;
}

void SshConnection::startDelivering()
{
    m_deliveryStarted = true;
    deliver();
}

void SshConnection::deliver()
{
    // m_delivering stops nested delivery when a received listener writes or resizes.
    if (!m_deliveryStarted || m_delivering || !m_live)
        return;
    m_delivering = true;
    const QPointer<SshConnection> self(this);
    while (!m_incoming.isEmpty()) {
        // The chunk is taken out before the emit, so a nested call never hands it out twice.
        const QString chunk = m_incoming.takeFirst();
        emit received(chunk);
        // A listener may have closed or destroyed us.
        if (!self || !m_live)
            return;
    }
    m_delivering = false;
    // remoteEnded comes only after the queue is empty, and only once.
    if (m_ended && !m_endAnnounced) {
        m_endAnnounced = true;
        emit remoteEnded();
    }
}

void SshConnection::write(const QByteArray &bytes)
{
    if (!m_live || m_ended)
        return;
    // Appended, then flushed as far as the window allows; the rest waits for the write notifier.
    m_outgoing += bytes;
    flushWrites();
    updateWriteNotifier();
    deliver();
}

void SshConnection::flushWrites()
{
    while (m_live && !m_ended && !m_inPump && !m_outgoing.isEmpty()) {
        const int written = ssh_channel_write(m_channel, m_outgoing.constData(), uint32_t(m_outgoing.size()));
        if (written == SSH_ERROR) {
            markEnded();
            return;
        }
        // 0 means the window is full; the write notifier resumes the flush later.
        if (written <= 0)
            return;
        // Partial writes are kept: for example, with 100 bytes queued and 60 written, 40 stay.
        m_outgoing.remove(0, written);
    }
}

void SshConnection::resize(int columns, int rows)
{
    if (!m_live || m_ended)
        return;
    // A failed pty resize is treated as a broken link.
    if (ssh_channel_change_pty_size(m_channel, columns, rows) == SSH_ERROR)
        markEnded();
    updateWriteNotifier();
    deliver();
}

void SshConnection::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    // Before the shell is live, only the flag is kept; open applies nothing further.
    if (!m_live || m_ended)
        return;
    if (m_readNotifier)
        m_readNotifier->setEnabled(!paused);
    // Resuming polls at once, since data may already be waiting in libssh or on the socket.
    if (!paused)
        pump();
}

void SshConnection::markEnded()
{
    // Reading stops and later writes are dropped; `remoteEnded` follows once the
    // output already received is delivered.
    m_ended = true;
    m_outgoing.clear();
    // Only while live; when not live, close frees the notifiers.
    if (m_live)
        freeNotifiers();
}

void SshConnection::freeNotifiers()
{
    for (QSocketNotifier *notifier : {m_readNotifier.data(), m_writeNotifier.data()}) {
        if (notifier) {
            notifier->setEnabled(false);
            // deleteLater, since this can run from inside a notifier's own activated signal.
            notifier->deleteLater();
        }
    }
    m_readNotifier.clear();
    m_writeNotifier.clear();
}

void SshConnection::close()
{
    // Cleared first, so pump, deliver and write all stop.
    m_live = false;
    m_incoming.clear();
    m_outgoing.clear();
    freeNotifiers();
    if (m_channel) {
        // The channel is freed before the session it belongs to.
        ssh_channel_close(m_channel);
        ssh_channel_free(m_channel);
        m_channel = nullptr;
    }
    if (m_session) {
        ssh_disconnect(m_session);
        ssh_free(m_session);
        m_session = nullptr;
    }
}

int SshConnection::onData(ssh_session, ssh_channel, void *data, uint32_t len, int isStderr, void *userdata)
{
    auto *self = static_cast<SshConnection *>(userdata);
    // Separate decoders keep a multibyte character split across packets whole within its own
    // stream.
    QStringDecoder &decoder = isStderr ? self->m_stderrDecoder : self->m_stdoutDecoder;
    QString text = decoder.decode(QByteArrayView(static_cast<const char *>(data), qsizetype(len)));
    if (!text.isEmpty()) {
        // Both streams share one queue, so their order is the order of arrival.
        if (self->m_incoming.isEmpty())
            self->m_incoming.append(std::move(text));
        else
            self->m_incoming.last() += text;
    }
    // Every byte is taken; an incomplete character stays inside the decoder.
    return int(len);
}

void SshConnection::onEof(ssh_session, ssh_channel, void *userdata)
{
    // Only a flag: libssh is still running; the pump ends the session after it returns.
    static_cast<SshConnection *>(userdata)->m_ended = true;
}

} // namespace morvane
