#pragma once

#include "shared/terminal/HostKeyStore.h"
#include "shared/terminal/SshTerminalClient.h"

#include <QSize>

#include <chrono>
#include <memory>

namespace morvane {

class SshConnection;

// The SSH terminal client over libssh, on the UI event loop. One session at a
// time: a new connect abandons the attempt or session before it, and an
// abandoned attempt reports nothing.
class IoSshTerminalClient : public SshTerminalClient
{
    Q_OBJECT
public:
    static constexpr quint16 defaultPort = 22;
    static constexpr std::chrono::milliseconds defaultConnectTimeout{10'000};

    explicit IoSshTerminalClient(std::shared_ptr<HostKeyStore> hostKeys, quint16 port = defaultPort,
                                 QObject *parent = nullptr);
    ~IoSshTerminalClient() override;

    QCoro::Task<void> connect(QString host, QString username, QString password) override;
    void disconnect() override;
    void sendCommand(const QString &text) override;
    void resizeTerminal(int width, int height, int pixelWidth, int pixelHeight) override;
    void dispose() override;
    void setOutputPaused(bool paused) override;
    bool hasSession() const override { return m_session != nullptr; }
    // How long an attempt may take from the lookup to the shell.
    void setConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }

private:
    void report(SshTerminalStatus status, const QString &message);
    void onSessionEnded(const QString &host);

    std::shared_ptr<HostKeyStore> m_hostKeys;
    quint16 m_port;
    std::chrono::milliseconds m_connectTimeout = defaultConnectTimeout;
    quint64 m_generation = 0;
    bool m_disposed = false;
    bool m_outputPaused = false;
    // The size the view last asked for; sent right after the shell starts.
    QSize m_terminalSize;
    std::shared_ptr<SshConnection> m_attempt;
    std::shared_ptr<SshConnection> m_session;
};

} // namespace morvane
