#include "support/TestEnvironment.h"

#include "core/json/Json.h"
#include "core/state/RootScope.h"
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

const QByteArray twoPaths = R"([{"id":1,"code":"core","name":"核心能力"},{"id":2,"code":"algo","title":"算法进阶"}])";

QByteArray mapOf(const char *code)
{
    return QByteArray(R"({"id":1,"code":")") + code + R"(","name":")" + code
            + R"(","total_nodes":3,"lit_nodes":1,"progress_percent":33,"abilities":[{"id":10,"name":"输入输出",
              "nodes":[{"id":100,"name":"print","completed":true},{"id":101,"name":"input","locked":true}]}]})";
}

LearningPathMapData mapFrom(const QByteArray &data)
{
    return LearningPathRepository::readMap(*json::parse("{\"ok\":true,\"data\":" + data + "}"), QStringLiteral("p"));
}

AbilityNode nodeFrom(const QByteArray &node)
{
    return AbilityNode::fromJson(json::parse(node)->as_object());
}

const LearningPathLoaded &loadedOf(const LearningPathNotifier &notifier)
{
    return std::get<LearningPathLoaded>(notifier.state());
}

} // namespace

class LearningPathTest : public QObject
{
    Q_OBJECT
private slots:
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
        const AbilityNode node = nodeFrom(R"({"id":7.9,"title":"循环","progress_percent":40.5,"locked":true})");
        QCOMPARE(node.id, 7);
        QCOMPARE(node.name, QStringLiteral("循环"));
        QCOMPARE(node.progressPercent, 40);
        QVERIFY(node.locked);
        QCOMPARE(nodeFrom(R"({"name":"n","title":"t"})").name, QStringLiteral("n"));

        const LearningPathMapData map = mapFrom(
                R"({"code":"c","title":"路径","abilities":[1,{"id":3,"nodes":[{},"x",{},{},{},{}],"lit_nodes":2},{"total_nodes":9}]})");
        QCOMPARE(map.info.name, QStringLiteral("路径"));
        QCOMPARE(map.info.code, QStringLiteral("c"));
        QCOMPARE(map.abilities.size(), 2);
        QCOMPARE(map.abilities[0].nodes.size(), 5);
        QCOMPARE(map.abilities[0].totalNodes, 5);
        QCOMPARE(map.abilities[0].litNodes, 2);
        QCOMPARE(map.abilities[1].totalNodes, 9);
        QCOMPARE(map.totalNodes, 0);

        // No map object: an empty map named after the code asked for.
        for (const QByteArray &data : {QByteArray("null"), QByteArray("[]"), QByteArray("\"x\"")}) {
            const LearningPathMapData empty = mapFrom(data);
            QCOMPARE(empty.info.name, QStringLiteral("p"));
            QCOMPARE(empty.info.code, QStringLiteral("p"));
            QCOMPARE(empty.info.id, 0);
            QVERIFY(empty.abilities.isEmpty());
        }
        QVERIFY(LearningPathRepository::readPaths(*json::parse(R"({"ok":true,"data":{"list":[]}})")).isEmpty());
        QCOMPARE(LearningPathRepository::readPaths(*json::parse("{\"ok\":true,\"data\":" + twoPaths + "}"))[1].name,
                 QStringLiteral("算法进阶"));
    }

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
        auto run = [&]() -> QCoro::Task<void> {
            binds = co_await learningPathRepositoryProvider().getNodeBinds(100);
            done = true;
        };
        auto task = run();
        QTRY_COMPARE(env.service().countOf(detailPath), 3);
        QVERIFY(!done); // all three were out before any answered
        QTRY_VERIFY(done);

        QCOMPARE(env.service().requestsTo(bindsPath).first().queryValue(QStringLiteral("nodeId")), QStringLiteral("100"));
        QStringList asked;
        for (const RecordedRequest &request : env.service().requestsTo(detailPath))
            asked.append(request.queryValue(QStringLiteral("id")));
        asked.sort();
        QCOMPARE(asked, (QStringList{u"4"_qs, u"5"_qs, u"9"_qs}));
        QCOMPARE(binds.size(), 4);
        QCOMPARE(binds[0], (LearningPathNodeBind{1, 4, 60, u"输出练习"_qs}));
        QCOMPARE(binds[1], (LearningPathNodeBind{2, 4, 0, u"输出练习"_qs}));
        QCOMPARE(binds[2].title, QStringLiteral("题表 9"));
        QCOMPARE(binds[3].title, QStringLiteral("循环练习"));
    }

    void bindsWithoutListAskForNoTitleAndBadSetIdFails()
    {
        TestEnvironment env;
        env.service().onSequence("GET", bindsPath,
                                 {ScriptedReply::ok(R"({"list":{}})"), ScriptedReply::ok("null"),
                                  ScriptedReply::ok(R"({"list":[{"id":1,"question_set_id":"4"}]})")});
        auto &repository = learningPathRepositoryProvider();
        QVERIFY(await(repository.getNodeBinds(1)).isEmpty());
        QVERIFY(await(repository.getNodeBinds(1)).isEmpty());
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.getNodeBinds(1)));
        QCOMPARE(env.service().countOf(detailPath), 0);
    }

    void loadPicksThePathCode()
    {
        TestEnvironment env;
        env.service().onSequence("GET", pathsPath, {ScriptedReply::ok("[]"), ScriptedReply::ok(twoPaths)});
        env.service().on("GET", mapPath, ScriptedReply::ok("null"));
        LearningPathNotifier &notifier = learningPathProvider();
        QCOMPARE(notifier.kind(), LearningPathNotifier::Loading);
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QVERIFY(loadedOf(notifier).paths.isEmpty());
        QCOMPARE(loadedOf(notifier).pathCode, defaultLearningPathCode);
        QCOMPARE(notifier.info().name, defaultLearningPathCode);
        QCOMPARE(env.service().requestsTo(mapPath).last().queryValue(u"pathCode"_qs), defaultLearningPathCode);

        notifier.load(); // the first path's code
        QCOMPARE(notifier.kind(), LearningPathNotifier::Loading);
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QCOMPARE(notifier.pathCode(), QStringLiteral("core"));
        notifier.load(QStringLiteral("algo"));
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QCOMPARE(notifier.pathCode(), QStringLiteral("algo"));
        QCOMPARE(env.service().requestsTo(mapPath).last().queryValue(u"pathCode"_qs), QStringLiteral("algo"));
        QCOMPARE(notifier.paths().size(), 2);
    }

    void failuresGiveTheMessage()
    {
        TestEnvironment env;
        env.service().onSequence("GET", pathsPath,
                                 {ScriptedReply::failure(500, QStringLiteral("服务繁忙"), 500), ScriptedReply::ok(twoPaths)});
        env.service().on("GET", mapPath, ScriptedReply::ok(R"({"abilities":[{"nodes":[{"name":5}]}]})"));
        LearningPathNotifier &notifier = learningPathProvider();
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Error);
        QCOMPARE(notifier.message(), QStringLiteral("服务繁忙"));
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
        QTest::qWait(600);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(notifier.info().code, QStringLiteral("algo"));
        QCOMPARE(notifier.groups()->rowCount(), 1);
    }

    void signOutReplacesTheNotifierAndDropsItsLateReply()
    {
        TestEnvironment env;
        env.service().on("GET", pathsPath, ScriptedReply::ok(twoPaths));
        env.service().onSequence("GET", mapPath, {ScriptedReply::ok(mapOf("core")).afterMs(300), ScriptedReply::ok(mapOf("core"))});
        env.service().on("GET", bindsPath, ScriptedReply::ok(R"({"list":[]})"));
        learningPathProvider();
        NodeBindsHolder &binds = learningPathNodeBindsProvider(100);
        QTRY_VERIFY(binds.hasValue());
        QTRY_COMPARE(env.service().countOf(mapPath), 1);

        RootScope::instance().invalidateLearnerData();
        LearningPathNotifier &notifier = learningPathProvider();
        QCOMPARE(notifier.kind(), LearningPathNotifier::Loading);
        QTRY_COMPARE(env.service().countOf(mapPath), 2);
        QTRY_COMPARE(notifier.kind(), LearningPathNotifier::Loaded);
        QSignalSpy changes(&notifier, &Holder::stateChanged);
        QTest::qWait(400);
        QCOMPARE(changes.count(), 0);
        // The bound sets are no one learner's: they stay.
        QVERIFY(binds.hasValue());
        QCOMPARE(env.service().countOf(bindsPath), 1);
    }

    void nodeBindsLoadOnceAndRetryAFailure()
    {
        TestEnvironment env;
        env.service().onSequence("GET", bindsPath,
                                 {ScriptedReply::failure(500, QStringLiteral("服务繁忙"), 500),
                                  ScriptedReply::ok(R"({"list":[{"id":1,"question_set_id":5}]})")});
        env.service().on("GET", detailPath, ScriptedReply::ok(R"({"id":5,"title":"循环练习"})"));
        NodeBindsHolder &binds = learningPathNodeBindsProvider(7);
        QTRY_VERIFY(binds.hasError());
        QCOMPARE(binds.error(), QStringLiteral("服务繁忙"));
        QCOMPARE(&learningPathNodeBindsProvider(7), &binds);
        QTRY_VERIFY(binds.hasValue());
        QCOMPARE(binds.current()->first().title, QStringLiteral("循环练习"));
        learningPathNodeBindsProvider(7);
        QCOMPARE(env.service().countOf(bindsPath), 2);
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::LearningPathTest)
#include "tst_learning_path.moc"
