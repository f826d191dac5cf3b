/*
 * Runs an SSH terminal session by driving one SshConnection per attempt from a coroutine. connect
 * trims and checks the inputs, reports progress and opens the connection with a host key check
 * against the store. On success it keeps the connection as the session and forwards its output,
 * drain and end signals. m_attempt holds the connection while it opens and m_session once its
 * shell is up; disconnect cancels the first and closes the second. A generation counter and a
 * QPointer let the coroutine notice after each emit that it was superseded or destroyed.
 */
#include "shared/terminal/IoSshTerminalClient.h"

#include "shared/terminal/SshConnection.h"

#include <QPointer>

namespace morvane {

std::unique_ptr<SshTerminalClient> createSshTerminalClient()
{
    // The default client keeps host keys in the INI file in the app's data folder and uses port
    // 22.
    return std::make_unique<IoSshTerminalClient>(std::make_shared<SettingsHostKeyStore>());
}

IoSshTerminalClient::IoSshTerminalClient(std::shared_ptr<HostKeyStore> hostKeys, quint16 port, QObject *parent)
    : SshTerminalClient(parent)
    , m_hostKeys(std::move(hostKeys))
    , m_port(port)
{
}

IoSshTerminalClient::~IoSshTerminalClient()
{
    // Signals are blocked first, so nothing reaches listeners while the object is being torn down.
    blockSignals(true);
    disconnect();
}

void IoSshTerminalClient::report(SshTerminalStatus status, const QString &message)
{
    emit events(SshTerminalEvent{status, message});
}

QCoro::Task<void> IoSshTerminalClient::connect(QString host, QString username, QString password)
{
    // After dispose, connect does nothing and reports nothing.
    if (m_disposed)
        co_return;
    host = host.trimmed();
    username = username.trimmed();
    if (host.isEmpty()) {
        report(SshTerminalStatus::error, QStringLiteral("Please enter the target IP address"));
        co_return;
    }
    if (username.isEmpty()) {
        report(SshTerminalStatus::error, QStringLiteral("Please enter the SSH username"));
        co_return;
    }
    if (password.isEmpty()) {
        report(SshTerminalStatus::error, QStringLiteral("Please enter the SSH password"));
        co_return;
    }

    // Each call takes a new generation; an older suspended call sees the count moved on and stops.
    const quint64 generation = ++m_generation;
    const QPointer<IoSshTerminalClient> self(this);
    // Listeners may connect again, disconnect or destroy us from inside a signal.
    const auto current = [&] { return self && m_generation == generation; };

    report(SshTerminalStatus::connecting, {});
    // A listener of the status may have started another connect or destroyed us.
    if (!current())
        co_return;
    emit output(QStringLiteral("Connecting to %1:%2 ...\r\n").arg(host).arg(m_port));
    if (!current())
        co_return;

    // Any earlier attempt or session is dropped before this one starts; a cancelled earlier
    // attempt ends silently through its cancelled() check.
    disconnect();
    // deleteLater rather than delete, since the last reference can be dropped while the connection
    // is still emitting one of its own signals.
    const std::shared_ptr<SshConnection> connection(new SshConnection, [](SshConnection *c) { c->deleteLater(); });
    m_attempt = connection;
    const QString hostKeyRefusal = QStringLiteral("Host key for %1 does not match the recorded key").arg(host);
    // The first key seen for a host is recorded; on later connections the key must equal the
    // recorded one in both type and base64.
    const auto checkHostKey = [hostKeys = m_hostKeys, host, hostKeyRefusal](const HostKey &key) -> QString {
        const std::optional<HostKey> recorded = hostKeys->find(host);
        if (!recorded) {
            hostKeys->record(host, key);
            return {};
        }
        return *recorded != key ? hostKeyRefusal : QString();
    };
    const QString failure = co_await connection->open(host, username, password, m_port, checkHostKey, m_connectTimeout);
    // A later connect, a disconnect or our destruction abandoned this attempt.
    if (connection->cancelled())
        co_return;
    // Whatever the outcome, the attempt is no longer pending.
    m_attempt.reset();

    if (!failure.isEmpty()) {
        // Frees the libssh session now rather than when the last reference goes.
        connection->close();
        const QString text = QStringLiteral("Connection failed: ") + failure;
        report(SshTerminalStatus::error, text);
        // The status is reported first; the terminal line is written only if that report left this
        // attempt current.
        if (current())
            emit output(text + QStringLiteral("\r\n"));
        co_return;
    }

    // From here hasSession is true and sendCommand writes to this connection.
    m_session = connection;
    // A pause asked for before the shell opened carries over.
    connection->setPaused(m_outputPaused);
    QObject::connect(connection.get(), &SshConnection::received, this, &SshTerminalClient::output);
    QObject::connect(connection.get(), &SshConnection::drained, this, &SshTerminalClient::outputDrained);
    QObject::connect(connection.get(), &SshConnection::remoteEnded, this, [this, host] { onSessionEnded(host); });
    // The pty was asked for at 80 x 24; the view is usually another size.
    if (m_terminalSize.isValid())
        connection->resize(m_terminalSize.width(), m_terminalSize.height());
    // Beyond current, a listener may have replaced or dropped the session.
    const auto stillOurs = [&] { return current() && m_session == connection; };
    report(SshTerminalStatus::connected, QStringLiteral("Connected to ") + host);
    if (!stillOurs())
        co_return;
    emit output(QStringLiteral("Connected to %1 as %2\r\n").arg(host, username));
    if (!stillOurs())
        co_return;
    // Output received since the shell opened is handed out only now, so it appears after the
    // connected lines.
    connection->startDelivering();
}

void IoSshTerminalClient::disconnect()
{
    if (m_attempt) {
        // The attempt's coroutine ends at its next step.
        m_attempt->cancel();
        m_attempt.reset();
    }
    if (m_session) {
        // Connections are cut before close, so a closing session can no longer reach output or
        // onSessionEnded.
        QObject::disconnect(m_session.get(), nullptr, this, nullptr);
        m_session->close();
        m_session.reset();
    }
}

void IoSshTerminalClient::onSessionEnded(const QString &host)
{
    // The shell exited or the link broke: the session is gone, and typing
    // now asks for a new connection.
    disconnect();
    // Reported after disconnect, so hasSession is already false when listeners see the error.
    report(SshTerminalStatus::error, QStringLiteral("Connection to %1 closed").arg(host));
}

void IoSshTerminalClient::sendCommand(const QString &text)
{
    // Empty text sends nothing and reports nothing.
    if (text.isEmpty())
        return;
    if (!m_session) {
        const QString message = QStringLiteral("Please connect to SSH first");
        report(SshTerminalStatus::error, message);
        emit output(message + QStringLiteral("\r\n"));
        return;
    }
    // The connection queues the bytes and flushes as much as the channel window takes.
    m_session->write(text.toUtf8());
}

void IoSshTerminalClient::resizeTerminal(int width, int height, int pixelWidth, int pixelHeight)
{
    // libssh 0.10 has no public call that sends pixel sizes; the cells are what shells use.
    Q_UNUSED(pixelWidth)
    Q_UNUSED(pixelHeight)
    if (width < 1 || height < 1)
        return;
    // Kept even with no session; sizes below 1 were ignored above and leave the last good size in
    // place.
    m_terminalSize = QSize(width, height);
    if (m_session)
        m_session->resize(width, height);
}

void IoSshTerminalClient::setOutputPaused(bool paused)
{
    // Stored as well, for sessions opened later.
    m_outputPaused = paused;
    if (m_session)
        m_session->setPaused(paused);
}

void IoSshTerminalClient::dispose()
{
    // Unlike the destructor, this disconnects before blocking signals; from then on connect
    // returns at once.
    disconnect();
    m_disposed = true;
    blockSignals(true);
}

} // namespace morvane
