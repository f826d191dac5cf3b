// Time from process start to the first frame on screen: the Morvane program
// (its real main, against the local demo service at the built-in origin)
// beside a bare Qt Quick Controls window, both under xcb, runs interleaved.
// The time runs from just before the fork to the first frameSwapped of the
// program's window, which a preloaded probe reports (the program is not
// changed for it). Run it under Xvfb: xvfb-run -a build/release/bench/bench_startup
#include <QCoreApplication>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool serviceUp(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(200);
}

// Milliseconds from the start of `program` to its first frame; negative when
// it reported none.
double firstFrameMs(const QString &program, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = monotonicNs();
    child.start(program, {});
    // The probe ends the process right after its line.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("first-frame-ns "))
            return double(line.mid(15).trimmed().toLongLong() - started) / 1e6;
    }
    std::fprintf(stderr, "%s reported no frame (exit %d)\n", qPrintable(program), child.exitCode());
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X display (run it under xvfb-run -a)\n");
        return 2;
    }
    const int runs = 11;
    const QString bin = QStringLiteral(MORVANE_BIN_DIR);
    const QString benchDir = QStringLiteral(MORVANE_BENCH_DIR);
    const quint16 port = quint16(QUrl(QStringLiteral(MORVANE_SERVICE_ORIGIN)).port(80));

    // The demo service at the built-in origin, unless one already runs there.
    QProcess demo;
    if (!serviceUp(port)) {
        demo.setStandardOutputFile(QProcess::nullDevice());
        demo.setStandardErrorFile(QProcess::nullDevice());
        demo.start(bin + QStringLiteral("/demo-service"), { QStringLiteral("--port"), QString::number(port) });
        for (int k = 0; k < 100 && !serviceUp(port); ++k)
            QThread::msleep(50);
    }
    if (!serviceUp(port)) {
        std::fprintf(stderr, "no demo service on port %d\n", port);
        return 2;
    }

    // Both programs alike: xcb, the probe, a home of their own (no saved
    // session or settings of the person running the bench).
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LD_PRELOAD"), benchDir + QStringLiteral("/startup_probe.so"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));

    const QString bareProgram = benchDir + QStringLiteral("/bare_window");
    const QString appProgram = bin + QStringLiteral("/Morvane");
    std::vector<double> bare, full;
    int failures = 0;
    // One warm-up pair fills the file caches.
    for (int k = 0; k < runs + 1; ++k) {
        const double b = firstFrameMs(bareProgram, environment);
        const double a = firstFrameMs(appProgram, environment);
        if (b < 0 || a < 0) {
            ++failures;
            continue;
        }
        if (k > 0) {
            bare.push_back(b);
            full.push_back(a);
        }
    }
    if (demo.state() != QProcess::NotRunning) {
        demo.terminate();
        demo.waitForFinished(3000);
    }
    if (bare.empty()) {
        std::fprintf(stderr, "no run reported a first frame\n");
        return 1;
    }
    const double ratio = median(full) / median(bare);
    std::printf("first frame after process start, xcb, median of %zu interleaved runs (%d failed)\n", bare.size(),
                failures);
    std::printf("  bare Qt Quick Controls window: %.1f ms (min %.1f)\n", median(bare),
                *std::min_element(bare.begin(), bare.end()));
    std::printf("  Morvane against the demo service: %.1f ms (min %.1f)\n", median(full),
                *std::min_element(full.begin(), full.end()));
    std::printf("figure startup: %.2fx (goal <= 1.3)\n", ratio);
    return 0;
}
