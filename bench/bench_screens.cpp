// Screens as a learner uses them, each beside a baseline in the same run:
// - flick_store, flick_qsets, flick_news: the median time between frames
//   while flicking the store's catalogue, the set list and the articles,
//   against a bare GridView/ListView of 2,000 cards showing the same
//   pictures from the same service, flicked by the same code, alternately;
// - open_question: from a tap on a question to the frame that shows its
//   content and editor, against a tap to a page with one label (the
//   router's page for an unknown address);
// - reopen_chat: a second open of a 300-message conversation against its
//   first open, each to the last frame before the page rests;
// - idle_qset_detail: the process's CPU time over 10 s idle on a set's page
//   against 10 s idle on home.
// Each side is a fresh process (`--child`) against the demo service at the
// app's built-in origin with 2,000 sets, products and articles. Run it under
// Xvfb with xcb (bench/run_figures.sh); pictures of each screen go to
// BENCH_SHOT_DIR (bench-shots/ by default).
#include "BenchSupport.h"

#include "app/AppEngine.h"
#include "core/router/AppRouter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

using namespace morvane;
using namespace morvane::bench;

namespace {

// Passed to runBench; the bare views also hold this many cards.
constexpr int serviceItems = 2000;
constexpr int chatMessages = 300;
// How long `flick` keeps a view moving, and the figure's stated length.
constexpr int flickSeconds = 10;

// Nanoseconds on the monotonic clock; the handlers that run on the thread emitting frameSwapped
// use it too, so stamps from either thread compare. For example, 2 s and 5 ns gives 2000000005.
qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// CPU time of the whole process, every thread included, so the render thread's work counts in the
// idle figure.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// Writes `<dir>/screens-<name>.png`, creating the directory if needed; every round uses the same
// name, so the last child's picture stays.
void shot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("BENCH_SHOT_DIR", QStringLiteral("bench-shots"));
    QDir().mkpath(dir);
    window->grabWindow().save(dir + QStringLiteral("/screens-") + name + QStringLiteral(".png"));
}

// --- flicking --------------------------------------------------------------

struct FlickScreen
{
    // Child argument and figure suffix, the route pushed, and the objectName of the view flicked.
    const char *name;
    const char *route;
    const char *view;
};

// Cards of about the app's size, each a rounded frame, a picture decoded at
// its shown size, a title and a line of text.
const char *const bareGrid = R"(
import QtQuick
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1280; height: 800; visible: true
    GridView {
        objectName: "bareView"
        anchors.fill: parent
        anchors.margins: 16
        model: 2000
        cellWidth: width / 4
        cellHeight: cellWidth * %1
        delegate: Item {
            required property int index
            width: GridView.view.cellWidth
            height: GridView.view.cellHeight
            Rectangle {
                anchors.fill: parent
                anchors.margins: 8
                radius: 12
                color: "#ffffff"
                border.color: "#e0e0e0"
                Image {
                    id: picture
                    width: parent.width
                    height: parent.width * %2
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: width
                    sourceSize.height: height
                    source: "%3".arg(index + 1)
                }
                Text {
                    y: picture.height + 8; x: 12; width: parent.width - 24
                    text: "%4 " + (index + 1); elide: Text.ElideRight
                    font.pixelSize: 16; font.bold: true
                }
                Text {
                    y: picture.height + 32; x: 12; width: parent.width - 24
                    text: "第 " + (index + 1) + " 张卡片的一行说明"; elide: Text.ElideRight
                    font.pixelSize: 13; color: "#666666"
                }
            }
        }
    }
}
)";

// The list counterpart for articles: `%1` becomes a URL whose own `%1` and `%2` are filled in QML,
// so index 4 loads cover-2.png?article=5, the covers cycling through three.
const char *const bareList = R"(
import QtQuick
import QtQuick.Controls.Material
ApplicationWindow {
    width: 1280; height: 800; visible: true
    ListView {
        objectName: "bareView"
        anchors.fill: parent
        anchors.margins: 16
        model: 2000
        spacing: 12
        delegate: Rectangle {
            required property int index
            width: ListView.view.width
            height: 112
            radius: 12
            color: "#ffffff"
            border.color: "#e0e0e0"
            Image {
                id: picture
                x: 12; y: 12; width: 144; height: 88
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: width
                sourceSize.height: height
                source: "%1".arg((index % 3) + 1).arg(index + 1)
            }
            Text {
                x: picture.width + 28; y: 16; width: parent.width - x - 16
                text: "文章 " + (index + 1); elide: Text.ElideRight
                font.pixelSize: 16; font.bold: true
            }
            Text {
                x: picture.width + 28; y: 44; width: parent.width - x - 16
                text: "第 " + (index + 1) + " 篇文章的摘要"; elide: Text.ElideRight
                font.pixelSize: 13; color: "#666666"
            }
        }
    }
}
)";

// Fills the templates in one pass of arg, so the inserted URL's placeholders stay for QML. For
// "store" at 1280 wide the grid is 1248 wide, cells 312 by 390, pictures 296 wide and about 231
// high; "qsets" has square cells with pictures 9/16 as high as wide; any other name gets the list.
QByteArray bareQmlFor(const QString &screen)
{
    const QString origin = serviceOrigin();
    if (screen == u"store")
        return QString::fromUtf8(bareGrid)
            .arg(QStringLiteral("1.25"), QStringLiteral("0.78"), origin + QStringLiteral("/cdn/store/p-%1.png"),
                 QStringLiteral("商品"))
            .toUtf8();
    if (screen == u"qsets")
        return QString::fromUtf8(bareGrid)
            .arg(QStringLiteral("1.0"), QStringLiteral("0.5625"), origin + QStringLiteral("/res/qs/%1.png"),
                 QStringLiteral("题集"))
            .toUtf8();
    return QString::fromUtf8(bareList).arg(origin + QStringLiteral("/res/news/cover-%1.png?article=%2")).toUtf8();
}

// Built once on first call; `flickApp` looks screens up by name and `measure` walks them in this
// order.
const std::vector<FlickScreen> &flickScreens()
{
    static const std::vector<FlickScreen> list{
        {"store", "/store", "storeGrid"},
        {"qsets", "/qsets", "qsetGrid"},
        {"news", "/news", "newsList"},
    };
    return list;
}

// Flicks `view` down at the same speed whenever it comes to rest, for
// `flickSeconds`, and prints the time between frames drawn while it moves.
int flick(QQuickWindow *window, QQuickItem *view, const QString &name)
{
    // Written on the GUI thread after each animation step and read where frames are swapped, hence
    // atomic.
    std::atomic_bool moving = false;
    // Guards `stamps`, which the swap handler fills from the thread that emits frameSwapped.
    std::mutex lock;
    std::vector<qint64> stamps;
    std::vector<double> gaps;
    const auto update = [&] { moving.store(view->property("moving").toBool()); };
    const auto look = QObject::connect(window, &QQuickWindow::afterAnimating, window, update);
    // A frame drawn while the view is still is stamped -1, so the gap across a pause between two
    // flicks is dropped: stamps a, b, -1, c, d give only b - a and d - c.
    const auto swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            const qint64 now = monotonicNs();
            std::lock_guard guard(lock);
            if (moving.load())
                stamps.push_back(now);
            else
                stamps.push_back(-1);
        },
        Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    bool shotTaken = false;
    // Polls every 5 ms and flicks again with the same velocity as soon as the view rests, so it
    // moves for nearly all of `flickSeconds`.
    while (timer.elapsed() < flickSeconds * 1000) {
        if (!view->property("moving").toBool())
            QMetaObject::invokeMethod(view, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, -2500));
        waitMs(5);
        // One picture, taken after 3 s while the view is in motion.
        if (!shotTaken && timer.elapsed() > 3000) {
            shot(window, QStringLiteral("flick-") + name);
            shotTaken = true;
        }
    }
    // Both handlers capture this function's locals by reference, so they are cut off before those
    // go out of scope.
    QObject::disconnect(look);
    QObject::disconnect(swap);
    {
        std::lock_guard guard(lock);
        for (size_t k = 1; k < stamps.size(); ++k) {
            if (stamps[k] > 0 && stamps[k - 1] > 0)
                gaps.push_back(double(stamps[k] - stamps[k - 1]) / 1e6);
        }
    }
    // No gaps means no "flick" line, so `gather` sees this side as empty and `measure` skips the
    // figure.
    if (gaps.empty())
        return 8;
    double worst = 0;
    int over50 = 0;
    for (double gap : gaps) {
        worst = std::max(worst, gap);
        over50 += gap > 50;
    }
    // Parsed by `gather` as tag "flick" followed by key and value pairs: frames, median-ms,
    // max-ms, over50, travelled.
    std::printf("flick frames %zu median-ms %.2f max-ms %.2f over50 %d travelled %.0f\n", gaps.size(), median(gaps),
                worst, over50, view->property("contentY").toDouble());
    std::fflush(stdout);
    return 0;
}

int flickBare(const QString &screen)
{
    AppEngine::applyDrawingSettings();
    // QGuiApplication keeps a reference to argc, so argc and argv are allocated here and never
    // freed, outliving `app`.
    QGuiApplication app(
        *new int(1), new char *[1] { const_cast<char *>("bare") });
    // The app's face and size of text.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    QQmlApplicationEngine engine;
    engine.loadData(bareQmlFor(screen));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    // No window at the root (the QML failed to load) gives 2.
    if (!window)
        return 2;
    AppEngine::trimHeapWhenSettled(window);
    // The same 1500 ms before flicking that `flickApp` waits, so both sides start from a settled
    // screen.
    waitMs(1500);
    return flick(window, findItem(window, QStringLiteral("bareView")), QStringLiteral("bare-") + screen);
}

int flickApp(const QString &screen)
{
    const auto &all = flickScreens();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const FlickScreen &s) { return screen == QLatin1String(s.name); });
    // An unknown screen name gives 4, as `child` does for an unknown command.
    if (found == all.end())
        return 4;
    return runSignedInApp([&](QQuickWindow *window, AppRouter &router) {
        router.go(QString::fromLatin1(found->route));
        const QString view = QString::fromLatin1(found->view);
        // Gives 5 if the view never shows.
        if (!waitFor([&] { return showsAll(window, {view}); }))
            return 5;
        waitMs(1500);
        return flick(window, findItem(window, view), screen);
    });
}

// --- opening -----------------------------------------------------------------

// Milliseconds from `start` to the frame drawn from a state where `shown`
// holds, as the start-up probe counts it: the look before a frame's sync,
// the sync, then that frame's swap.
double msToFrameShowing(QQuickWindow *window, qint64 start, const std::function<bool()> &shown)
{
    // Three stages, each set only after the one before: `seen`, `synced`, then `at`.
    std::atomic_bool seen = false, synced = false;
    std::atomic<qint64> at = 0;
    // Checked on the GUI thread after animating, where `shown` may read items.
    const auto look = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] {
        if (!seen.load() && shown())
            seen.store(true);
    });
    // Runs with the GUI thread blocked for sync, so a frame counted here syncs a state in which
    // `shown` already held.
    const auto sync = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] {
            if (seen.load())
                synced.store(true);
        },
        Qt::DirectConnection);
    // Only the first swap after such a sync is kept; later swaps leave `at` alone.
    const auto swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (synced.load() && at.load() == 0)
                at.store(monotonicNs());
        },
        Qt::DirectConnection);
    // Asks for a frame on every poll, so one is drawn even when nothing else changes; after 20 s
    // without it the result is -1.
    const bool ok = waitFor(
        [&] {
            window->update();
            return at.load() != 0;
        },
        20000);
    QObject::disconnect(look);
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    // `start` is taken by the caller before the push, so routing and building the page count.
    return ok ? double(at.load() - start) / 1e6 : -1;
}

// Milliseconds from pushing `location` to the last frame before the window
// rests for 300 ms once `ready` holds (nothing more to draw).
double msToRest(QQuickWindow *window, AppRouter &router, const QString &location, const std::function<bool()> &ready)
{
    // Starts `last` at the push, so a push that draws nothing gives 0.
    const qint64 start = monotonicNs();
    std::atomic<qint64> last = start;
    const auto swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&] { last.store(monotonicNs()); }, Qt::DirectConnection);
    router.push(location);
    // Both waits have 30 s; after the page is ready, the time since the last swap must pass 300
    // ms. A last swap at 450 ms with quiet until 750 ms returns 450; the quiet wait is not
    // counted.
    const bool ok =
        waitFor(ready, 30000) && waitFor([&] { return monotonicNs() - last.load() > 300'000'000LL; }, 30000);
    QObject::disconnect(swap);
    return ok ? double(last.load() - start) / 1e6 : -1;
}

int openQuestion()
{
    return runSignedInApp([&](QQuickWindow *window, AppRouter &router) {
        waitMs(1500);
        // Questions of ten sets, each opened once, as a tap on it opens it;
        // between them, the router's page for an unknown address.
        for (int set = 2; set <= 11; ++set) {
            // Set 2 opens /questions/201?qsetId=2, and set 11 /questions/1101?qsetId=11: ten
            // questions, each opened once.
            const QString question = QStringLiteral("/questions/%1?qsetId=%2").arg(set * 100 + 1).arg(set);
            qint64 start = monotonicNs();
            router.push(question);
            const double opened = msToFrameShowing(window, start, [&] {
                return showsAll(window, {QStringLiteral("questionContent"), QStringLiteral("codeEditorText")});
            });
            // Pictures come only from the first pair of opens.
            if (set == 2)
                shot(window, QStringLiteral("question"));
            router.pop();
            // Gives the popped page time to go before the next push starts its clock.
            waitMs(800);
            start = monotonicNs();
            // An address the router knows no page for; `errorTitle` marks its page.
            router.push(QStringLiteral("/bench/none"));
            const double label =
                msToFrameShowing(window, start, [&] { return showsAll(window, {QStringLiteral("errorTitle")}); });
            if (set == 2)
                shot(window, QStringLiteral("label-page"));
            router.pop();
            waitMs(800);
            // Ten lines per child, so three rounds give `measure` thirty values of each key.
            std::printf("open question-ms %.2f label-ms %.2f\n", opened, label);
            std::fflush(stdout);
        }
        return 0;
    });
}

int reopenChat()
{
    return runSignedInApp([&](QQuickWindow *window, AppRouter &router) {
        waitMs(1500);
        // The first open, then the second after a pop and a 1500 ms pause.
        double times[2] = {};
        for (double &time : times) {
            time = msToRest(window, router, QStringLiteral("/ai/bench-long"), [&] {
                const QQuickItem *list = findItem(window, QStringLiteral("messageList"));
                // Ready once the list is visible and holds all `chatMessages` messages.
                return list && list->isVisible() && list->property("count").toInt() >= chatMessages;
            });
            // A timed-out open gives 5 and prints no "chat" line, so `measure` shows nothing for
            // this figure.
            if (time < 0)
                return 5;
            // Both opens write the same picture, so the second remains.
            shot(window, QStringLiteral("chat"));
            router.pop();
            waitMs(1500);
        }
        std::printf("chat first-ms %.2f reopen-ms %.2f\n", times[0], times[1]);
        return 0;
    });
}

int idle(const QString &where)
{
    return runSignedInApp([&](QQuickWindow *window, AppRouter &router) {
        // "detail" opens set 1's page; any other argument stays on home.
        if (where == u"detail") {
            router.push(QStringLiteral("/qsets/1"));
            if (!waitFor([&] { return showsAll(window, {QStringLiteral("detailContent")}); }))
                return 5;
        } else if (!waitFor([&] { return showsAll(window, {QStringLiteral("homeContent")}); })) {
            return 5;
        }
        // Lets the screen settle before the CPU count begins.
        waitMs(3000);
        shot(window, QStringLiteral("idle-") + where);
        // Counted on a receiver of this scope's own: swaps arrive queued
        // from the render thread (see waitForFrame).
        QObject receiver;
        int frames = 0;
        QObject::connect(window, &QQuickWindow::frameSwapped, &receiver, [&] { ++frames; });
        // CPU over 10 s idle, frames counted alongside to show whether the screen kept drawing.
        const double before = cpuMs();
        waitMs(10000);
        std::printf("idle cpu-ms %.1f frames %d\n", cpuMs() - before, frames);
        return 0;
    });
}

// The command after `--child`; an unknown one gives 4.
int child(const QString &what, const QString &argument)
{
    if (what == u"flick-bare")
        return flickBare(argument);
    if (what == u"flick")
        return flickApp(argument);
    if (what == u"open")
        return openQuestion();
    if (what == u"chat")
        return reopenChat();
    if (what == u"idle")
        return idle(argument);
    return 4;
}

// What children print: "<tag> key value key value…". `gather` runs each of
// `sides` once a round, alternately, and keeps every value by side and key.
using Values = std::map<QByteArray, std::vector<double>>;

// Each round runs the sides in order, so with two sides the children alternate A, B, A, B; values
// pile up across rounds under their side and key.
std::vector<Values> gather(const std::vector<QStringList> &sides, const QString &token, const QByteArray &tag,
                           int rounds)
{
    std::vector<Values> values(sides.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t side = 0; side < sides.size(); ++side) {
            for (const QByteArray &line : runChild(sides[side], token)) {
                const QList<QByteArray> words = line.split(' ');
                // Lines with another first word, such as diagnostics, are skipped.
                if (words.value(0) != tag)
                    continue;
                // Words after the tag are read in pairs; a trailing odd word is ignored. "flick
                // frames 590 median-ms 16.70" gives frames 590 and median-ms 16.70.
                for (qsizetype k = 1; k + 1 < words.size(); k += 2)
                    values[side][words[k]].push_back(words[k + 1].toDouble());
            }
        }
    }
    return values;
}

double medianOf(const Values &values, const char *key)
{
    const auto found = values.find(key);
    // A key no child reported gives 0.
    return found == values.end() ? 0 : median(found->second);
}

int measure(const QString &token, const QString &only)
{
    // With no argument every figure runs; otherwise only the one named exactly, as "flick_store".
    const auto wanted = [&](const QString &figure) { return only.isEmpty() || only == figure; };
    const int rounds = 3;

    for (const FlickScreen &screen : flickScreens()) {
        const QString figure = QStringLiteral("flick_") + QLatin1String(screen.name);
        if (!wanted(figure))
            continue;
        const QString name = QLatin1String(screen.name);
        const auto sides =
            gather({{QStringLiteral("flick"), name}, {QStringLiteral("flick-bare"), name}}, token, "flick", rounds);
        // The app's side runs first in each round, the bare view second.
        const Values &ours = sides[0], &bare = sides[1];
        if (ours.empty() || bare.empty()) {
            std::fprintf(stderr, "%s: a side reported no frames\n", qPrintable(figure));
            continue;
        }
        std::printf("%s, %d s of flicking a side, %d rounds alternately (median of the rounds)\n", qPrintable(figure),
                    flickSeconds, rounds);
        // fps is 1000 over the median gap: 16.7 ms gives 60 fps. Each figure here is a median of
        // the per-round values.
        for (const auto &[label, side] : {std::pair{"bare view of 2000 cards", &bare}, std::pair{"Morvane", &ours}})
            std::printf("  %s: %.1f ms between frames (%.0f fps), longest %.1f ms, %.0f over 50 ms, %.0f frames\n",
                        label, medianOf(*side, "median-ms"), 1000 / medianOf(*side, "median-ms"),
                        medianOf(*side, "max-ms"), medianOf(*side, "over50"), medianOf(*side, "frames"));
        // Median gap of the app over that of the bare view: 20.0 ms against 16.7 ms gives 1.20x.
        std::printf("figure %s: %.2fx (goal <= 1.25)\n", qPrintable(figure),
                    medianOf(ours, "median-ms") / medianOf(bare, "median-ms"));
    }

    if (wanted(QStringLiteral("open_question"))) {
        const Values open = gather({{QStringLiteral("open")}}, token, "open", rounds)[0];
        if (!open.empty()) {
            // The count of question openings gathered, thirty after three rounds of ten.
            std::printf("open_question, %zu opens of a question and of a page with one label, alternately\n",
                        open.at("question-ms").size());
            std::printf("  a page with one label: %.1f ms\n  a question, content and editor shown: %.1f ms\n",
                        medianOf(open, "label-ms"), medianOf(open, "question-ms"));
            // Both sides share the router and one child, so the ratio leaves out what every page
            // costs.
            std::printf("figure open_question: %.2fx (goal <= 2.0)\n",
                        medianOf(open, "question-ms") / medianOf(open, "label-ms"));
        }
    }

    if (wanted(QStringLiteral("reopen_chat"))) {
        const Values chat = gather({{QStringLiteral("chat")}}, token, "chat", rounds)[0];
        if (!chat.empty()) {
            std::printf("reopen_chat, a %d-message conversation opened twice, %d rounds\n", chatMessages, rounds);
            std::printf("  first open, to rest: %.1f ms\n  second open, to rest: %.1f ms\n", medianOf(chat, "first-ms"),
                        medianOf(chat, "reopen-ms"));
            // At most 1.0 means the second open is no slower than the first.
            std::printf("figure reopen_chat: %.2fx (goal <= 1.0)\n",
                        medianOf(chat, "reopen-ms") / medianOf(chat, "first-ms"));
        }
    }

    if (wanted(QStringLiteral("idle_qset_detail"))) {
        const auto sides = gather(
            {{QStringLiteral("idle"), QStringLiteral("detail")}, {QStringLiteral("idle"), QStringLiteral("home")}},
            token, "idle", rounds);
        // The set's page first in each round, then home.
        const Values &detail = sides[0], &home = sides[1];
        if (!detail.empty() && !home.empty()) {
            std::printf("idle_qset_detail, CPU time over 10 s idle, %d rounds alternately\n", rounds);
            std::printf("  home: %.1f ms, %.0f frames\n  a set's page: %.1f ms, %.0f frames\n",
                        medianOf(home, "cpu-ms"), medianOf(home, "frames"), medianOf(detail, "cpu-ms"),
                        medianOf(detail, "frames"));
            // CPU on the set's page over CPU on home: 150 ms against 120 ms gives 1.25x.
            std::printf("figure idle_qset_detail: %.2fx (goal <= 1.5)\n",
                        medianOf(detail, "cpu-ms") / medianOf(home, "cpu-ms"));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // An argument names one figure, to run only that one.
    return runBench(argc, argv, serviceItems, chatMessages, child, [&](const QString &token) {
        // The first argument, if any, names the one figure to run.
        return measure(token, argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    });
}
