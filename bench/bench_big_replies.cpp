// The app's screens fed one oversized reply each by a local fake service in
// this process: the longest gap between ticks of a 5 ms timer on the UI
// thread from opening the screen until it has settled, and what the screen
// then shows. Peak memory is the process's own: run each row under
// `/usr/bin/time -v` (bench/README.md).
//
//   bench_big_replies store|notices|map|badges [count]
#include "BenchSupport.h"
#include "support/TestEnvironment.h"
#include "support/WindowSearch.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <functional>

using namespace morvane;
using namespace morvane::bench;
using namespace morvane::test;

namespace {

// Every visible item under `item` whose name starts with `prefix`.
void collect(QQuickItem *item, const QString &prefix, QList<QQuickItem *> &found)
{
    // A hidden item ends the walk for its whole subtree, so nothing under it is counted.
    if (!item || !item->isVisible())
        return;
    // A matching item is still descended into, so nested items with the same prefix are counted as
    // well.
    if (item->objectName().startsWith(prefix))
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, prefix, found);
}

// Calls `item` for 1 through count and joins the results into a JSON array. A count of 3 gives
// "[a1,a2,a3]", and a count of 0 or less gives "[]".
QByteArray joined(int count, const std::function<QByteArray(int)> &item)
{
    QByteArray list;
    // Reserves about 160 bytes per element. The product is taken in qsizetype, so a large count
    // cannot overflow int here.
    list.reserve(qsizetype(count) * 160);
    list += '[';
    for (int i = 1; i <= count; ++i) {
        // A comma goes before every element but the first.
        if (i > 1)
            list += ',';
        list += item(i);
    }
    return list + ']';
}

QByteArray number(int i)
{
    return QByteArray::number(i);
}

// One benchmark case: the route the router opens, the API path the fake service answers with the
// oversized reply, the name prefix of a shown item, and the builder of the reply's data for a
// given count.
struct Row
{
    const char *route;
    const char *endpoint;
    const char *card; // the objectName prefix of one shown item
    std::function<QByteArray(int count)> reply;
};

// Any name other than store, notices or badges falls through to the map row, including misspelt
// names.
Row rowFor(const QByteArray &name)
{
    if (name == "store")
        return {"/store", "/store/products", "productCard", [](int count) {
                    return R"({"list":)"
                        + joined(count,
                                 [](int i) {
                                     // Ids run from 1 to count, and sales is i mod 997, so it
                                     // stays within 0 to 996.
                                     return R"({"id":)" + number(i) + R"(,"title":"编程练习本 第)" + number(i)
                                         + R"(册","thumbnail":"/static/p.png","price":29.9,"salePrice":19.9,"sales":)"
                                         + number(i % 997) + "}";
                                 })
                        + R"(,"page":1,"totalPages":1})";
                }};
    if (name == "notices")
        return {
            "/notices", "/sysnotice/list", "noticeTile", [](int count) {
                return R"({"list":)"
                    + joined(
                           count,
                           [](int i) {
                               return R"({"id":)" + number(i) + R"(,"title":"系统通知 第)" + number(i)
                                   + R"(条","publish_time":"2026-12-01 10:00:00","read_status":0,"level":1,"notice_type":"system"})";
                           })
                    + R"(,"total":)" + number(count) + "}";
            }};
    if (name == "badges")
        return {"/badges", "/badge/my", "badgeTile", [](int count) {
                    return R"({"records":)"
                        + joined(count,
                                 [](int i) {
                                     // owned is true only when i is a multiple of 3. For example,
                                     // i = 3 gives true and i = 4 gives false, so about a third
                                     // are owned.
                                     return R"({"id":)" + number(i) + R"(,"code":"b)" + number(i) + R"(","name":"徽章 )"
                                         + number(i) + R"(","description":"坚持练习)" + number(i) + R"(天","owned":)"
                                         + (i % 3 ? "false" : "true") + R"(,"progress":3,"target":10})";
                                 })
                        + "}";
                }};
    // 50 groups of count / 50 nodes.
    return {"/learning-path", "/learningpath/map", "nodeCard", [](int count) {
                // The division truncates and never falls below 1. A count of 5000 gives 100 nodes
                // in each of 50 groups, a count of 149 gives 2 each (100 nodes), and any count
                // under 100 still gives 50 nodes.
                const int perGroup = std::max(1, count / 50);
                return R"({"code":"core","name":"核心能力","abilities":)"
                    + joined(50,
                             [perGroup](int g) {
                                 return R"({"id":)" + number(g) + R"(,"name":"能力组 )" + number(g) + R"(","nodes":)"
                                     + joined(perGroup,
                                              [g, perGroup](int n) {
                                                  // Node n of group g gets id g*perGroup+n. With
                                                  // perGroup 100, group 1 holds 101 to 200 and group 2
                                                  // holds 201 to 300, so ids never repeat across
                                                  // groups, while names restart in each group.
                                                  return R"({"id":)" + number(g * perGroup + n) + R"(,"name":"节点 )"
                                                      + number(n) + R"(","progress_percent":)" + number(n % 100) + "}";
                                              })
                                     + "}";
                             })
                    + "}";
            }};
}

} // namespace

int main(int argc, char **argv)
{
    AppEngine::prepareApplication();
    QGuiApplication app(argc, argv);
    // With no arguments the benchmark runs the store row.
    const QByteArray name = argc > 1 ? QByteArray(argv[1]) : QByteArray("store");
    const Row row = rowFor(name);
    // A second argument sets the count, and text that is not a number reads as 0. Otherwise the
    // default depends on the name: store 100000, notices 50000, map 5000, and 20000 for badges or
    // any unknown name. An unknown name still runs the map row, but with 20000 and without the
    // scrolling pass.
    const int count = argc > 2 ? QByteArray(argv[2]).toInt()
        : name == "store"      ? 100000
        : name == "notices"    ? 50000
        : name == "map"        ? 5000
                               : 20000;

    TestEnvironment env;
    env.storeToken(QStringLiteral("bench"));
    FakeService &service = env.service();
    service.on("GET", "/api/v1/users/me", ScriptedReply::ok(R"({"id":1,"nickname":"小明","vipLevel":"FREE"})"));
    service.on("GET", "/api/v1/store/categories", ScriptedReply::ok("[]"));
    service.on("GET", "/api/v1/learningpath/paths", ScriptedReply::ok(R"([{"id":1,"code":"core","name":"核心能力"}])"));
    // The 20 ms delay keeps each binds request open for a while, so overlapping ones can show in
    // mostAtOnce.
    service.on("GET", "/api/v1/learningpath/binds", ScriptedReply::ok(R"({"list":[]})").afterMs(20));
    service.on("GET", "/api/v1/badge/stats", ScriptedReply::ok(R"({"total":20000,"owned":6666})"));
    // The payload is wrapped in the response envelope. The whole body is kept so its size can be
    // reported in MB.
    const QByteArray body = R"({"ok":true,"code":0,"msg":"ok","data":)" + row.reply(count) + "}";
    service.on("GET", TestEnvironment::apiPath(QString::fromLatin1(row.endpoint)), ScriptedReply::json(body));

    AppEngine engine;
    // Exit codes: 2 if the engine fails to load, 3 if the home route is not reached within 60 s, 4
    // if the measured endpoint is never requested.
    if (!engine.load())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    window->resize(1280, 860);
    AppRouter &router = appRouterProvider();
    // Waits for the home route, then one more second, so startup work stays out of the
    // measurement.
    if (!waitFor([&] { return router.currentLocation() == u"/"; }, 60000))
        return 3;
    waitMs(1000);

    const QString endpoint = TestEnvironment::apiPath(QString::fromLatin1(row.endpoint));
    // The meter starts just before navigating, so the opening stall covers only the route change
    // and what follows it.
    StallMeter clock;
    router.go(QString::fromLatin1(row.route));
    // Waits for the request to arrive, then a fixed 3 s for the reply to be parsed and shown.
    // Settling is assumed after that time, not detected.
    if (!waitFor([&] { return service.countOf(endpoint) > 0; }, 60000))
        return 4;
    waitMs(3000);
    QList<QQuickItem *> shown;
    collect(window->contentItem(), QString::fromLatin1(row.card), shown);
    QList<QQuickItem *> errors;
    // Only matches whose text is non-empty are printed below.
    for (const char *error : {"errorMessage", "storeLoadError", "noticeError", "wallError"})
        collect(window->contentItem(), QString::fromLatin1(error), errors);

    const QString binds = TestEnvironment::apiPath(QStringLiteral("/learningpath/binds"));
    // Taken before scrolling, so it can be compared with the count afterwards.
    int bindsShown = service.countOf(binds);
    const double openingMs = clock.longestMs();
    double scrollingMs = 0;
    // Scrolling is timed only for the map, and only if nodes appeared.
    if (name == "map" && !shown.isEmpty()) {
        clock.reset();
        // Scroll through three groups, a screen at a time.
        QQuickItem *list = findVisible(window->contentItem(), QStringLiteral("mapList"));
        // The fourth group counts as shown once its top, mapped into the list's coordinates, lies
        // above the list's bottom edge.
        const auto fourthGroupShown = [&] {
            QQuickItem *group = findVisible(window->contentItem(), QStringLiteral("groupCard4"));
            return group && group->mapToItem(list, QPointF()).y() < list->height();
        };
        while (!fourthGroupShown()) {
            list->setProperty("contentY", list->property("contentY").toReal() + list->height());
            waitMs(400);
        }
        waitMs(2000);
        // The clock was reset before scrolling, so this figure covers the scroll alone.
        scrollingMs = clock.longestMs();
    }

    // The headline stall is the larger of the two phases, and scrollingMs stays 0 for the other
    // screens. Size is printed in decimal MB.
    std::printf("%s of %d (%.1f MB): longest UI stall %.1f ms", name.constData(), count, double(body.size()) / 1e6,
                std::max(openingMs, scrollingMs));
    if (name == "map")
        std::printf(" (opening %.1f ms, scrolling %.1f ms)", openingMs, scrollingMs);
    std::printf("; %lld items shown", qlonglong(shown.size()));
    for (QQuickItem *error : std::as_const(errors)) {
        const QString text = error->property("text").toString();
        if (!text.isEmpty())
            std::printf("; says \"%s\"", qPrintable(text));
    }
    if (name == "map")
        std::printf("; binds requests %d on opening, %d after scrolling three groups, at most %d at once", bindsShown,
                    service.countOf(binds), service.mostAtOnce(binds));
    std::printf("\n");
    return 0;
}
