#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace morvane {

enum class SshTerminalStatus { idle, connecting, connected, error };

struct SshTerminalEvent
{
    SshTerminalStatus status = SshTerminalStatus::idle;
    QString message;

    bool operator==(const SshTerminalEvent &) const = default;
};

// An interactive SSH shell for the terminal panel. `output` carries what the
// shell prints and the client's own progress lines (which end in CR LF so
// they show as lines on a VT screen); `events` carries status changes.
// Nothing is emitted after dispose().
class SshTerminalClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Completes when the attempt has connected, failed, or been superseded by
    // a later connect (a superseded attempt reports nothing).
    virtual QCoro::Task<void> connect(QString host, QString username, QString password) = 0;
    // Closes the session, and abandons an attempt still opening; emits nothing.
    virtual void disconnect() = 0;
    virtual void sendCommand(const QString &text) = 0;
    // Width and height in character cells.
    virtual void resizeTerminal(int width, int height, int pixelWidth, int pixelHeight) = 0;
    virtual void dispose() = 0;
    // Stops reading the shell's output while the terminal catches up; the
    // SSH window then holds the remote program back.
    virtual void setOutputPaused(bool paused) = 0;
    virtual bool hasSession() const = 0;

signals:
    void output(const QString &text);
    // The shell's output so far has all come out of `output` and no more is
    // waiting on the connection: the program has paused or finished.
    void outputDrained();
    void events(const morvane::SshTerminalEvent &event);
};

// The client for this platform: libssh on port 22, host keys in the app's
// data folder.
std::unique_ptr<SshTerminalClient> createSshTerminalClient();

} // namespace morvane

Q_DECLARE_METATYPE(morvane::SshTerminalEvent)
