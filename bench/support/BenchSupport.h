#pragma once

// What the benchmarks that run the app's screens share: the demo service at
// the app's built-in origin, a signed-in learner, a child process per
// measurement, and waiting for frames and items of the window.
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QQuickItem;
class QQuickWindow;

namespace morvane {
class AppRouter;
}

namespace morvane::bench {

// The demo service on the app's built-in origin, started by the bench with
// `items` sets, products and articles and a conversation of `chatMessages`.
// A service already there is someone else's: the bench says so and stops.
class DemoService
{
public:
    bool start(int items, int chatMessages);
    ~DemoService();
    QString origin() const;
    // The demo learner's session token, signed in as the login page would.
    QString signIn() const;

private:
    QProcess m_process;
};

// The app's built-in service origin, where the bench's demo service runs.
QString serviceOrigin();
bool serviceUp(quint16 port);
QString signIn(const QString &origin, const QString &account = QStringLiteral("learner"));

void waitMs(int ms);
bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000);
// Asks the window for a frame and waits until one is on screen.
bool waitForFrame(QQuickWindow *window);
QQuickItem *findItem(QQuickWindow *window, const QString &name);
// A visible item of each name, with a size.
bool showsAll(QQuickWindow *window, const QStringList &names);

// Runs `body` in the app signed in as the learner whose token is in
// BENCH_TOKEN, the stores in memory, the credential store opening at the
// window's first frame as the desktop's does, once the router is at "/".
int runSignedInApp(const std::function<int(QQuickWindow *, AppRouter &)> &body);

// Runs this program again with `--child` and `arguments`, BENCH_TOKEN set,
// and returns what it printed, line by line; BENCH_WRAP starts it under a
// tool (heaptrack, a script).
std::vector<QByteArray> runChild(const QStringList &arguments, const QString &token, int timeoutMs = 300000);

double median(std::vector<double> values);

// A field of /proc/self/status in KiB ("RssAnon", "VmHWM"), -1 when unread.
qint64 processStatusKb(const char *field);

// The longest gap between two ticks of a 5 ms timer on this thread since it
// was made or reset: time the event loop did not run.
class StallMeter : public QObject
{
public:
    StallMeter();
    void reset();
    double longestMs() const;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

// The main of a bench whose measurements run in child processes: with
// `--child <what> [argument]` it runs `child`; otherwise it starts the demo
// service (`items`, `chatMessages`), signs the learner in and runs `parent`
// with the token.
int runBench(int argc, char *argv[], int items, int chatMessages,
             const std::function<int(const QString &what, const QString &argument)> &child,
             const std::function<int(const QString &token)> &parent);

} // namespace morvane::bench
