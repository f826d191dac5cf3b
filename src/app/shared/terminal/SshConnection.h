#pragma once

#include "shared/terminal/HostKeyStore.h"

#include <QByteArray>
#include <QHostInfo>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

#include <chrono>
#include <coroutine>
#include <functional>
#include <optional>

namespace morvane {

// One libssh session with one shell channel, non-blocking on the UI event
// loop. open() walks the connect steps, waking on socket activity; once open,
// the shell's stdout and stderr arrive through the channel data callbacks
// (each stream with its own UTF-8 decoder, in arrival order) and are handed
// out by `received` only after startDelivering(). libssh is never re-entered
// from our own signals: callbacks only queue, and signals are emitted after
// libssh has returned.
class SshConnection : public QObject
{
    Q_OBJECT
public:
    // Returns an error text to refuse the host, or empty to go on.
    using HostKeyCheck = std::function<QString(const HostKey &key)>;

    explicit SshConnection(QObject *parent = nullptr);
    ~SshConnection() override;

    // Empty on success; otherwise the reason. When cancelled() is true
    // afterwards, the result means nothing. The whole opening, from the name
    // lookup to the shell, has `timeout` to finish.
    QCoro::Task<QString> open(QString host, QString username, QString password, quint16 port, HostKeyCheck checkHostKey,
                              std::chrono::milliseconds timeout);

    // Stops an attempt at its next step; the attempt then frees its objects.
    void cancel();
    bool cancelled() const { return m_cancelled; }

    void startDelivering();
    void write(const QByteArray &bytes);
    void resize(int columns, int rows);
    void setPaused(bool paused);
    // Frees the channel and the session; nothing is emitted afterwards.
    void close();
    bool ended() const { return m_ended; }

signals:
    void received(const QString &text);
    // All that arrived has been handed out by `received` and nothing more is
    // waiting on the socket: a burst of output has ended, for now.
    void drained();
    // The remote side closed the channel or the link broke, after the last
    // of the shell's output was received. Emitted once.
    void remoteEnded();

private:
    // Suspends the connect steps until socket activity or a cancel.
    struct Wake
    {
        SshConnection *connection;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { connection->m_waiter = handle; }
        void await_resume() const noexcept {}
    };
    Wake waitForActivity();
    void wake();
    QCoro::Task<int> repeat(const std::function<int()> &step);
    QString sshError(const QString &fallback) const;
    bool interrupted() const { return m_cancelled || !m_timeoutText.isEmpty(); }
    void createNotifiers();
    void updateWriteNotifier();
    void onReadable();
    void onWritable();
    void pump();
    bool socketEmpty() const;
    void flushWrites();
    void deliver();
    void markEnded();
    void freeNotifiers();

    static int onData(ssh_session, ssh_channel, void *data, uint32_t len, int isStderr, void *userdata);
    static void onEof(ssh_session, ssh_channel, void *userdata);

    ssh_session m_session = nullptr;
    ssh_channel m_channel = nullptr;
    ssh_channel_callbacks_struct m_callbacks{};
    QPointer<QSocketNotifier> m_readNotifier;
    QPointer<QSocketNotifier> m_writeNotifier;
    bool m_tcpConnected = false;
    bool m_cancelled = false;
    bool m_live = false; // shell open and not closed by us
    bool m_ended = false; // the remote side closed or the link broke
    bool m_delivering = false;
    bool m_deliveryStarted = false;
    bool m_inPump = false;
    bool m_paused = false;
    bool m_endAnnounced = false;
    bool m_burst = false; // output received since the socket was last found empty
    QString m_timeoutText; // set when the opening ran out of time
    QStringDecoder m_stdoutDecoder{QStringDecoder::Utf8};
    QStringDecoder m_stderrDecoder{QStringDecoder::Utf8};
    std::coroutine_handle<> m_waiter;
    std::optional<QHostInfo> m_hostInfo;
    QStringList m_incoming;
    QByteArray m_outgoing;
};

} // namespace morvane
