// Memory of the app's screens and lists: idle RssAnon of a screen beside a
// bare Qt Quick Controls window, and of a list paged to N items beside the
// same list with one page. Each measurement is a fresh process of this
// program (`--child`) against a local service that this process runs; the
// rounds are interleaved. The set list also reports, for 2,000 sets loaded
// page by page, the time from asking for a page to the first frame showing
// it. A new list screen (store, orders, news, AI conversations) adds a row
// to `lists` below.
#include "support/TestEnvironment.h"

#include "app/AppEngine.h"
#include "app/DeferredCredentialStore.h"
#include "app/DesktopServices.h"
#include "core/platform/PlatformServices.h"
#include "core/router/AppRouterProvider.h"
#include "core/state/RootScope.h"
#include "features/qset/presentation/providers/QSetListModel.h"
#include "features/qset/presentation/providers/QSetListNotifier.h"
#include "features/qset/presentation/providers/QSetProviders.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

using namespace morvane;
using morvane::service::FakeService;
using morvane::service::RecordedRequest;
using morvane::service::ScriptedReply;

namespace {

constexpr int serviceSets = 2000;

// A list screen: its route, how many items it holds, how to ask for the
// next page.
struct ListScreen {
    const char *name;
    const char *route;
    std::function<int()> count;
    std::function<void()> loadMore;
};

std::vector<ListScreen> lists()
{
    return {
        { "qsets", "/qsets",
          [] { return qsetListProvider().model()->rowCount(); },
          [] { qsetListProvider().loadMore(); } },
    };
}

qint64 rssAnonKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// What the child prints for its measurement; for a look at where the memory
// goes, BENCH_SMAPS_DIR also keeps /proc/self/smaps there and BENCH_SHOT_DIR
// a picture of the window (both after RssAnon is read).
void report(const QString &name, QQuickWindow *window)
{
    std::printf("rss-anon-kb %lld\n", rssAnonKb());
    std::fflush(stdout);
    const QString file = name + u'-' + QString::number(QCoreApplication::applicationPid());
    if (const QString dir = qEnvironmentVariable("BENCH_SMAPS_DIR"); !dir.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps"));
        QFile out(dir + u'/' + file + QStringLiteral(".smaps"));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    if (const QString dir = qEnvironmentVariable("BENCH_SHOT_DIR"); !dir.isEmpty() && window)
        window->grabWindow().save(dir + u'/' + file + QStringLiteral(".png"));
    // Under heaptrack, what is still allocated at exit is what the screen held.
    if (qEnvironmentVariableIsSet("BENCH_EXIT_AFTER_REPORT"))
        _exit(0);
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        waitMs(5);
    }
    return true;
}

// What a screen holds once it has settled: its frames drawn, pictures
// decoded, nothing pending.
void settle()
{
    waitMs(1500);
}

// --child <what> <origin> [items]; prints "rss-anon-kb N" and, for
// "timing", one "page-ms N" line per page. `--child qmlfile <file.qml>`
// measures a QML file the way the bare window is measured, to see what a
// kind of item costs on its own.
int child(const QString &what, const QString &origin, int items)
{
    if (what == u"bare" || what == u"qmlfile") {
        QGuiApplication app(*new int(1), new char *[1]{ const_cast<char *>("bare") });
        QQmlApplicationEngine engine;
        if (what == u"bare")
            engine.loadData("import QtQuick\nimport QtQuick.Controls.Material\n"
                            "ApplicationWindow { width: 1280; height: 800; visible: true; title: \"bare\" }");
        else
            engine.load(QUrl::fromLocalFile(origin));
        settle();
        report(what, qobject_cast<QQuickWindow *>(engine.rootObjects().value(0)));
        return 0;
    }
    AppEngine::prepareApplication();
    QGuiApplication app(*new int(1), new char *[1]{ const_cast<char *>("Morvane") });
    // A signed-in learner, the stores in memory, the client at our service.
    auto credentials = std::make_shared<MemoryCredentialStore>();
    const auto preferences = std::make_shared<MemoryPreferenceStore>();
    SecureStorage::install(credentials, preferences);
    ApiClient::setSharedClientForTesting(ApiClient::createClient(origin + QStringLiteral("/api/v1")));
    test::await(SecureStorage::saveJwtToken(QStringLiteral("bench-token")));
    // Then handed to the app as the desktop's are: the credential store opens
    // at the window's first frame, so nothing the service answers is built
    // before it.
    PlatformServices &services = PlatformServices::instance();
    services.add(PlatformServices::preferenceStore, std::shared_ptr<PreferenceStore>(preferences));
    services.add(PlatformServices::credentialStore,
                 std::shared_ptr<CredentialStore>(std::make_shared<DeferredCredentialStore>(credentials)));
    useRegisteredServices(services);
    int status = 0;
    {
        AppEngine engine;
        if (!engine.load())
            return 2;
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        AppRouter &router = appRouterProvider();
        if (!waitFor([&] { return router.currentLocation() == u"/"; }))
            return 3;
        if (what != u"home") {
            const auto all = lists();
            const auto screen = std::find_if(all.begin(), all.end(), [&](const ListScreen &s) {
                return what == QLatin1String(s.name) || what == QString::fromLatin1(s.name) + QStringLiteral("-timing");
            });
            if (screen == all.end())
                return 4;
            const bool timing = what.endsWith(u"-timing");
            router.go(QString::fromLatin1(screen->route));
            if (!waitFor([&] { return screen->count() > 0; }))
                return 5;
            int frames = 0;
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
            while (screen->count() < items) {
                const int before = screen->count();
                QElapsedTimer timer;
                timer.start();
                screen->loadMore();
                if (!waitFor([&] { return screen->count() > before; }))
                    return 6;
                const int framesBefore = frames;
                window->update();
                if (!waitFor([&] { return frames > framesBefore; }))
                    return 7;
                if (timing) {
                    std::printf("page-ms %.3f\n", double(timer.nsecsElapsed()) / 1e6);
                    std::fflush(stdout);
                }
            }
        }
        settle();
        report(what + QString::number(items), window);
    }
    RootScope::reset();
    ApiClient::setSharedClientForTesting(nullptr);
    return status;
}

QByteArray coverPng()
{
    // A cover as the service sends one: larger than the card shows it.
    QImage image(800, 450, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 800, 450);
    gradient.setColorAt(0, QColor(0x64, 0xB5, 0xF6));
    gradient.setColorAt(1, QColor(0xFF, 0x98, 0x00));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void scriptService(FakeService &service)
{
    service.on("GET", "/api/v1/users/me", ScriptedReply::ok(R"({"id":1,"nickname":"学习者","vipLevel":"FREE"})"));
    // BENCH_THEME=dark, to look at the screens in the other theme.
    service.on("GET", "/api/v1/preferences",
               ScriptedReply::ok(qgetenv("BENCH_THEME") == "dark" ? R"({"uiTheme":"dark"})" : R"({"uiTheme":"light"})"));
    const QByteArray png = coverPng();
    service.on("GET", "/res/cover.png", [png](const RecordedRequest &) {
        ScriptedReply reply = ScriptedReply::json(png);
        reply.contentType = "image/png";
        return reply;
    });
    const QString cover = service.origin() + QStringLiteral("/res/cover.png");
    service.on("GET", "/api/v1/qsets", [cover](const RecordedRequest &request) {
        const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
        const int pageSize = std::clamp(request.queryValue(QStringLiteral("pageSize")).toInt(), 1, 100);
        QJsonArray list;
        for (int id = (page - 1) * pageSize + 1; id <= std::min(serviceSets, page * pageSize); ++id) {
            list.append(QJsonObject{
                { "id", id },
                { "title", QStringLiteral("题集 %1：循环与条件").arg(id) },
                { "description", QStringLiteral("第 %1 个题集，从输入输出练到循环嵌套。").arg(id) },
                // A cover of its own, as the service gives each set: every card
                // decodes and holds a picture of its own.
                { "thumbnail", cover + QStringLiteral("?set=%1").arg(id) },
                { "difficulty", 1 + id % 5 },
                { "questionCount", 10 + id % 20 },
                { "visibleScope", 1 },
                { "joined", id % 3 == 0 },
            });
        }
        const QJsonObject data{ { "list", list }, { "total", serviceSets }, { "page", page },
                                { "pageSize", pageSize }, { "hasNext", page * pageSize < serviceSets } };
        return ScriptedReply::ok(QJsonDocument(data).toJson(QJsonDocument::Compact));
    });
}

struct Run {
    qint64 rssKb = -1;
    std::vector<double> pageMs;
};

// Runs one child while the service answers on this thread.
Run runChild(const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // BENCH_WRAP runs each child under a tool (heaptrack, a debugger script).
    const QStringList childArguments = QStringList{ QStringLiteral("--child") } + arguments;
    if (const QString wrap = qEnvironmentVariable("BENCH_WRAP"); !wrap.isEmpty())
        process.start(wrap, QStringList{ QCoreApplication::applicationFilePath() } + childArguments);
    else
        process.start(QCoreApplication::applicationFilePath(), childArguments);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    Run run;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("rss-anon-kb "))
            run.rssKb = line.mid(12).toLongLong();
        else if (line.startsWith("page-ms "))
            run.pageMs.push_back(line.mid(8).toDouble());
    }
    if (run.rssKb < 0 && run.pageMs.empty())
        std::fprintf(stderr, "child %s failed (exit %d)\n", qPrintable(arguments.join(u' ')), process.exitCode());
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                     argc > 4 ? QByteArray(argv[4]).toInt() : 0);

    QGuiApplication app(argc, argv);
    FakeService service;
    if (service.start() == 0)
        return 2;
    scriptService(service);
    const QString origin = service.origin();
    // --timing: only the paging times.
    const bool timingOnly = argc > 1 && qstrcmp(argv[1], "--timing") == 0;
    // --quick: one round of the bare window, home and the set list with 20
    // sets, for trying a change; the figures come from full runs.
    const bool quick = argc > 1 && qstrcmp(argv[1], "--quick") == 0;
    const int rounds = timingOnly ? 0 : quick ? 1 : 3;
    const std::vector<int> sizes = quick ? std::vector<int>{ 20 } : std::vector<int>{ 20, 100, 500 };

    std::vector<double> bare, home;
    std::map<int, std::vector<double>> qsets;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(double(runChild({ QStringLiteral("bare"), origin }).rssKb));
        home.push_back(double(runChild({ QStringLiteral("home"), origin }).rssKb));
        for (int n : sizes)
            qsets[n].push_back(double(runChild({ QStringLiteral("qsets"), origin, QString::number(n) }).rssKb));
    }
    // A path that slows down as the list grows may not reach the end: it
    // gets five minutes, and the pages it reached are reported.
    const Run timing = quick ? Run{} : runChild({ QStringLiteral("qsets-timing"), origin, QString::number(serviceSets) }, 300000);

    if (!timing.pageMs.empty()) {
        std::vector<double> pages = timing.pageMs;
        const int pageSize = 20;
        std::printf("set list paged towards %d sets: reached %zu sets in %.1f s; asking for a page to the first "
                    "frame with it: median %.1f ms, max %.1f ms, last page %.1f ms\n",
                    serviceSets, (pages.size() + 1) * pageSize,
                    std::accumulate(pages.begin(), pages.end(), 0.0) / 1000, median(pages),
                    *std::max_element(pages.begin(), pages.end()), pages.back());
    }
    if (timingOnly)
        return 0;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("idle RssAnon, median of %d interleaved rounds, platform %s\n", rounds,
                platform.isEmpty() ? "default" : platform.constData());
    std::printf("  bare Qt Quick Controls window: %.1f MB\n", median(bare) / 1024);
    std::printf("  home screen (\"/\"): %.1f MB\n", median(home) / 1024);
    for (int n : sizes)
        std::printf("  set list, %d sets loaded: %.1f MB\n", n, median(qsets[n]) / 1024);
    std::printf("figure rss_home: %.2fx (goal <= 1.5)\n", median(home) / median(bare));
    std::printf("figure rss_qsets: %.2fx (goal <= 1.7)\n", median(qsets[20]) / median(bare));
    if (!quick)
        std::printf("figure rss_per_item: %.2fx (goal <= 1.2)\n", median(qsets[500]) / median(qsets[20]));
    return 0;
}
