#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>

#include <functional>

namespace demo {

// The demo's pretend shell for one session: line editing, a few commands
// (ls with colours, echo, pwd, whoami, date, clear, help, exit) and a
// full-screen "top" that redraws itself until q is pressed. It knows
// nothing about SSH: bytes go in through input(), out through the writer.
class DemoShell
{
public:
    using Writer = std::function<void(const QByteArray &bytes)>;

    DemoShell(QByteArray user, Writer writer);

    void start();
    void input(const QByteArray &bytes);
    void resize(QSize window);
    // Called often; redraws the full-screen program when it is due.
    void tick(const QDateTime &now);
    bool exited() const { return m_exited; }

private:
    void prompt();
    void run(const QByteArray &line);
    void listFiles(const QList<QByteArray> &args);
    void startTop();
    void drawTop();
    void stopTop();
    void eraseLastChar();
    static QByteArray unescape(const QByteArray &text);

    QByteArray m_user;
    Writer m_write;
    QSize m_window{80, 24};
    QByteArray m_line;
    QByteArray m_escape; // an escape sequence being read (arrow keys), dropped
    bool m_inTop = false;
    bool m_exited = false;
    int m_topFrame = 0;
    QDateTime m_nextFrame;
};

} // namespace demo
