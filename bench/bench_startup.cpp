// Time from process start to the first frame: the app's root window (splash
// screen against a demo-less service) beside a bare Qt Quick Controls window,
// each in a fresh process, same build flags.
#include "app/AppEngine.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <fstream>

using namespace morvane;

namespace {

// Milliseconds since this process started, from the kernel's start time.
double sinceProcessStartMs()
{
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {
    }
    const double startTicks = std::stod(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return (uptime - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

int firstFrame(bool bare, int argc, char *argv[])
{
    if (!bare)
        AppEngine::prepareApplication();
    QGuiApplication app(argc, argv);
    std::unique_ptr<morvane::test::TestEnvironment> env;
    std::unique_ptr<QQmlApplicationEngine> engine;
    if (bare) {
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->loadData("import QtQuick\nimport QtQuick.Controls.Material\n"
                         "ApplicationWindow { width: 1200; height: 800; visible: true; title: \"bare\" }");
    } else {
        env = std::make_unique<morvane::test::TestEnvironment>();
        auto appEngine = std::make_unique<AppEngine>();
        appEngine->load();
        engine = std::move(appEngine);
    }
    auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().value(0));
    if (!window)
        return 2;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        QTextStream(stdout) << sinceProcessStartMs() << Qt::endl;
        QCoreApplication::exit(0);
    }, Qt::QueuedConnection);
    return QGuiApplication::exec();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && (qstrcmp(argv[1], "--bare") == 0 || qstrcmp(argv[1], "--app") == 0))
        return firstFrame(qstrcmp(argv[1], "--bare") == 0, argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = 7;
    auto measure = [&](const char *mode) {
        std::vector<double> times;
        for (int i = 0; i < runs + 1; ++i) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
            child.waitForFinished(30000);
            const double ms = child.readAllStandardOutput().trimmed().toDouble();
            if (i > 0) // the first run warms the caches
                times.push_back(ms);
        }
        return median(times);
    };
    const double bare = measure("--bare");
    const double full = measure("--app");
    QTextStream(stdout) << "first frame after process start (median of " << runs << ", "
                        << qgetenv("QT_QPA_PLATFORM") << "):\n"
                        << "  bare Qt Quick Controls window: " << bare << " ms\n"
                        << "  Morvane root window (splash): " << full << " ms\n"
                        << "  ratio: " << full / bare << "\n";
    return 0;
}
