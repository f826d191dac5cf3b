/*
 * Serves two demo learning paths: a list of the paths, a map of one path's ability groups and
 * nodes, and the question sets bound to one node. The groups live in two function-local static
 * tables that are built on first use. mapJson walks a table into the map reply and counts lit
 * nodes, and nodeOf searches both tables for the binds reply. Each node's state object supplies
 * its status keys, and mapJson adds id, name, code and description on top of them. One node
 * answers its binds with a refusal every time, so the app can show the failure.
 */
#include "DemoCatalog.h"
#include "DemoReplies.h"

#include <QJsonArray>
#include <QJsonObject>

// Two learning paths with ability groups whose nodes are lit, in progress,
// open or locked, and the demo sets bound to each node.
namespace morvane::demo {

using service::RecordedRequest;

namespace {

// One node of a path map. Its state object is copied into the reply as the base of the node's
// JSON, and binds is read only by the binds route.
struct DemoNode
{
    int id;
    const char *name;
    const char *description;
    QJsonObject state; // the keys the service marks a node with
    QList<std::pair<int, int>> binds; // set id, required progress
};

struct DemoGroup
{
    int id;
    const char *name;
    const char *description;
    QList<DemoNode> nodes;
};

// Node states, as the JSON keys each one carries. mapJson counts a node as lit only through a true
// "completed", so open() with its "lit" key never counts, and neither do progress() and locked().
QJsonObject lit()
{
    return {{"completed", true}, {"progress_percent", 100}};
}
QJsonObject progress(int percent)
{
    return {{"status", 0}, {"progress_percent", percent}};
}
QJsonObject open()
{
    return {{"lit", false}};
}
QJsonObject locked()
{
    return {{"status", 0}, {"locked", true}};
}

// A node whose bound sets cannot be read, to show the failure on its card.
constexpr int brokenNode = 205;

// Built once on first call and kept for the process, so the node pointers nodeOf returns stay
// valid. Node 303 carries both "completed" and "locked". Node ids are distinct across both tables,
// so nodeOf's first match is the only match.
const QList<DemoGroup> &coreGroups()
{
    static const QList<DemoGroup> groups{
        {10,
         "输入与输出",
         "学会让程序说话，也学会听用户说话。",
         {{101, "print 输出", "用 print 打印文字和数字", lit(), {{1, 100}, {2, 60}}},
          {102, "input 输入", "读取一行输入并使用它", lit(), {{2, 0}}},
          {103, "格式化输出", "f-string 与对齐", progress(45), {{3, 80}, {4, 50}, {5, 0}}},
          {104, "文件读写", "", locked(), {}}}},
        {20,
         "分支与循环",
         "",
         {{201, "if 判断", "根据条件走不同的路", progress(70), {{6, 60}}},
          {202, "for 循环", "重复做同一件事", open(), {{7, 50}, {8, 50}}},
          {203, "while 循环", "直到条件不满足为止", open(), {}},
          {204, "嵌套循环", "循环里面还有循环，打印九九乘法表", locked(), {{9, 80}}},
          {brokenNode, "循环综合练习", "把学过的循环用起来", open(), {{10, 60}}}}},
        {30,
         "数据结构入门",
         "列表、字典和集合，数据的三种收纳方式。",
         {{301, "列表", "", locked(), {{11, 60}}},
          {302, "字典", "", locked(), {{12, 60}}},
          {303, "集合", "", {{"completed", true}, {"locked", true}}, {{13, 0}}}}},
    };
    return groups;
}

const QList<DemoGroup> &algoGroups()
{
    static const QList<DemoGroup> groups{
        {40,
         "排序",
         "从冒泡到快速排序。",
         {{401, "冒泡排序", "相邻比较，大的往后冒", progress(20), {{14, 60}, {15, 60}}},
          {402, "选择排序", "", open(), {{16, 0}}},
          {403, "快速排序", "分而治之", locked(), {}}}},
        {50,
         "搜索",
         "",
         {{501, "二分查找", "每次排除一半", open(), {{17, 70}}}, {502, "深度优先搜索", "", locked(), {}}}},
    };
    return groups;
}

// Maps a path code to its group table, or to null for any other code, including an empty one.
const QList<DemoGroup> *groupsOf(const QString &code)
{
    if (code == u"tavlix_core")
        return &coreGroups();
    if (code == u"algo_advance")
        return &algoGroups();
    return nullptr;
}

// Node codes are "n" plus the id and group codes "g" plus the id, e.g. "n101" and "g10". An empty
// description leaves the key out for nodes and groups, but never for the path. For the core path 3
// of 12 nodes are completed (101, 102, 303), so progress_percent is 3 * 100 / 12 = 25. The
// algorithm path has 0 of 5, giving 0. A path with no nodes gives 0 instead of dividing by zero.
QJsonObject mapJson(int id, const QString &code, const char *name, const char *description,
                    const QList<DemoGroup> &groups)
{
    QJsonArray abilities;
    int total = 0;
    int litCount = 0;
    for (const DemoGroup &group : groups) {
        QJsonArray nodes;
        int groupLit = 0;
        for (const DemoNode &node : group.nodes) {
            QJsonObject o = node.state;
            o.insert("id", node.id);
            o.insert("name", QString::fromUtf8(node.name));
            o.insert("code", QStringLiteral("n%1").arg(node.id));
            if (*node.description)
                o.insert("description", QString::fromUtf8(node.description));
            nodes.append(o);
            groupLit += o.value("completed").toBool() ? 1 : 0;
        }
        QJsonObject g{{"id", group.id},
                      {"name", QString::fromUtf8(group.name)},
                      {"code", QStringLiteral("g%1").arg(group.id)},
                      {"nodes", nodes},
                      {"lit_nodes", groupLit}};
        if (*group.description)
            g.insert("description", QString::fromUtf8(group.description));
        abilities.append(g);
        total += int(group.nodes.size());
        litCount += groupLit;
    }
    return {{"id", id},
            {"code", code},
            {"name", QString::fromUtf8(name)},
            {"description", QString::fromUtf8(description)},
            {"abilities", abilities},
            {"total_nodes", total},
            {"lit_nodes", litCount},
            {"progress_percent", total ? litCount * 100 / total : 0}};
}

// Linear search of both paths; an unknown id gives null.
const DemoNode *nodeOf(int id)
{
    for (const auto *groups : {&coreGroups(), &algoGroups()}) {
        for (const DemoGroup &group : *groups) {
            for (const DemoNode &node : group.nodes) {
                if (node.id == id)
                    return &node;
            }
        }
    }
    return nullptr;
}

void registerLearningPath(service::FakeService &service)
{
    // The second path names itself under "title" rather than "name".
    service.on("GET", "/api/v1/learningpath/paths", [](const RecordedRequest &) {
        return ok(QJsonArray{QJsonObject{{"id", 1}, {"code", "tavlix_core"}, {"name", "核心能力"}},
                             QJsonObject{{"id", 2}, {"code", "algo_advance"}, {"title", "算法进阶"}}});
    });
    // Only "tavlix_core" reaches the groupsOf check, since "algo_advance" is taken first. Any
    // other or missing pathCode gets a null data payload.
    service.on("GET", "/api/v1/learningpath/map", [](const RecordedRequest &request) {
        const QString code = request.queryValue(QStringLiteral("pathCode"));
        if (code == u"algo_advance")
            return ok(mapJson(2, code, "算法进阶", "排序与搜索，迈向算法竞赛的第一步。", algoGroups()));
        if (groupsOf(code))
            return ok(mapJson(1, code, "核心能力", "从输入输出到数据结构，编程的基本功。", coreGroups()));
        return ok(QJsonValue::Null);
    });
    service.on("GET", "/api/v1/learningpath/binds", [](const RecordedRequest &request) {
        const int id = request.queryValue(QStringLiteral("nodeId")).toInt();
        // Node 205 is refused before any lookup, whatever sets it binds.
        if (id == brokenNode)
            return refusal(500, QStringLiteral("服务繁忙，请稍后再试"), 500);
        QJsonArray list;
        if (const DemoNode *node = nodeOf(id)) {
            // Bind ids are the node id times ten plus a running count: node 103 with sets 3, 4 and
            // 5 gives 1031, 1032 and 1033. A set that demoQSet does not know is skipped without
            // using up a number. An unknown or non-numeric nodeId gives an empty list.
            int bindId = id * 10;
            for (const auto &[setId, percent] : node->binds) {
                if (demoQSet(setId))
                    list.append(
                        QJsonObject{{"id", ++bindId}, {"question_set_id", setId}, {"require_percent", percent}});
            }
        }
        return ok(QJsonObject{{"list", list}});
    });
}

// The call runs during static initialization of this file; the flag is not read here.
const bool registered = addDemoFeature(registerLearningPath);

} // namespace

} // namespace morvane::demo
