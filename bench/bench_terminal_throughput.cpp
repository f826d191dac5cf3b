// Shell output through the SSH client, the terminal model and the painted
// view: 10 MB of coloured listing from the local test server. Reports MB/s
// and the longest time the UI thread could not serve its event loop, against
// a baseline run through the client alone in the same process. With an X
// display and xterm installed (bench/terminal_vs_xterm.sh, which runs both on
// one Xvfb), it times xterm showing the same 10 MB with cat at the same number
// of cells, as many times as the view, the two interleaved, and ends with the
// ratio of the medians as a figure line.

#include "shared/terminal/HostKeyStore.h"
#include "shared/terminal/IoSshTerminalClient.h"
#include "shared/terminal/TerminalView.h"
#include "support/ssh/SshTestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>
#include <ctime>

using namespace morvane;

namespace {

constexpr qint64 floodBytes = 10 * 1024 * 1024;

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Fires every millisecond; a late tick is time the event loop did not run.
// The wall-clock gap also counts time the OS gave to other processes; the
// gap in this thread's CPU time is our own work alone.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            m_longest = std::max(m_longest, now - m_last);
            m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            m_last = now;
            m_lastCpu = cpu;
        });
        m_clock.start();
        m_lastCpu = threadCpuNs();
        m_timer.start();
    }
    double longestMs() const { return m_longest / 1e6 - 1.0; }
    double longestCpuMs() const { return m_longestCpu / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longest = 0;
    qint64 m_longestCpu = 0;
};

struct Result
{
    double seconds = 0;
    double longestStallMs = 0;
    double longestBusyMs = 0;
    qint64 bytes = 0;
    int frames = 0;
    double longestFrameMs = 0;
    double firstFrameMs = 0;
    QSize cells;
};

// Runs the event loop until the window has shown `count` more frames.
void waitForFrames(QQuickWindow *window, int count)
{
    QEventLoop loop;
    int seen = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (++seen >= count)
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Frames counted from the render thread: `syncs` at each sync, `swappedSyncs`
// the syncs up to the frame last swapped (the render thread syncs, renders
// and swaps one frame after another).
struct FrameCount
{
    std::atomic<int> syncs{0};
    std::atomic<int> swappedSyncs{0};
};

// Runs the event loop until a frame synchronised after the first `after`
// syncs is on screen: one that was drawn from the model as it was then, not a
// frame still on its way. It may be on screen already.
void waitForFrameSyncedAfter(QQuickWindow *window, const FrameCount &count, int after)
{
    QEventLoop loop;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &loop,
        [&] {
            if (count.swappedSyncs.load() > after)
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    if (count.swappedSyncs.load() > after)
        return;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

Result run(bool withView)
{
    test::SshTestServer server; // a new host key: a new store
    server.start();
    QTemporaryDir dir;
    auto keys = std::make_shared<SettingsHostKeyStore>(dir.filePath(QStringLiteral("keys.ini")));
    IoSshTerminalClient client(keys, server.port());
    QCoro::waitFor(client.connect(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral(" s3cret ")));

    std::unique_ptr<QQuickWindow> window;
    TerminalModel model;
    TerminalView *view = nullptr;
    Result result;
    QElapsedTimer frameClock;
    FrameCount frameCount;
    int syncsAtEnd = 0;
    if (withView) {
        window = std::make_unique<QQuickWindow>();
        window->resize(1000, 600);
        view = new TerminalView(window->contentItem());
        view->setSize(QSizeF(1000, 600));
        view->setModel(&model);
        QObject::connect(&model, &TerminalModel::output, &client, &SshTerminalClient::sendCommand);
        QObject::connect(&model, &TerminalModel::resized, &client, &SshTerminalClient::resizeTerminal);
        QObject::connect(&model, &TerminalModel::congested, &client, &SshTerminalClient::setOutputPaused);
        QObject::connect(&client, &SshTerminalClient::outputDrained, &model, &TerminalModel::sourceDrained);
        // From the start of the sync, where the painted item's paint() runs, to the end of rendering.
        QObject::connect(
            window.get(), &QQuickWindow::beforeSynchronizing, window.get(),
            [&] {
                frameClock.start();
                ++frameCount.syncs;
            },
            Qt::DirectConnection);
        // Connected before the bench's own handlers, so they see it updated.
        QObject::connect(
            window.get(), &QQuickWindow::frameSwapped, window.get(),
            [&] { frameCount.swappedSyncs.store(frameCount.syncs.load()); }, Qt::DirectConnection);
        QObject::connect(
            window.get(), &QQuickWindow::afterRendering, window.get(),
            [&] { result.longestFrameMs = std::max(result.longestFrameMs, frameClock.nsecsElapsed() / 1e6); },
            Qt::DirectConnection);
        window->show();
        // The first frames load the fonts and build the scene graph: a cost
        // of opening the page, not of the output, so it is reported apart.
        QElapsedTimer firstFrame;
        firstFrame.start();
        waitForFrames(window.get(), 1);
        model.write(QStringLiteral("\x1b[32mwarm-up\x1b[0m \x1b[1;34mbold\x1b[0m \u4e2d\u6587\r\n"));
        waitForFrames(window.get(), 1);
        result.firstFrameMs = firstFrame.nsecsElapsed() / 1e6;
        result.longestFrameMs = 0;
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [&] { ++result.frames; });
    }

    QEventLoop loop;
    QByteArray tail;
    QObject::connect(&client, &SshTerminalClient::output, &loop, [&](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        result.bytes += bytes.size();
        if (withView)
            model.writeBytes(bytes);
        tail = (tail + bytes).right(64);
    });
    // Done when the last line has been through the emulator, not just received.
    const auto finishedCheck = [&] {
        if (tail.contains("flood-done") && (!withView || model.backlog() == 0)) {
            // A sync after this one draws the model as it is now.
            syncsAtEnd = frameCount.syncs.load();
            loop.quit();
        }
    };
    QObject::connect(&client, &SshTerminalClient::output, &loop, finishedCheck);
    QObject::connect(&model, &TerminalModel::changed, &loop, finishedCheck);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);

    StallMeter meter;
    QElapsedTimer clock;
    clock.start();
    client.sendCommand(QStringLiteral("flood %1\r").arg(floodBytes));
    loop.exec();
    // Until the last of it is on screen: the view draws output at its own pace.
    if (withView)
        waitForFrameSyncedAfter(window.get(), frameCount, syncsAtEnd);
    result.seconds = clock.nsecsElapsed() / 1e9;
    result.longestStallMs = meter.longestMs();
    result.longestBusyMs = meter.longestCpuMs();
    result.cells = QSize(model.columns(), model.rows());
    client.disconnect();
    return result;
}

void print(const char *name, const Result &r)
{
    std::printf("%-34s %6.1f MB/s %6.2f s  longest UI stall: wall %6.2f ms, own work %6.2f ms", name,
                r.bytes / 1048576.0 / r.seconds, r.seconds, r.longestStallMs, r.longestBusyMs);
    if (r.frames)
        std::printf("  frames %5d  longest frame %5.2f ms (first frames, not counted: %.0f ms)", r.frames,
                    r.longestFrameMs, r.firstFrameMs);
    std::printf("\n");
}

// Seconds xterm needs to run `command` from start to exit.
double timeXterm(const QString &xterm, const QSize &cells, const QStringList &command)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(xterm,
                  QStringList{QStringLiteral("-geometry"),
                              QStringLiteral("%1x%2").arg(cells.width()).arg(cells.height()), QStringLiteral("-e")}
                      + command);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

// Writes the flood as a file for xterm to cat; empty when it cannot.
QString floodFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("flood.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QByteArray &pattern = test::SshTestServer::floodPattern();
    for (qint64 left = floodBytes; left > 0; left -= pattern.size())
        file.write(pattern.constData(), std::min<qint64>(left, pattern.size()));
    return path;
}

// Seconds xterm takes to show the flood, its own start-up taken off.
double runXterm(const QString &xterm, const QSize &cells, const QString &path)
{
    const double startup = timeXterm(xterm, cells, {QStringLiteral("true")});
    const double total = timeXterm(xterm, cells, {QStringLiteral("cat"), path});
    if (startup < 0 || total < 0)
        return -1;
    const double seconds = std::max(0.001, total - startup);
    std::printf("%-34s %6.1f MB/s %6.2f s  (start-up %.2f s taken off; %dx%d cells)\n", "xterm -e cat, same 10 MB",
                floodBytes / 1048576.0 / seconds, seconds, startup, cells.width(), cells.height());
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("%lld bytes of shell output from the local SSH test server (load average counts: wall-clock\n"
                "stalls include time the OS gave to other processes)\n",
                floodBytes);
    print("baseline: SSH client only", run(false));
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    const bool withXterm = !xterm.isEmpty() && !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!withXterm)
        std::printf("xterm: not run (needs xterm and an X display: bench/terminal_vs_xterm.sh)\n");
    QTemporaryDir dir;
    const QString path = withXterm ? floodFile(dir) : QString();
    constexpr int runs = 3;
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int i = 0; i < runs; ++i) {
        const Result withView = run(true);
        print("client + model + view (1000x600)", withView);
        ours.push_back(withView.seconds);
        if (!path.isEmpty()) {
            const double seconds = runXterm(xterm, withView.cells, path);
            if (seconds > 0)
                theirs.push_back(seconds);
        }
    }
    if (theirs.size() != ours.size())
        return 0;
    const double ratio = median(theirs) / median(ours);
    std::printf("median of %d: view %.2f s, xterm %.2f s\n", runs, median(ours), median(theirs));
    std::printf("figure terminal: %.2fx (goal >= 5)\n", ratio);
    return 0;
}
