/*
 * Exercises the learning-path layer beneath the window: the repository's parsing of paths, maps
 * and nodes with their field fallbacks and kind errors, node-bind loading with title lookups, the
 * AbilityMapLines model that cuts ability groups into rows of a given column count, and the
 * LearningPathNotifier's loads. Repository and notifier tests run inside a TestEnvironment whose
 * service answers each path with scripted, optionally delayed replies and records every request,
 * so tests can count and inspect what was sent. Parsing and line-model tests build their input
 * directly and use no service.
 */
#include "support/TestEnvironment.h"

#include "core/json/Json.h"
#include "core/state/RootScope.h"
#include "features/learning_path/presentation/providers/AbilityMapLines.h"
#include "features/learning_path/presentation/providers/LearningPathProviders.h"

#include <QSignalSpy>
#include <QTest>

namespace morvane {
using namespace morvane::test;

namespace {

const QString pathsPath = QStringLiteral("/api/v1/learningpath/paths");
const QString mapPath = QStringLiteral("/api/v1/learningpath/map");
const QString bindsPath = QStringLiteral("/api/v1/learningpath/binds");
const QString detailPath = QStringLiteral("/api/v1/qsets/detail");

// The second path has a title but no name, which readPaths must take as its name.
const QByteArray twoPaths = R"([{"id":1,"code":"core","name":"核心能力"},{"id":2,"code":"algo","title":"算法进阶"}])";

// The code doubles as the map's name, so a test can tell from the loaded info which path's reply
// landed; the map has one ability with two nodes.
QByteArray mapOf(const char *code)
{
    return QByteArray(R"({"id":1,"code":")") + code + R"(","name":")" + code
        + R"(","total_nodes":3,"lit_nodes":1,"progress_percent":33,"abilities":[{"id":10,"name":"输入输出",
              "nodes":[{"id":100,"name":"print","completed":true},{"id":101,"name":"input","locked":true}]}]})";
}

LearningPathMapData mapFrom(const QByteArray &data)
{
    // Wraps the data in the service's ok envelope and asks for path code "p", which is the name an
    // empty map falls back to.
    return LearningPathRepository::readMap(*json::parse("{\"ok\":true,\"data\":" + data + "}"), QStringLiteral("p"));
}

AbilityNode nodeFrom(const QByteArray &node)
{
    return AbilityNode::fromJson(json::parse(node)->as_object());
}

// Group ids are 1-based positions, while node ids run on across groups from 1; for example {2, 3}
// gives group 1 nodes 1 and 2 and group 2 nodes 3, 4 and 5.
QList<AbilityGroup> groupsOf(const QList<int> &nodeCounts)
{
    QList<AbilityGroup> groups;
    qint64 id = 0;
    for (int count : nodeCounts) {
        AbilityGroup group;
        group.id = int(groups.size()) + 1;
        for (int n = 0; n < count; ++n) {
            AbilityNode node;
            node.id = ++id;
            group.nodes.append(node);
        }
        groups.append(group);
    }
    return groups;
}

// Each line as "group:first node id-last node id", "group:" for a head alone.
QStringList linesOf(const AbilityMapLines &lines)
{
    QStringList shown;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const QModelIndex index = lines.index(row);
        const QVariantList nodes = index.data(AbilityMapLines::NodesRole).toList();
        // The group id comes first, then the node range if the line holds any nodes.
        QString text = QString::number(index.data(AbilityMapLines::GroupIdRole).toLongLong()) + u':';
        if (!nodes.isEmpty())
            text += QString::number(nodes.first().value<AbilityNode>().id) + u'-'
                + QString::number(nodes.last().value<AbilityNode>().id);
        // A "^" marks a group's first line and a "$" its last, so a group that fits one line shows
        // as "1:1-3^$".
        if (index.data(AbilityMapLines::FirstLineRole).toBool())
            text += u'^';
        if (index.data(AbilityMapLines::LastLineRole).toBool())
            text += u'$';
        shown.append(text);
    }
    return shown;
}

// Only valid while the notifier is loaded; the payload is dereferenced unchecked.
const LearningPathLoaded &loadedOf(const LearningPathNotifier &notifier)
{
    return *notifier.state().payload();
}

} // namespace

class LearningPathTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows rank the fields: completed decides when present, otherwise lit, otherwise status,
    // whose number is truncated so 1.7 counts as 1 and only 1 means lit.
    void nodeLit_data()
    {
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<bool>("lit");
        QTest::newRow("completed decides over lit") << QByteArray(R"({"completed":false,"lit":true})") << false;
        QTest::newRow("lit without completed") << QByteArray(R"({"lit":true,"status":0})") << true;
        QTest::newRow("status 1") << QByteArray(R"({"status":1})") << true;
        QTest::newRow("status 1.7 truncated") << QByteArray(R"({"status":1.7})") << true;
        QTest::newRow("status 2") << QByteArray(R"({"status":2})") << false;
        QTest::newRow("nothing") << QByteArray(R"({})") << false;
    }
    void nodeLit()
    {
        QFETCH(QByteArray, node);
        QTEST(nodeFrom(node).lit, "lit");
    }

    void fallbacks()
    {
        // The fractional id and percent are truncated, 7.9 to 7 and 40.5 to 40, and title stands
        // in for a missing name.
        const AbilityNode node = nodeFrom(R"({"id":7.9,"title":"循环","progress_percent":40.5,"locked":true})");
        QCOMPARE(node.id, 7);
        QCOMPARE(node.name, QStringLiteral("循环"));
        QCOMPARE(node.progressPercent, 40);
        QVERIFY(node.locked);
        // With both present, name is kept over title.
        QCOMPARE(nodeFrom(R"({"name":"n","title":"t"})").name, QStringLiteral("n"));

        // Entries that are not objects are dropped: the ability 1 and the node "x", leaving two
        // abilities and five nodes.
        const LearningPathMapData map = mapFrom(
            R"({"code":"c","title":"路径","abilities":[1,{"id":3,"nodes":[{},"x",{},{},{},{}],"lit_nodes":2},{"total_nodes":9}]})");
        QCOMPARE(map.info.name, QStringLiteral("路径"));
        QCOMPARE(map.info.code, QStringLiteral("c"));
        QCOMPARE(map.abilities.size(), 2);
        QCOMPARE(map.abilities[0].nodes.size(), 5);
        // Without its own total, a group counts its parsed nodes; a given total is kept even with
        // no nodes, as in the second group's 9.
        QCOMPARE(map.abilities[0].totalNodes, 5);
        QCOMPARE(map.abilities[0].litNodes, 2);
        QCOMPARE(map.abilities[1].totalNodes, 9);
        // The map's own total is not summed from its groups; absent, it is 0.
        QCOMPARE(map.totalNodes, 0);

        // No map object: an empty map named after the code asked for.
        for (const QByteArray &data : {QByteArray("null"), QByteArray("[]"), QByteArray("\"x\"")}) {
            const LearningPathMapData empty = mapFrom(data);
            QCOMPARE(empty.info.name, QStringLiteral("p"));
            QCOMPARE(empty.info.code, QStringLiteral("p"));
            QCOMPARE(empty.info.id, 0);
            QVERIFY(empty.abilities.isEmpty());
        }
        // readPaths gives no paths for data that is an object with an empty list, and reads a
        // plain list of paths.
        QVERIFY(LearningPathRepository::readPaths(*json::parse(R"({"ok":true,"data":{"list":[]}})")).isEmpty());
        QCOMPARE(LearningPathRepository::readPaths(*json::parse("{\"ok\":true,\"data\":" + twoPaths + "}"))[1].name,
                 QStringLiteral("算法进阶"));
    }

    // Unlike non-object entries, which are skipped, a field of the wrong JSON kind anywhere throws
    // and loses the whole map; the number 1 does not pass as a boolean, nor the text "1" as a
    // status.
    void wrongKindsFailTheWholeMap_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("node name a number") << QByteArray(R"({"abilities":[{"nodes":[{"name":5}]}]})");
        QTest::newRow("node code a number") << QByteArray(R"({"abilities":[{"nodes":[{"code":5}]}]})");
        QTest::newRow("node completed 1") << QByteArray(R"({"abilities":[{"nodes":[{"completed":1}]}]})");
        QTest::newRow("node status text") << QByteArray(R"({"abilities":[{"nodes":[{"status":"1"}]}]})");
        QTest::newRow("group code a number") << QByteArray(R"({"abilities":[{"code":1}]})");
        QTest::newRow("group progress text") << QByteArray(R"({"abilities":[{"progress_percent":"5"}]})");
        QTest::newRow("nodes an object") << QByteArray(R"({"abilities":[{"nodes":{}}]})");
        QTest::newRow("total text") << QByteArray(R"({"total_nodes":"3"})");
        QTest::newRow("description a list") << QByteArray(R"({"description":[]})");
    }
    void wrongKindsFailTheWholeMap()
    {
        QFETCH(QByteArray, data);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, mapFrom(data));
    }

    void bindsLoadEachDistinctTitleOnceAllAtOnce()
    {
        TestEnvironment env;
        // The list holds a repeated set 4, a set id 0 and a non-object entry; the last two give no
        // bind and no lookup.
        env.service().on("GET", bindsPath,
                         ScriptedReply::ok(R"({"list":[{"id":1,"question_set_id":4,"require_percent":60},
                             {"id":2,"question_set_id":4},{"id":3,"question_set_id":0},"junk",
                             {"id":4,"question_set_id":9},{"id":5,"question_set_id":5}]})"));
        // Set 4 answers in the detail's own shape, 5 flat; 9 fails. Each
        // waits, so they only finish in time when they run side by side.
        env.service().on("GET", detailPath, [](const RecordedRequest &request) {
            const QString id = request.queryValue(QStringLiteral("id"));
            if (id == u"9")
                return ScriptedReply::failure(500, QStringLiteral("服务繁忙"), 500).afterMs(300);
            if (id == u"4")
                return ScriptedReply::ok(R"({"qset":{"id":4,"title":"输出练习"},"questions":[]})").afterMs(300);
            return ScriptedReply::ok(R"({"id":5,"title":"循环练习"})").afterMs(300);
        });
        bool done = false;
        QList<LearningPathNodeBind> binds;
        // Records completion so the test can tell whether the binds finished before all lookups
        // were sent.
        auto run = [&]() -> QCoro::Task<void> {
            binds = co_await learningPathRepositoryProvider().getNodeBinds(100);
            done = true;
        };
        auto task = run();
        // Three lookups for five binds: set 4 is asked once for both its binds, and set 0 is not
        // asked.
        QTRY_COMPARE(env.service().countOf(detailPath), 3);
        QVERIFY(!done); // all three were out before any answered
        QTRY_VERIFY(done);

        QCOMPARE(env.service().requestsTo(bindsPath).first().queryValue(QStringLiteral("nodeId")),
                 QStringLiteral("100"));
        QStringList asked;
        for (const RecordedRequest &request : env.service().requestsTo(detailPath))
            asked.append(request.queryValue(QStringLiteral("id")));
        asked.sort();
        QCOMPARE(asked, (QStringList{u"4"_qs, u"5"_qs, u"9"_qs}));
        QCOMPARE(binds.size(), 4);
        // Binds keep the list's order, and a missing require_percent reads as 0.
        QCOMPARE(binds[0], (LearningPathNodeBind{1, 4, 60, u"输出练习"_qs}));
        QCOMPARE(binds[1], (LearningPathNodeBind{2, 4, 0, u"输出练习"_qs}));
        // A failed lookup does not fail the binds; the bind gets a title built from its set id.
        QCOMPARE(binds[2].title, QStringLiteral("题表 9"));
        QCOMPARE(binds[3].title, QStringLiteral("循环练习"));
    }

    void bindsWithoutListAskForNoTitleAndBadSetIdFails()
    {
        TestEnvironment env;
        // The three replies are a list that is an object, data that is null, and a set id sent as
        // text.
        env.service().onSequence("GET", bindsPath,
                                 {ScriptedReply::ok(R"({"list":{}})"), ScriptedReply::ok("null"),
                                  ScriptedReply::ok(R"({"list":[{"id":1,"question_set_id":"4"}]})")});
        auto &repository = learningPathRepositoryProvider();
        QVERIFY(await(repository.getNodeBinds(1)).isEmpty());
        QVERIFY(await(repository.getNodeBinds(1)).isEmpty());
        // Only the wrong kind of set id throws; the other two shapes just give no binds, and no
        // titles are looked up.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.getNodeBinds(1)));
        QCOMPARE(env.service().countOf(detailPath), 0);
    }

    void mapLines_data()
    {
        QTest::addColumn<QList<int>>("nodeCounts");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("lines");
        // Zero columns means no layout yet, so there are no lines at all.
        QTest::newRow("not laid out") << QList<int>{3} << 0 << QStringList{};
        QTest::newRow("one line") << QList<int>{3} << 5 << QStringList{"1:1-3^$"};
        QTest::newRow("full lines") << QList<int>{4} << 2 << QStringList{"1:1-2^", "1:3-4$"};
        QTest::newRow("a short last line, one column")
            << QList<int>{5, 1} << 1 << QStringList{"1:1-1^", "1:2-2", "1:3-3", "1:4-4", "1:5-5$", "2:6-6^$"};
        // A group without nodes still gets one line with no node range, and node ids in the next
        // group start at 1.
        QTest::newRow("a group without nodes") << QList<int>{0, 3} << 2 << QStringList{"1:^$", "2:1-2^", "2:3-3$"};
    }
    void mapLines()
    {
        QFETCH(QList<int>, nodeCounts);
        QFETCH(int, columns);
        AbilityGroupModel groups;
        groups.reset(groupsOf(nodeCounts));
        AbilityMapLines lines;
        lines.setGroups(&groups);
        lines.setColumns(columns);
        QTEST(linesOf(lines), "lines");
        // Nothing to check about last groups when there are no lines.
        if (!lines.rowCount())
            return;
        // The final line belongs to the last group, and the first line does so only when there is
        // just one group.
        QCOMPARE(lines.index(lines.rowCount() - 1).data(AbilityMapLines::LastGroupRole).toBool(), true);
        QCOMPARE(lines.index(0).data(AbilityMapLines::LastGroupRole).toBool(), nodeCounts.size() == 1);
    }

    // The node at the top of a line is found again after the line width
    // changes, and a new map gives new lines.
    void aPlaceOutlivesNewColumnsAndANewMapGivesNewLines()
    {
        AbilityGroupModel groups;
        groups.reset(groupsOf({2, 10}));
        AbilityMapLines lines;
        // Columns are set before the groups here, the reverse of mapLines, and the lines are the
        // same either way.
        lines.setColumns(3);
        lines.setGroups(&groups);
        QCOMPARE(linesOf(lines), (QStringList{"1:1-2^$", "2:3-5^", "2:6-8", "2:9-11", "2:12-12$"}));
        const QVariantMap place = lines.placeOf(3); // the 7th node of group 2
        lines.setColumns(4);
        QCOMPARE(linesOf(lines), (QStringList{"1:1-2^$", "2:3-6^", "2:7-10", "2:11-12$"}));
        QCOMPARE(lines.lineOf(place), 2);
        lines.setColumns(2);
        QCOMPARE(lines.lineOf(place), 4); // the line of nodes 9 and 10
        QCOMPARE(lines.lineOf(lines.placeOf(0)), 0);
        // A row past the end gives a place no line holds.
        QCOMPARE(lines.lineOf(lines.placeOf(99)), -1);

        QSignalSpy reset(&lines, &QAbstractItemModel::modelReset);
        // Resetting the group model resets the lines model once, and the old place names a node
        // the new map lacks.
        groups.reset(groupsOf({1}));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(linesOf(lines), QStringList{"1:1-1^$"});
        QCOMPARE(lines.lineOf(place), -1);
    }

    void loadPicksThePathCode()
    {
        TestEnvironment env;
        // The first paths reply is empty, so the first load has no path to pick and uses the
        // default code; the map reply of null gives an empty map named after that code.
        env.service().onSequence("GET", pathsPath, {ScriptedReply::ok("[]"), ScriptedReply::ok(twoPaths)});
        env.service().on("GET", mapPath, ScriptedReply::ok("null"));
        LearningPathNotifier &notifier = learningPathProvider();
        // Asking the provider starts a load, so the notifier is already loading.
        QCOMPARE(notifier.kind(), LearningPathNotifier::Loading);
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QVERIFY(loadedOf(notifier).paths.isEmpty());
        QCOMPARE(loadedOf(notifier).pathCode, defaultLearningPathCode);
        QCOMPARE(notifier.info().name, defaultLearningPathCode);
        QCOMPARE(env.service().requestsTo(mapPath).last().queryValue(u"pathCode"_qs), defaultLearningPathCode);

        // Without an argument, load picks the first listed path, now that the second paths reply
        // has two.
        notifier.load(); // the first path's code
        QCOMPARE(notifier.kind(), LearningPathNotifier::Loading);
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QCOMPARE(notifier.pathCode(), QStringLiteral("core"));
        // An explicit code is used as given and sent as the map's pathCode.
        notifier.load(QStringLiteral("algo"));
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QCOMPARE(notifier.pathCode(), QStringLiteral("algo"));
        QCOMPARE(env.service().requestsTo(mapPath).last().queryValue(u"pathCode"_qs), QStringLiteral("algo"));
        QCOMPARE(notifier.paths().size(), 2);
    }

    void failuresGiveTheMessage()
    {
        TestEnvironment env;
        env.service().onSequence(
            "GET", pathsPath,
            {ScriptedReply::failure(500, QStringLiteral("服务繁忙"), 500), ScriptedReply::ok(twoPaths)});
        env.service().on("GET", mapPath, ScriptedReply::ok(R"({"abilities":[{"nodes":[{"name":5}]}]})"));
        LearningPathNotifier &notifier = learningPathProvider();
        // The first load fails on the paths request and shows the service's message.
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Error);
        QCOMPARE(notifier.message(), QStringLiteral("服务繁忙"));
        // The retry gets paths but a map with a number for a node name, which also ends in an
        // error with a message and no groups.
        notifier.load();
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Error);
        QVERIFY(!notifier.message().isEmpty());
        QCOMPARE(notifier.groups()->rowCount(), 0);
    }

    void aStaleLoadChangesNothing()
    {
        TestEnvironment env;
        env.service().on("GET", pathsPath, ScriptedReply::ok(twoPaths));
        env.service().on("GET", mapPath, [](const RecordedRequest &request) {
            const QString code = request.queryValue(u"pathCode"_qs);
            // The first path's map answers late, after the switch.
            return code == u"core" ? ScriptedReply::ok(mapOf("core")).afterMs(400) : ScriptedReply::ok(mapOf("algo"));
        });
        LearningPathNotifier &notifier = learningPathProvider();
        QTRY_COMPARE(env.service().countOf(mapPath), 1);
        notifier.load(QStringLiteral("algo"));
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QCOMPARE(notifier.pathCode(), QStringLiteral("algo"));
        QSignalSpy changes(&notifier, &Holder::stateChanged);
        // The late core map must neither change the state nor replace the algo map with its one
        // group.
        QTest::qWait(scaledMs(600)); // nothing more: the first path's late map lands nowhere
        QCOMPARE(changes.count(), 0);
        QCOMPARE(notifier.info().code, QStringLiteral("algo"));
        QCOMPARE(notifier.groups()->rowCount(), 1);
    }

    void signOutReplacesTheNotifierAndDropsItsLateReply()
    {
        TestEnvironment env;
        env.service().on("GET", pathsPath, ScriptedReply::ok(twoPaths));
        // The first map reply comes 300 ms late; the second, for the fresh notifier, comes at
        // once.
        env.service().onSequence("GET", mapPath,
                                 {ScriptedReply::ok(mapOf("core")).afterMs(300), ScriptedReply::ok(mapOf("core"))});
        env.service().on("GET", bindsPath, ScriptedReply::ok(R"({"list":[]})"));
        // Creating the notifier starts its first load, whose map request is then held back.
        learningPathProvider();
        NodeBindsHolder &binds = learningPathNodeBindsProvider(100);
        QTRY_VERIFY(binds.hasValue());
        QTRY_COMPARE(env.service().countOf(mapPath), 1);

        RootScope::instance().invalidateLearnerData();
        // After invalidation the provider gives a notifier that is loading afresh and sends its
        // own map request.
        LearningPathNotifier &notifier = learningPathProvider();
        QCOMPARE(notifier.kind(), LearningPathNotifier::Loading);
        QTRY_COMPARE(env.service().countOf(mapPath), 2);
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QSignalSpy changes(&notifier, &Holder::stateChanged);
        // The first notifier's late map must not reach this notifier.
        QTest::qWait(scaledMs(400)); // nothing more: no further load or change
        QCOMPARE(changes.count(), 0);
        // The bound sets are no one learner's: they stay.
        QVERIFY(binds.hasValue());
        // The binds holder keeps its value across invalidation and is not loaded again.
        QCOMPARE(env.service().countOf(bindsPath), 1);
    }

    void nodeBindsLoadOnceAndRetryAFailure()
    {
        TestEnvironment env;
        // The first binds reply fails and the second succeeds, so success shows that a second
        // request was made.
        env.service().onSequence("GET", bindsPath,
                                 {ScriptedReply::failure(500, QStringLiteral("服务繁忙"), 500),
                                  ScriptedReply::ok(R"({"list":[{"id":1,"question_set_id":5}]})")});
        env.service().on("GET", detailPath, ScriptedReply::ok(R"({"id":5,"title":"循环练习"})"));
        NodeBindsHolder &binds = learningPathNodeBindsProvider(7);
        QTRY_VERIFY(binds.hasError());
        QCOMPARE(binds.error(), QStringLiteral("服务繁忙"));
        // Asking again for the same node while it is in error returns the same holder, and that
        // holder then loads again.
        QCOMPARE(&learningPathNodeBindsProvider(7), &binds);
        QTRY_VERIFY(binds.hasValue());
        QCOMPARE(binds.current()->first().title, QStringLiteral("循环练习"));
        // Once the holder has a value, asking again sends nothing, so the binds count stays at
        // two.
        learningPathNodeBindsProvider(7);
        QCOMPARE(env.service().countOf(bindsPath), 2);
    }
};

} // namespace morvane

// No window is built in these tests, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(morvane::LearningPathTest)
#include "tst_learning_path.moc"
