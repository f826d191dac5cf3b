/*
 * Builds the demo catalog of question sets and questions, keeps the demo learner's progress
 * through them, and serves the set list, detail, items, join and resume routes and generated
 * thumbnails. The catalog is built once in function-local statics: demoQSets first, then
 * demoQuestions from it, then a lookup hash over the questions. Each set's id is its position plus
 * one, which demoQSet uses for lookup. Progress is a single static not keyed by account; setJson
 * and the routes read it, while join, resume and demoMarkQuestionFinished change it. Set 5 is
 * served differently: its detail carries the question list and its items list stays empty.
 */
#include "DemoCatalog.h"
#include "DemoPictures.h"
#include "DemoReplies.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>

namespace morvane::demo {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

// The named sets, 44 in all, which take ids 1 upward in this order.
const char *const setTitles[] = {
    "Python 基础语法",
    "C 语言语法入门",
    "Scratch 图形化编程启蒙",
    "Python 循环与分支",
    "C++ 算法入门",
    "趣味数学编程",
    "Linux 命令行初探",
    "Python 海龟绘图",
    "数据结构：数组与链表",
    "递归思维训练",
    "字符串处理专项",
    "贪心算法挑战",
    "动态规划入门",
    "C++ STL 实战",
    "信息学奥赛 普及组真题",
    "Shell 脚本小练习",
    "Python 函数与模块",
    "二分查找专题",
    "排序算法大全",
    "搜索与回溯",
    "图论基础",
    "位运算技巧",
    "Python 列表与字典",
    "C 语言指针专练",
    "模拟题精选",
    "数学建模启蒙",
    "Python 文件读写",
    "面向对象初体验",
    "算法竞赛周赛精选",
    "Linux 文件与权限",
    "队列与栈",
    "前缀和与差分",
    "树的遍历",
    "哈希表应用",
    "Python 游戏小项目",
    "C++ 输入输出详解",
    "枚举与暴力",
    "高精度计算",
    "快速幂与取模",
    "日期与时间题目",
    "趣味逻辑谜题",
    "编程思维 30 天",
    "青少年编程等级考试练习",
    "Python 异常处理",
};

// Picked by set id modulo 5; the empty entry goes out as a null description.
const char *const descriptions[] = {
    "从变量、输入输出到条件判断，一步步写出你的第一个程序。",
    "",
    "用循环和分支解决生活中的小问题，每道题都配有样例。",
    "精选经典题目，覆盖常见考点。适合已经掌握基础语法、想要系统提升的同学，每周更新，附带详细讲解与思路提示，"
    "做完还能获得专属徽章。",
    "动手练习，巩固所学。",
};

const char *const questionTitles[] = {
    "Hello, World", "两数之和",   "求最大值", "判断奇偶", "计算阶乘", "斐波那契数列", "回文字符串",
    "统计字符个数", "九九乘法表", "成绩等级", "闰年判断", "素数筛选", "冒泡排序",     "括号匹配",
};

const char *const shellTitles[] = {
    "查看当前目录", "创建文件夹", "复制与移动文件", "查找文件", "修改文件权限", "查看进程", "管道与重定向",
};

QList<DemoQSet> buildSets()
{
    QList<DemoQSet> sets;
    int index = 0;
    for (const char *title : setTitles) {
        ++index;
        DemoQSet set;
        set.id = index;
        set.title = QString::fromUtf8(title);
        // Set 1 takes entry 1, the empty one. Difficulty (1 * 3) % 5 + 1 gives 4 for set 1 and 1
        // for set 5.
        set.description = QString::fromUtf8(descriptions[index % std::size(descriptions)]);
        set.difficulty = (index * 3) % 5 + 1;
        // Every sixth set is invite-only, with a code of "MV" plus the id in three digits, e.g.
        // "MV006".
        if (index % 6 == 0) {
            set.visibleScope = 2;
            set.inviteCode = QStringLiteral("MV%1").arg(index, 3, 10, QLatin1Char('0'));
        }
        // Some sets have no picture, one a picture that is missing.
        if (index % 7 != 4)
            set.thumbnail = index == 11 ? QStringLiteral("qs/missing.png") : QStringLiteral("qs/%1.png").arg(index);
        // Between 4 and 12 questions, numbered set id * 100 + k: set 1 has 4 + 7 = 11, with ids
        // 101 to 111. Since k stays below 100, demoQSetOf can recover the set from a question id.
        const int count = 4 + (index * 7) % 9;
        for (int k = 1; k <= count; ++k)
            set.questionIds.append(index * 100 + k);
        sets.append(set);
    }
    // Extra sets are added only when benchScale().items exceeds the 44 named ones; each has three
    // questions and a thumbnail.
    for (int id = int(sets.size()) + 1; id <= benchScale().items; ++id) {
        DemoQSet set;
        set.id = id;
        set.title = QStringLiteral("练习题集 %1：循环与条件").arg(id);
        set.description = QString::fromUtf8(descriptions[id % std::size(descriptions)]);
        set.difficulty = id % 5 + 1;
        set.thumbnail = QStringLiteral("qs/%1.png").arg(id);
        for (int k = 1; k <= 3; ++k)
            set.questionIds.append(id * 100 + k);
        sets.append(set);
    }
    return sets;
}

QList<DemoQuestion> buildQuestions()
{
    QList<DemoQuestion> questions;
    for (const DemoQSet &set : demoQSets()) {
        // Sets whose titles mention Linux or Shell (7, 16 and 30) get shell questions.
        const bool shell = set.title.contains(QLatin1String("Linux")) || set.title.contains(QLatin1String("Shell"));
        // Difficulty 1 or 2 maps to easy, 3 to medium, and 4 or 5 to hard.
        const QString difficulty = set.difficulty <= 2 ? QStringLiteral("easy")
            : set.difficulty == 3                      ? QStringLiteral("medium")
                                                       : QStringLiteral("hard");
        for (int position = 0; position < set.questionIds.size(); ++position) {
            DemoQuestion question;
            question.id = set.questionIds.at(position);
            question.style = shell ? QStringLiteral("shell") : QStringLiteral("classic");
            question.difficulty = difficulty;
            // Titles cycle from an offset of the set id, so neighbouring sets start on different
            // titles.
            question.title = shell ? QString::fromUtf8(shellTitles[(set.id + position) % std::size(shellTitles)])
                                   : QString::fromUtf8(questionTitles[(set.id + position) % std::size(questionTitles)]);
            questions.append(question);
        }
    }
    return questions;
}

// The demo learner's own state.
struct Progress
{
    // Sets joined from the start. Joining adds to this, and nothing here removes from it.
    QSet<int> joined{1, 2, 3, 5, 8, 13, 17, 24};
    QSet<int> finished;
    // The set last resumed, which setJson reports as isCurrent.
    int currentSet = 1;
};

Progress &progress()
{
    // Seeded once on first use, so progress lasts as long as the process does.
    static Progress instance = [] {
        Progress p;
        // A few finished questions so progress bars show.
        for (int id : {101, 102, 103, 201, 301, 302, 303, 304, 501, 801, 802, 1301})
            p.finished.insert(id);
        return p;
    }();
    return instance;
}

int finishedCount(const DemoQSet &set)
{
    return int(std::count_if(set.questionIds.begin(), set.questionIds.end(),
                             [](int id) { return progress().finished.contains(id); }));
}

// The question the learner continues at: the first one not finished.
int resumeQuestion(const DemoQSet &set)
{
    for (int id : set.questionIds) {
        if (!progress().finished.contains(id))
            return id;
    }
    // An empty set gives 0, and one with every question finished gives its last question. Set 1
    // with 101 to 103 finished resumes at 104.
    return set.questionIds.isEmpty() ? 0 : set.questionIds.last();
}

QJsonObject setJson(const DemoQSet &set)
{
    const bool joined = progress().joined.contains(set.id);
    QJsonObject o{
        {"id", set.id},
        {"title", set.title},
        {"description", set.description.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(set.description)},
        {"thumbnail", set.thumbnail.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(set.thumbnail)},
        {"difficulty", set.difficulty},
        {"questionCount", int(set.questionIds.size())},
        {"visibleScope", set.visibleScope},
        {"joined", joined},
        {"isCurrent", progress().currentSet == set.id}};
    // Only joined sets carry progress. Set 3 has 7 questions, of which 301 to 304 are finished, so
    // currentIndex is 4 and percent about 57.1. A set with no questions gives percent 0.
    if (joined) {
        const int done = finishedCount(set);
        const int total = int(set.questionIds.size());
        o.insert("progress",
                 QJsonObject{
                     {"currentIndex", done}, {"total", total}, {"percent", total == 0 ? 0.0 : done * 100.0 / total}});
    }
    return o;
}

const DemoQSet *setOf(const RecordedRequest &request)
{
    // A missing, non-numeric or out-of-range id gives null.
    bool ok = false;
    const int id = request.queryValue(QStringLiteral("id")).toInt(&ok);
    return ok ? demoQSet(id) : nullptr;
}

int queryInt(const RecordedRequest &request, const QString &key, int fallback, int low, int high)
{
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    // A missing or non-numeric value gives the fallback; anything else is clamped, so pageSize 500
    // becomes 100.
    return ok ? std::clamp(value, low, high) : fallback;
}

// MORVANE_DEMO_OVERSIZED_LIST=<n> answers every page with n sets, however
// many were asked for: the demo's own sets over and over.
ScriptedReply oversizedList(int count)
{
    QJsonArray list;
    const QList<DemoQSet> &sets = demoQSets();
    // Titles get " #1", " #2" and so on, so the repeated sets stay distinguishable. The reply
    // always claims page 1 with no next page.
    for (int i = 0; i < count; ++i) {
        QJsonObject set = setJson(sets.at(i % sets.size()));
        set.insert("title", set.value("title").toString() + QStringLiteral(" #%1").arg(i + 1));
        list.append(set);
    }
    return ScriptedReply::json(
        envelope(QJsonObject{{"list", list}, {"total", count}, {"page", 1}, {"pageSize", 20}, {"hasNext", false}}));
}

ScriptedReply listSets(const RecordedRequest &request)
{
    // The variable is read on each request; a value of 0, or one that is not a number, leaves the
    // normal list.
    if (const int oversized = qEnvironmentVariableIntValue("MORVANE_DEMO_OVERSIZED_LIST"); oversized > 0)
        return oversizedList(oversized);
    const QString query = request.queryValue(QStringLiteral("q"));
    // The difficulty filter applies whenever the key is present. A value that is not a number then
    // becomes 0, which no set has, so nothing matches.
    const bool anyDifficulty = !request.query.hasQueryItem(QStringLiteral("difficulty"));
    const int difficulty = queryInt(request, QStringLiteral("difficulty"), 0, 0, 99);
    // Only the exact text "true" turns this filter on.
    const bool joinedOnly = request.queryValue(QStringLiteral("joinedOnly")) == QLatin1String("true");
    const int page = queryInt(request, QStringLiteral("page"), 1, 1, 100000);
    const int pageSize = queryInt(request, QStringLiteral("pageSize"), 20, 1, 100);

    QJsonArray matching;
    for (const DemoQSet &set : demoQSets()) {
        // The search text may match either the title or the description, ignoring case.
        if (!query.isEmpty() && !set.title.contains(query, Qt::CaseInsensitive)
            && !set.description.contains(query, Qt::CaseInsensitive))
            continue;
        if (!anyDifficulty && set.difficulty != difficulty)
            continue;
        if (joinedOnly && !progress().joined.contains(set.id))
            continue;
        matching.append(setJson(set));
    }
    QJsonArray list;
    // Over 44 matches, page 2 of size 20 lists items 20 to 39 with hasNext true, since 40 < 44.
    // Page 3 lists items 40 to 43 with hasNext false. total counts all matches, not just the page.
    const qsizetype first = qsizetype(page - 1) * pageSize;
    for (qsizetype i = first; i < matching.size() && i < first + pageSize; ++i)
        list.append(matching.at(i));
    return ScriptedReply::json(envelope(QJsonObject{{"list", list},
                                                    {"total", int(matching.size())},
                                                    {"page", page},
                                                    {"pageSize", pageSize},
                                                    {"hasNext", first + pageSize < matching.size()}}));
}

// This set opens its questions one at a time: each one after the current
// question is locked until the learner gets there. The lock exists only in
// the detail's own question list (an item of "/qsets/items" never carries
// one), so the set's items list stays empty and the detail's list stands.
constexpr int stepByStepSet = 5;

// For set 5 (12 questions, 501 to 512, with 501 finished), the current question is 502 and 503 to
// 512 are locked. pastCurrent turns true only after the current question is added, so that
// question is never locked itself. A finished question is never locked, and isCurrent needs the
// set to be joined.
QJsonArray stepByStepQuestions(const DemoQSet &set)
{
    const bool joined = progress().joined.contains(set.id);
    const int current = resumeQuestion(set);
    QJsonArray questions;
    bool pastCurrent = false;
    int order = 0;
    for (int id : set.questionIds) {
        const DemoQuestion *question = demoQuestion(id);
        const bool finished = progress().finished.contains(id);
        questions.append(QJsonObject{{"id", id},
                                     {"title", question ? question->title : QString()},
                                     {"order", ++order},
                                     {"completed", finished},
                                     {"locked", pastCurrent && !finished},
                                     {"isCurrent", joined && id == current}});
        if (id == current)
            pastCurrent = true;
    }
    return questions;
}

ScriptedReply setItems(const DemoQSet &set)
{
    const bool joined = progress().joined.contains(set.id);
    const int current = resumeQuestion(set);
    QJsonArray items;
    int order = 0;
    for (int id : set.questionIds) {
        // Set 5 always gets an empty items list.
        if (set.id == stepByStepSet)
            break;
        const DemoQuestion *question = demoQuestion(id);
        const bool finished = progress().finished.contains(id);
        // itemId is the question id plus 10000, and currentItemId below follows the same rule, so
        // for an empty joined set it is 10000. firstAcTime is one fixed timestamp for every
        // finished question.
        items.append(QJsonObject{{"itemId", 10000 + id},
                                 {"questionId", id},
                                 {"title", question ? question->title : QString()},
                                 {"difficulty", question ? question->difficulty : QString()},
                                 {"requiredFlag", true},
                                 {"submitCount", finished ? 1 : 0},
                                 {"firstAcTime", finished ? QJsonValue(1700000000000.0) : QJsonValue(QJsonValue::Null)},
                                 {"displayOrder", ++order},
                                 {"finished", finished}});
    }
    QJsonObject data{{"qsetId", set.id}, {"title", set.title}, {"joined", joined}, {"items", items}};
    if (joined)
        data.insert("currentItemId", 10000 + current);
    return ScriptedReply::json(envelope(data));
}

ScriptedReply joinSet(const RecordedRequest &request)
{
    // Parameters must come in the query; any body is refused with 400.
    if (!request.body.isEmpty())
        return refusal(400, QStringLiteral("参数应放在地址中，请求体须为空"));
    const DemoQSet *set = setOf(request);
    if (!set)
        return refusal(404, QStringLiteral("题表不存在"));
    // An invite code is needed only the first time an invite-only set is joined; joining again
    // succeeds without one. A missing code gets 4003 with needInviteCode set, and a wrong one gets
    // 4004. The code is compared trimmed and ignoring case, so " mv006 " joins set 6.
    if (!progress().joined.contains(set->id) && set->visibleScope == 2) {
        if (!request.query.hasQueryItem(QStringLiteral("inviteCode")))
            return refusal(4003, QStringLiteral("该题表需要邀请码"), 200, QJsonObject{{"needInviteCode", true}});
        if (request.queryValue(QStringLiteral("inviteCode")).trimmed().compare(set->inviteCode, Qt::CaseInsensitive)
            != 0)
            return refusal(4004, QStringLiteral("邀请码错误"));
    }
    progress().joined.insert(set->id);
    return ScriptedReply::json(envelope(QJsonObject{{"joined", true}, {"qsetId", set->id}}));
}

ScriptedReply resumeSet(const RecordedRequest &request)
{
    if (!request.body.isEmpty())
        return refusal(400, QStringLiteral("参数应放在地址中，请求体须为空"));
    const DemoQSet *set = setOf(request);
    if (!set)
        return refusal(404, QStringLiteral("题表不存在"));
    if (!progress().joined.contains(set->id))
        return refusal(4005, QStringLiteral("请先加入题表"));
    // Makes this the current set, which setJson then reports as isCurrent.
    progress().currentSet = set->id;
    QJsonObject data{{"qsetId", set->id}};
    // An empty set has nowhere to continue: the reply names no question.
    if (const int question = resumeQuestion(*set))
        data.insert("questionId", question);
    return ScriptedReply::json(envelope(data));
}

// --- thumbnails: small PNGs drawn in code, so the demo needs no files -------

// A diagonal two-colour gradient with a few soft circles, 272 x 136.
QByteArray thumbnailPng(int seed)
{
    constexpr int width = 272;
    constexpr int height = 136;
    // The hue is seed * 47 mod 360, so set 2 gets 94 degrees and neighbouring sets differ clearly.
    const double hue = std::fmod(seed * 47.0, 360.0);
    // HSV to RGB: c is the chroma, x the middle component for the hue's 60-degree sector, and m
    // the offset added to all three. The results run from 0 to 255.
    auto colour = [](double h, double s, double v) {
        const double c = v * s;
        const double x = c * (1 - std::fabs(std::fmod(h / 60.0, 2) - 1));
        const double m = v - c;
        double r = 0, g = 0, b = 0;
        if (h < 60) {
            r = c;
            g = x;
        } else if (h < 120) {
            r = x;
            g = c;
        } else if (h < 180) {
            g = c;
            b = x;
        } else if (h < 240) {
            g = x;
            b = c;
        } else if (h < 300) {
            r = x;
            b = c;
        } else {
            r = c;
            b = x;
        }
        return std::array<double, 3>{(r + m) * 255, (g + m) * 255, (b + m) * 255};
    };
    // Fades from a pale colour to a darker one 40 degrees further round the hue circle.
    const auto from = colour(hue, 0.45, 0.95);
    const auto to = colour(std::fmod(hue + 40, 360.0), 0.65, 0.80);
    const double cx[] = {0.25 * width, 0.7 * width, 0.85 * width};
    const double cy[] = {0.35 * height, 0.6 * height, 0.2 * height};
    const double radius[] = {34, 48, 22};

    QByteArray raw;
    raw.reserve(width * 3 * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // t runs from 0 at the top left to almost 1 at the bottom right.
            const double t = (double(x) / width + double(y) / height) / 2;
            double light = 0;
            for (int i = 0; i < 3; ++i) {
                // Each circle a pixel lies in moves it 12 percent of the way to white, and
                // overlapping circles add their effects together.
                if (std::hypot(x - cx[i], y - cy[i]) < radius[i])
                    light += 0.12;
            }
            for (int k = 0; k < 3; ++k) {
                const double value = from[k] + (to[k] - from[k]) * t;
                raw.append(char(std::clamp(value + (255 - value) * light, 0.0, 255.0)));
            }
        }
    }
    return encodePng(width, height, raw);
}

ScriptedReply thumbnail(const RecordedRequest &request)
{
    static QHash<int, QByteArray> cache;
    // The id is the last path segment with ".png" removed, e.g. "/res/qs/7.png" gives 7. A name
    // that is not a number, or a number no set has, gets a JSON 404.
    const QString name = request.path.section(QLatin1Char('/'), -1);
    bool ok = false;
    const int id = name.chopped(name.endsWith(QLatin1String(".png")) ? 4 : 0).toInt(&ok);
    if (!ok || !demoQSet(id))
        return ScriptedReply::json(R"({"ok":false,"code":404,"msg":"not found"})", 404);
    // Each thumbnail is drawn on its first request and kept for the life of the process.
    auto found = cache.find(id);
    if (found == cache.end())
        found = cache.insert(id, thumbnailPng(id));
    return pngReply(*found);
}

} // namespace

const QList<DemoQSet> &demoQSets()
{
    static const QList<DemoQSet> sets = buildSets();
    return sets;
}

const DemoQSet *demoQSet(int id)
{
    const auto &sets = demoQSets();
    // Relies on each set's id being its position plus one, as buildSets assigns them; ids outside
    // the list give null.
    return id >= 1 && id <= sets.size() ? &sets.at(id - 1) : nullptr;
}

const QList<DemoQuestion> &demoQuestions()
{
    static const QList<DemoQuestion> questions = buildQuestions();
    return questions;
}

const DemoQuestion *demoQuestion(int id)
{
    // Built once from demoQuestions, mapping each question id to its position in that list.
    static const QHash<int, qsizetype> index = [] {
        QHash<int, qsizetype> byId;
        const auto &questions = demoQuestions();
        for (qsizetype i = 0; i < questions.size(); ++i)
            byId.insert(questions.at(i).id, i);
        return byId;
    }();
    const auto found = index.find(id);
    return found == index.end() ? nullptr : &demoQuestions().at(*found);
}

int demoQSetOf(int questionId)
{
    // 1305 divided by 100 gives set 13, whose ids run from 1301 to 1305, so it returns 13. An id
    // the set does not hold gives 0.
    const DemoQSet *set = demoQSet(questionId / 100);
    return set && set->questionIds.contains(questionId) ? set->id : 0;
}

void demoMarkQuestionFinished(int questionId)
{
    // Unknown question ids are ignored, so finished holds only ids from the catalog.
    if (demoQuestion(questionId))
        progress().finished.insert(questionId);
}

bool demoQuestionFinished(int questionId)
{
    // Any id that has not been marked is reported as unfinished, with no catalog check.
    return progress().finished.contains(questionId);
}

void registerQSets(service::FakeService &service)
{
    service.on("GET", "/api/v1/qsets", listSets);
    service.on("GET", "/api/v1/qsets/detail", [](const RecordedRequest &request) {
        const DemoQSet *set = setOf(request);
        if (!set)
            return refusal(404, QStringLiteral("题表不存在"));
        // The questions come from "/qsets/items", as on the real service,
        // but for the set that locks them.
        const QJsonArray questions = set->id == stepByStepSet ? stepByStepQuestions(*set) : QJsonArray();
        return ScriptedReply::json(envelope(QJsonObject{{"qset", setJson(*set)}, {"questions", questions}}));
    });
    service.on("GET", "/api/v1/qsets/items", [](const RecordedRequest &request) {
        const DemoQSet *set = setOf(request);
        return set ? setItems(*set) : refusal(404, QStringLiteral("题表不存在"));
    });
    service.on("POST", "/api/v1/qsets/join", joinSet);
    service.on("POST", "/api/v1/qsets/resume", resumeSet);
    service.on("GET", "/res/qs/*", thumbnail);
}

namespace {
// Runs registerQSets through addDemoFeature during static initialization.
const bool registered = addDemoFeature(registerQSets);
} // namespace

} // namespace morvane::demo
