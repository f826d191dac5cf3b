// Memory of the app's screens and lists: idle RssAnon of a screen beside a
// bare Qt Quick Controls window set up as the app sets up its own, and of a
// list scrolled through N items, as a learner scrolls, beside the same list
// showing its first page. Each measurement is a fresh process of this
// program (`--child`) against the demo service, which this program starts at
// the app's built-in origin with 2,000 sets, products and articles and a
// conversation of 300 messages: every screen gets every route it asks for,
// with the demo's data. Rounds are interleaved; each child leaves a picture
// of what it measured (BENCH_SHOT_DIR, bench-shots/ by default). The set list
// also reports, for 2,000 sets loaded page by page, the time from asking for
// a page to the first frame showing it. A new list screen adds a row to
// `lists` below.
#include "BenchSupport.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"
#include "features/qset/presentation/providers/QSetListModel.h"
#include "features/qset/presentation/providers/QSetListNotifier.h"
#include "features/qset/presentation/providers/QSetProviders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

using namespace morvane;
using namespace morvane::bench;

namespace {

constexpr int serviceItems = 2000;
constexpr int chatMessages = 300;

// A list screen: its route, the view a learner scrolls, how many items it
// holds.
struct ListScreen
{
    const char *name;
    const char *route;
    const char *view;
    std::function<int(QQuickWindow *)> count;
};

int viewCount(QQuickWindow *window, const char *view)
{
    const QQuickItem *item = findItem(window, QString::fromLatin1(view));
    return item ? item->property("count").toInt() : 0;
}

std::vector<ListScreen> lists()
{
    return {
        {"qsets", "/qsets", "qsetGrid", [](QQuickWindow *) { return qsetListProvider().model()->rowCount(); }},
        // The catalogue's grid has a cell for the spinner while a page loads.
        {"store", "/store", "storeGrid", [](QQuickWindow *w) { return viewCount(w, "storeGrid"); }},
        {"chat", "/ai/bench-long", "messageList", [](QQuickWindow *w) { return viewCount(w, "messageList"); }},
        {"chatempty", "/ai/bench-empty", "chatEmpty", [](QQuickWindow *) { return 1; }},
    };
}

// What the child prints for its measurement, then a picture of what it
// measured (BENCH_SHOT_DIR, bench-shots/ by default); BENCH_SMAPS_DIR also
// keeps /proc/self/smaps there (both after RssAnon is read).
void report(const QString &name, QQuickWindow *window)
{
    std::printf("rss-anon-kb %lld\n", processStatusKb("RssAnon"));
    std::fflush(stdout);
    if (const QString dir = qEnvironmentVariable("BENCH_SMAPS_DIR"); !dir.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps"));
        QFile out(dir + u'/' + name + u'-' + QString::number(QCoreApplication::applicationPid())
                  + QStringLiteral(".smaps"));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    if (const QString dir = qEnvironmentVariable("BENCH_SHOT_DIR", QStringLiteral("bench-shots")); window) {
        QDir().mkpath(dir);
        window->grabWindow().save(dir + QStringLiteral("/memory-") + name + QStringLiteral(".png"));
    }
    // Under heaptrack, what is still allocated at exit is what the screen held.
    if (qEnvironmentVariableIsSet("BENCH_EXIT_AFTER_REPORT"))
        _exit(0);
}

// What a screen holds once it has settled: its frames drawn, pictures
// decoded, nothing pending.
void settle()
{
    waitMs(1500);
}

// Scrolls `view` down by most of a screen a frame, as a learner drags
// through a list, until it holds `items` and shows its end; the list pages
// as it does for the learner.
bool scrollThrough(QQuickWindow *window, const ListScreen &screen, int items)
{
    QQuickItem *view = findItem(window, QString::fromLatin1(screen.view));
    if (!view)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 240000) {
        const double height = view->height();
        const double end = view->property("contentHeight").toDouble() - height;
        const double y = view->property("contentY").toDouble();
        if (screen.count(window) >= items && y >= end - 1)
            return true;
        view->setProperty("contentY", std::min(end, y + height * 0.75));
        if (!waitForFrame(window))
            return false;
    }
    return false;
}

const QStringList homeSections{QStringLiteral("bannerPicture"), QStringLiteral("statValue"),
                               QStringLiteral("recentBadge"), QStringLiteral("qsetPicture"),
                               QStringLiteral("articleTitle")};

// --child <what> [items]; prints "rss-anon-kb N" and, for "qsets-timing",
// one "page-ms N" line per page. `--child qmlfile <file.qml>` measures a
// QML file the way the bare window is measured, to see what a kind of item
// costs on its own.
int child(const QString &what, const QString &argument)
{
    if (what == u"bare" || what == u"qmlfile") {
        // Drawn as the app draws its own window: the same scene graph,
        // buffer, text and allocator settings.
        AppEngine::applyDrawingSettings();
        QGuiApplication app(
            *new int(1), new char *[1] { const_cast<char *>("bare") });
        QQmlApplicationEngine engine;
        if (what == u"bare")
            engine.loadData("import QtQuick\nimport QtQuick.Controls.Material\n"
                            "ApplicationWindow { width: 1280; height: 800; visible: true; title: \"bare\" }");
        else
            engine.load(QUrl::fromLocalFile(argument));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        AppEngine::trimHeapWhenSettled(window);
        settle();
        report(what, window);
        return 0;
    }
    const int items = argument.toInt();
    return runSignedInApp([&](QQuickWindow *window, AppRouter &router) {
        if (what == u"home") {
            if (!waitFor([&] { return showsAll(window, homeSections); }))
                std::fprintf(stderr, "home did not show every section\n");
        } else {
            const auto all = lists();
            const auto screen = std::find_if(all.begin(), all.end(), [&](const ListScreen &s) {
                return what == QLatin1String(s.name) || what == QString::fromLatin1(s.name) + QStringLiteral("-timing");
            });
            if (screen == all.end())
                return 4;
            router.go(QString::fromLatin1(screen->route));
            if (!waitFor(
                    [&] { return screen->count(window) > 0 && findItem(window, QString::fromLatin1(screen->view)); }))
                return 5;
            if (what.endsWith(u"-timing")) {
                // Paging alone, the view at its top: the time per page.
                // Counted on a receiver of this scope's own: swaps arrive
                // queued from the render thread (see waitForFrame).
                QObject receiver;
                int frames = 0;
                QObject::connect(window, &QQuickWindow::frameSwapped, &receiver, [&] { ++frames; });
                while (screen->count(window) < items) {
                    const int before = screen->count(window);
                    QElapsedTimer timer;
                    timer.start();
                    qsetListProvider().loadMore();
                    if (!waitFor([&] { return screen->count(window) > before; }))
                        return 6;
                    const int framesBefore = frames;
                    window->update();
                    if (!waitFor([&] { return frames > framesBefore; }))
                        return 7;
                    std::printf("page-ms %.3f\n", double(timer.nsecsElapsed()) / 1e6);
                    std::fflush(stdout);
                }
                return 0;
            }
            if (items > 0 && !scrollThrough(window, *screen, items))
                return 6;
        }
        settle();
        report(items > 0 ? what + QString::number(items) : what, window);
        return 0;
    });
}

qint64 rssOf(const std::vector<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        if (line.startsWith("rss-anon-kb "))
            return line.mid(12).toLongLong();
    }
    return -1;
}

int measure(int argc, char *argv[], const QString &token)
{
    // --timing: only the paging times.
    const bool timingOnly = argc > 1 && qstrcmp(argv[1], "--timing") == 0;
    // --quick: one round of the bare window, home, the set list and the
    // catalogue with one page, for trying a change; the figures come from
    // full runs.
    const bool quick = argc > 1 && qstrcmp(argv[1], "--quick") == 0;
    const int rounds = timingOnly ? 0 : quick ? 1 : 3;
    const QString many = QString::number(500);
    const QString all = QString::number(serviceItems);

    std::map<QString, std::vector<double>> rss;
    const std::vector<QStringList> children = [&] {
        std::vector<QStringList> list{
            {QStringLiteral("bare")}, {QStringLiteral("home")}, {QStringLiteral("qsets")}, {QStringLiteral("store")}};
        if (!quick) {
            list.push_back({QStringLiteral("qsets"), many});
            list.push_back({QStringLiteral("store"), all});
            list.push_back({QStringLiteral("chatempty")});
            list.push_back({QStringLiteral("chat"), QString::number(chatMessages)});
        }
        return list;
    }();
    for (int round = 0; round < rounds; ++round) {
        for (const QStringList &c : children) {
            const QString key = c.join(u' ');
            rss[key].push_back(double(rssOf(runChild(c, token))));
        }
    }
    // A path that slows down as the list grows may not reach the end: it
    // gets five minutes, and the pages it reached are reported.
    std::vector<double> pages;
    if (!quick) {
        for (const QByteArray &line : runChild({QStringLiteral("qsets-timing"), all}, token)) {
            if (line.startsWith("page-ms "))
                pages.push_back(line.mid(8).toDouble());
        }
    }

    if (!pages.empty()) {
        const int pageSize = 20;
        std::printf("set list paged towards %d sets: reached %zu sets in %.1f s; asking for a page to the first "
                    "frame with it: median %.1f ms, max %.1f ms, last page %.1f ms\n",
                    serviceItems, (pages.size() + 1) * pageSize,
                    std::accumulate(pages.begin(), pages.end(), 0.0) / 1000, median(pages),
                    *std::max_element(pages.begin(), pages.end()), pages.back());
    }
    if (timingOnly)
        return 0;
    const auto mb = [&](const QString &key) { return median(rss[key]) / 1024; };
    const auto ratio = [&](const QString &a, const QString &b) { return median(rss[a]) / median(rss[b]); };
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::printf("idle RssAnon, median of %d interleaved rounds, platform %s, against the demo service\n", rounds,
                platform.isEmpty() ? "default" : platform.constData());
    std::printf("  bare Qt Quick Controls window, set up as the app's: %.1f MB\n", mb(QStringLiteral("bare")));
    std::printf("  home screen (\"/\"), every section shown: %.1f MB\n", mb(QStringLiteral("home")));
    std::printf("  set list, first page: %.1f MB\n", mb(QStringLiteral("qsets")));
    std::printf("  store catalogue, first page: %.1f MB\n", mb(QStringLiteral("store")));
    if (!quick) {
        std::printf("  set list scrolled to set %s: %.1f MB\n", qPrintable(many), mb(QStringLiteral("qsets ") + many));
        std::printf("  store catalogue scrolled through %s products: %.1f MB\n", qPrintable(all),
                    mb(QStringLiteral("store ") + all));
        std::printf("  AI chat, empty conversation: %.1f MB\n", mb(QStringLiteral("chatempty")));
        std::printf("  AI chat, %d messages: %.1f MB\n", chatMessages,
                    mb(QStringLiteral("chat ") + QString::number(chatMessages)));
    }
    std::printf("figure rss_home: %.2fx (goal <= 1.5)\n", ratio(QStringLiteral("home"), QStringLiteral("bare")));
    std::printf("figure rss_qsets: %.2fx (goal <= 1.7)\n", ratio(QStringLiteral("qsets"), QStringLiteral("bare")));
    if (!quick) {
        std::printf("figure rss_per_item: %.2fx (goal <= 1.15)\n",
                    ratio(QStringLiteral("qsets ") + many, QStringLiteral("qsets")));
        std::printf("figure rss_store_item: %.2fx (goal <= 1.15)\n",
                    ratio(QStringLiteral("store ") + all, QStringLiteral("store")));
        std::printf("figure rss_chat_item: %.2fx (goal <= 1.3)\n",
                    ratio(QStringLiteral("chat ") + QString::number(chatMessages), QStringLiteral("chatempty")));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runBench(argc, argv, serviceItems, chatMessages, child,
                    [&](const QString &token) { return measure(argc, argv, token); });
}
