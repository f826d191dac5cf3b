/*
 * Serves the demo service's question endpoints: question details, previous and next navigation
 * inside a set, favourites, simulated code runs and answer judging. Question details are built
 * once from the catalogue's questions plus a fixed table of statements matched by title, and are
 * then looked up by id through a lazily built index. Favourites and runs live in function-local
 * static containers that outlast each request, so favouriting, starting runs and polling change
 * what later calls return. Judging compares the trimmed answer with the expected output and
 * records first-time completions and score through the catalogue. registerQuestions binds each
 * handler to a method and path, and a namespace-scope initialiser hands it to addDemoFeature.
 */
#include "DemoAuth.h"
#include "DemoCatalog.h"
#include "DemoReplies.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// Question details, favourites, code runs and judging of the demo service.
namespace morvane::demo {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

// What the demo knows of each question title: statement, sample and answer.
struct Statement
{
    // Compared exactly with the catalogue's question title by statementOf.
    const char *title;
    const char *task;
    // Sample input; empty for questions that read nothing.
    const char *input;
    // Expected output, served as outputData and compared by judge with the trimmed answer.
    const char *output;
    const char *hint; // shown as code in the statement; may be empty
};

const Statement statements[] = {
    {"Hello, World", "编写程序，在屏幕上输出一行 <code>Hello, World!</code>。", "", "Hello, World!",
     "print(\"Hello, World!\")"},
    {"两数之和", "输入两个整数 a 和 b（用空格隔开），输出它们的和。", "3 5", "8", "a, b = map(int, input().split())"},
    {"求最大值", "输入三个整数，输出其中最大的一个。", "7 2 9", "9", "print(max(a, b, c))"},
    {"判断奇偶", "输入一个整数 n，是偶数输出 <b>even</b>，否则输出 <b>odd</b>。", "6", "even", "if n % 2 == 0:"},
    {"计算阶乘", "输入一个不超过 12 的正整数 n，输出 n! 的值。", "5", "120", "for i in range(1, n + 1):"},
    {"斐波那契数列", "输出斐波那契数列的第 n 项（第 1、2 项都是 1）。", "10", "55", "a, b = b, a + b"},
    {"回文字符串", "输入一个字符串，是回文输出 <b>yes</b>，否则输出 <b>no</b>。", "level", "yes", "s == s[::-1]"},
    {"统计字符个数", "输入一行文字，统计其中字母 a 出现的次数。", "banana", "3", "s.count('a')"},
    {"九九乘法表", "输出九九乘法表的第 3 行：<code>1*3=3 2*3=6 3*3=9</code>。", "", "1*3=3 2*3=6 3*3=9", ""},
    {"成绩等级", "输入成绩（0 到 100），90 分及以上输出 A，60 分及以上输出 B，否则输出 C。", "85", "B",
     "if score >= 90:"},
    {"闰年判断", "输入年份，是闰年输出 <b>leap</b>，否则输出 <b>common</b>。", "2024", "leap",
     "year % 4 == 0 and year % 100 != 0"},
    {"素数筛选", "输出 1 到 20 之间的所有素数，用空格隔开。", "", "2 3 5 7 11 13 17 19", ""},
    {"冒泡排序", "输入 5 个整数，从小到大排序后输出。", "5 1 4 2 3", "1 2 3 4 5", "for i in range(n - 1):"},
    {"括号匹配", "输入一串括号，括号都能配对输出 <b>true</b>，否则输出 <b>false</b>。", "(()())", "true",
     "stack.append(ch)"},
    {"查看当前目录", "连接到你的实验机，使用命令查看当前所在目录，并把输出结果填入答案框。", "", "/home/learner",
     "pwd"},
    {"创建文件夹", "在家目录下创建名为 <code>demo</code> 的文件夹，然后用 <code>ls</code> 查看。", "", "demo",
     "mkdir demo"},
    {"复制与移动文件", "把 <code>a.txt</code> 复制为 <code>b.txt</code>，再把 b.txt 移动到 demo 文件夹。", "",
     "demo/b.txt", "cp a.txt b.txt && mv b.txt demo/"},
    {"查找文件", "在当前目录下查找所有以 <code>.log</code> 结尾的文件。", "", "./app.log", "find . -name '*.log'"},
    {"修改文件权限", "让 <code>run.sh</code> 可以被执行，并写出 ls -l 看到的权限。", "", "-rwxr-xr-x",
     "chmod +x run.sh"},
    {"查看进程", "列出正在运行的进程，找到 sshd 的进程号。", "", "sshd", "ps aux | grep sshd"},
    {"管道与重定向", "把 <code>ls</code> 的结果写入 files.txt，再统计它的行数。", "", "3",
     "ls > files.txt && wc -l files.txt"},
};

// Linear search over the table. A title with no entry falls back to the first statement, so every
// question still gets a task, sample and expected output.
const Statement &statementOf(const QString &title)
{
    for (const Statement &statement : statements) {
        if (title == QString::fromUtf8(statement.title))
            return statement;
    }
    return statements[0];
}

// The complete record served for one question, built once by buildDetails. Input and output stay
// empty for news pages.
struct Detail
{
    int id = 0;
    int qsetId = 0;
    // Derived as id % 100, so id 111 gives 11. It chooses the style override and the picture rule.
    int position = 0;
    QString title;
    QString style;
    QString difficulty;
    QString content;
    QString input;
    QString output;
    QStringList tags;
    int points = 0;
};

// Used for hints placed inside a code block, so characters such as < in a hint show literally
// instead of becoming markup.
QString escaped(const char *text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

// QString::arg replaces every occurrence of the lowest-numbered marker, so both %1 uses receive
// the escaped title and %2 receives the set id.
QString newsContent(const Detail &detail)
{
    return QStringLiteral("<h2>%1：编程小课堂</h2>"
                          "<p>本期我们聊一聊“%1”背后的思路。读完文章后，试着用自己的话总结三个要点。</p>"
                          "<ol><li>先弄清题目要什么</li><li>再想清楚每一步怎么做</li><li>最后动手写并检查</li></ol>"
                          "<p><img src=\"qs/%2.png\" width=\"320\"></p>"
                          "<blockquote>小提示：遇到 &lt;困难&gt; 时，把问题拆小一点。</blockquote>")
        .arg(detail.title.toHtmlEscaped())
        .arg(detail.qsetId);
}

QString taskContent(const Detail &detail, const Statement &statement, bool shell)
{
    // The statement's task text is inserted unescaped on purpose, so its own code and bold tags
    // render.
    QString html = QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(statement.task));
    html += shell ? QStringLiteral("<ul><li>先在右侧填写实验机的 IP、用户名和密码并连接</li>"
                                   "<li>在终端里输入命令，观察输出</li><li>把关键结果填入答案框提交</li></ul>")
                  : QStringLiteral("<ul><li>从标准输入读取数据</li><li>把结果输出到标准输出</li>"
                                   "<li>注意输出末尾不要有多余的空格</li></ul>");
    // Testing the first character skips the reference block for an empty hint.
    if (*statement.hint)
        html += QStringLiteral("<p>参考写法：</p><pre><code>%1</code></pre>").arg(escaped(statement.hint));
    // Every third question shows the set's picture, so the HTML has images.
    if (detail.position % 3 == 1)
        html += QStringLiteral("<p><img src=\"qs/%1.png\" width=\"240\"></p>").arg(detail.qsetId);
    return html;
}

// The last question of the first set carries a huge HTML: 42,000 small
// pictures, each its own address, as some imported questions do.
constexpr int manyPicturesQuestionId = 111;

// Each picture gets a distinct n query value, so all 42,000 addresses differ. The question's
// normal HTML stays in front.
QString manyPicturesContent(const QString &html)
{
    QString out = html + QStringLiteral("<p>下面的 42000 张图片各自加载：</p><p>");
    for (int i = 0; i < 42000; ++i)
        out += QStringLiteral("<img src=\"qs/1.png?n=%1\" width=\"24\" height=\"24\">").arg(i);
    return out + QStringLiteral("</p><p>图片到此为止。</p>");
}

QList<Detail> buildDetails()
{
    QList<Detail> details;
    for (const DemoQuestion &question : demoQuestions()) {
        Detail detail;
        detail.id = question.id;
        detail.qsetId = demoQSetOf(question.id);
        // For example, id 203 gives position 3 and therefore the AI workspace style, unless the
        // question is a shell question.
        detail.position = question.id % 100;
        detail.title = question.title;
        detail.difficulty = question.difficulty;
        const bool shell = question.style == u"shell";
        // The catalogue knows classic and shell; two positions of the other
        // sets show the AI workspace and the reading page.
        detail.style = shell       ? QStringLiteral("shell")
            : detail.position == 3 ? QStringLiteral("with_ai_right")
            : detail.position == 5 ? QStringLiteral("news")
                                   : question.style;
        // Falls back to the first statement when the title is not in the table.
        const Statement &statement = statementOf(question.title);
        // News pages get no input or output. Because judge refuses any answer when the output is
        // empty, nothing can be answered on them.
        if (detail.style == u"news") {
            detail.content = newsContent(detail);
        } else {
            detail.content = taskContent(detail, statement, shell);
            if (detail.id == manyPicturesQuestionId)
                detail.content = manyPicturesContent(detail.content);
            detail.input = QString::fromUtf8(statement.input);
            detail.output = QString::fromUtf8(statement.output);
        }
        // The level tag follows the difficulty: only easy questions are "入门".
        const QString level = detail.difficulty == u"hard" ? QStringLiteral("挑战")
            : detail.difficulty == u"medium"               ? QStringLiteral("进阶")
                                                           : QStringLiteral("入门");
        // Shell questions carry the level last; other questions carry it first.
        detail.tags = shell ? QStringList{QStringLiteral("Linux"), QStringLiteral("命令行"), level}
                            : QStringList{level, QStringLiteral("编程")};
        // Points are 20 for hard, 10 for medium, and 5 for every other difficulty value.
        detail.points = detail.difficulty == u"hard" ? 20 : detail.difficulty == u"medium" ? 10 : 5;
        details.append(detail);
    }
    return details;
}

const Detail *detailOf(int id)
{
    // Both statics are built on the first call only; C++ makes that first initialisation
    // thread-safe. The list is const afterwards, so the returned pointers stay valid for the
    // program's life.
    static const QList<Detail> details = buildDetails();
    static const QHash<int, qsizetype> index = [] {
        QHash<int, qsizetype> byId;
        // If two questions share an id, the later insert overwrites the earlier one, so the last
        // one wins.
        for (qsizetype i = 0; i < details.size(); ++i)
            byId.insert(details.at(i).id, i);
        return byId;
    }();
    const auto found = index.find(id);
    return found == index.end() ? nullptr : &details.at(*found);
}

// The demo learner's favourites, newest last, with the time they were made.
QList<std::pair<int, qint64>> &favourites()
{
    // Seeded with two entries. setFavourite appends, so list order is favouriting order.
    static QList<std::pair<int, qint64>> list{{101, 1700000000000}, {302, 1709600000000}};
    return list;
}

bool isFavourite(int id)
{
    const auto &list = favourites();
    return std::any_of(list.begin(), list.end(), [id](const auto &entry) { return entry.first == id; });
}

QJsonObject detailJson(const Detail &detail)
{
    // The comment count is derived from the id, for example (101 * 7) % 23 = 17.
    return {{"id", detail.id},
            {"title", detail.title},
            {"content", detail.content},
            {"style", detail.style},
            {"difficulty", detail.difficulty},
            {"tags", QJsonArray::fromStringList(detail.tags)},
            {"inputData", detail.input},
            {"outputData", detail.output},
            {"isFavorited", isFavourite(detail.id)},
            {"commentCount", (detail.id * 7) % 23},
            {"rewardPoints", detail.points}};
}

ScriptedReply questionDetail(const RecordedRequest &request)
{
    // A missing or non-numeric id parses as 0 and is found only if some question has id 0.
    const Detail *detail = detailOf(request.queryValue(QStringLiteral("id")).toInt());
    return detail ? ScriptedReply::json(envelope(detailJson(*detail))) : refusal(404, QStringLiteral("题目不存在"));
}

ScriptedReply adjacent(const RecordedRequest &request, bool next)
{
    const int questionId = request.queryValue(QStringLiteral("questionId")).toInt();
    const DemoQSet *set = demoQSet(request.queryValue(QStringLiteral("questionSetId")).toInt());
    if (!set)
        return refusal(404, QStringLiteral("题表不存在"));
    // The position within questionIds is the question's place in the set's display order.
    const qsizetype at = set->questionIds.indexOf(questionId);
    // A question outside the set has no neighbours and no place in it.
    if (at < 0)
        return ScriptedReply::json(
            envelope(QJsonObject{{"questionSetId", set->id}, {next ? "hasNextQuestion" : "hasPreQuestion", false}}));
    // The set's list is its display order ("displayOrder" counts from 1).
    const qsizetype neighbour = next ? at + 1 : at - 1;
    // For example, asking for the previous question of the first entry gives neighbour -1, so
    // exists is false and no id is added.
    const bool exists = neighbour >= 0 && neighbour < set->questionIds.size();
    QJsonObject data{{"questionSetId", set->id},
                     {"currentOrder", int(at + 1)},
                     {next ? "hasNextQuestion" : "hasPreQuestion", exists}};
    if (exists)
        data.insert(next ? "nextQuestionId" : "preQuestionId", set->questionIds.at(neighbour));
    return ScriptedReply::json(envelope(data));
}

ScriptedReply setFavourite(const RecordedRequest &request, bool on)
{
    // An absent or non-numeric questionId parses as 0, which normally fails the lookup below.
    const int id = bodyOf(request).value("questionId").toInt();
    if (!detailOf(id))
        return refusal(404, QStringLiteral("题目不存在"));
    auto &list = favourites();
    // Removing first keeps at most one entry per id. Favouriting again moves the entry to the end
    // with a fresh time, and unfavouriting an id that is not in the list still succeeds.
    list.removeIf([id](const auto &entry) { return entry.first == id; });
    if (on)
        list.append({id, QDateTime::currentMSecsSinceEpoch()});
    return ScriptedReply::json(envelope(QJsonValue::Null));
}

QString difficultyName(const QString &difficulty)
{
    return difficulty == u"hard"  ? QStringLiteral("困难")
        : difficulty == u"medium" ? QStringLiteral("中等")
                                  : QStringLiteral("简单");
}

ScriptedReply favouriteList(const RecordedRequest &request)
{
    // A missing page becomes 1, and pageSize is kept within 1 to 50; a missing pageSize parses as
    // 0 and becomes 1.
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    const int pageSize = std::clamp(request.queryValue(QStringLiteral("pageSize")).toInt(), 1, 50);
    const auto &list = favourites();
    QJsonArray items;
    // Walks backwards from the newest favourite, skipping (page - 1) * pageSize entries. With 5
    // favourites, page 2 and size 2, it starts at index 2 and takes indices 2 and 1. A page past
    // the end starts below zero and yields no items.
    for (qsizetype i = list.size() - 1 - qsizetype(page - 1) * pageSize; i >= 0 && items.size() < pageSize; --i) {
        const Detail *detail = detailOf(list.at(i).first);
        items.append(QJsonObject{
            {"id", detail->id},
            {"title", detail->title},
            {"summary", QStringLiteral("%1 · %2 积分").arg(difficultyName(detail->difficulty)).arg(detail->points)},
            {"thumbnail", QStringLiteral("qs/%1.png").arg(detail->qsetId)},
            {"favoritedAt", list.at(i).second}});
    }
    // hasMore holds while earlier pages have not covered the list: 2 * 2 = 4 < 5 is true in the
    // example above.
    return ScriptedReply::json(envelope(QJsonObject{{"items", items},
                                                    {"total", int(list.size())},
                                                    {"page", page},
                                                    {"pageSize", pageSize},
                                                    {"hasMore", qint64(page) * pageSize < list.size()}}));
}

// One code run: queued on the first poll, running on the second, then done.
struct Run
{
    QString lang;
    QString code;
    QString input;
    // Counts runStatus calls for this run and drives its status.
    int polls = 0;
};

QHash<QString, Run> &runs()
{
    // Runs are never removed, so every task id keeps answering for the program's life.
    static QHash<QString, Run> all;
    return all;
}

// The string literals a program prints, one per line; the input when it
// prints none, so a program that echoes its input shows it back.
QString plausibleOutput(const Run &run)
{
    // Captures the first quoted literal after each print-like call, either double- or
    // single-quoted. For example, print("Hi") yields "Hi\n", and input such as "3 5" with no
    // literal yields "3 5\n".
    static const QRegularExpression printed(
        QStringLiteral(R"re((?:print|println|printf|console\.log|cout\s*<<|puts)\s*\(?\s*(?:"([^"]*)"|'([^']*)'))re"));
    QStringList lines;
    for (auto match = printed.globalMatch(run.code); match.hasNext();) {
        const auto m = match.next();
        lines.append(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    }
    if (lines.isEmpty())
        return run.input.isEmpty() ? QString() : run.input + u'\n';
    return lines.join(u'\n') + u'\n';
}

bool neverEnds(const QString &code)
{
    // Matches while True, while(1), while (true) and for(;;), in each case with or without
    // parentheses where the pattern allows.
    static const QRegularExpression loop(
        QStringLiteral(R"re(while\s*\(?\s*(True|true|1)\s*\)?|for\s*\(\s*;\s*;\s*\))re"));
    return loop.match(code).hasMatch();
}

ScriptedReply startRun(const RecordedRequest &request)
{
    // Incremented before use, so ids are run-1, run-2 and so on, and none is reused within a
    // process.
    static int next = 0;
    const QJsonObject body = bodyOf(request);
    const QString lang = body.value("lang").toString();
    static const QSet<QString> known{QStringLiteral("python3"), QStringLiteral("cpp17"), QStringLiteral("java"),
                                     QStringLiteral("javascript")};
    // The accepted ids must match those listed by languages.
    if (!known.contains(lang))
        return refusal(400, QStringLiteral("不支持的语言：%1").arg(lang), 400);
    if (body.value("code").toString().trimmed().isEmpty())
        return refusal(400, QStringLiteral("代码不能为空"), 400);
    const QString taskId = QStringLiteral("run-%1").arg(++next);
    // Stores the code untrimmed; only the emptiness check trims it.
    runs().insert(taskId, {lang, body.value("code").toString(), body.value("input").toString(), 0});
    return ScriptedReply::json(envelope(QJsonObject{{"taskId", taskId}}));
}

ScriptedReply runStatus(const RecordedRequest &request)
{
    const auto found = runs().find(request.queryValue(QStringLiteral("id")));
    // An unknown id still gets a successful envelope, with status not_found instead of a refusal.
    if (found == runs().end())
        return ScriptedReply::json(envelope(QJsonObject{{"status", "not_found"}}));
    Run &run = *found;
    // Counting before the checks makes the first poll queued, the second running, and the third or
    // later final, unless neverEnds matches, which keeps the run running on every later poll.
    ++run.polls;
    // Timestamps are fixed: start is 300 ms and end is 900 ms after creation.
    const qint64 created = 1700000000000;
    if (run.polls == 1)
        return ScriptedReply::json(envelope(QJsonObject{{"status", "queued"}, {"createdAt", created}}));
    if (run.polls == 2 || neverEnds(run.code))
        return ScriptedReply::json(
            envelope(QJsonObject{{"status", "running"}, {"createdAt", created}, {"startAt", created + 300}}));
    QJsonObject data{{"createdAt", created}, {"startAt", created + 300}, {"endAt", created + 900}};
    // The demo's Java compiler is always broken, to show a failed run.
    if (run.lang == u"java") {
        data.insert("status", "failed");
        data.insert("error", "Main.java:1: error: class, interface, enum, or record expected\n1 error\n");
    } else {
        data.insert("status", "done");
        // A run with no print literals and no input gets an empty output.
        data.insert("output", plausibleOutput(run));
    }
    return ScriptedReply::json(envelope(data));
}

ScriptedReply languages(const RecordedRequest &)
{
    QJsonArray list;
    // The same four ids that startRun accepts, each with its display name.
    for (const auto &[id, name] : {std::pair{"python3", "Python 3"}, std::pair{"cpp17", "C++ 17"},
                                   std::pair{"java", "Java"}, std::pair{"javascript", "JavaScript"}})
        list.append(QJsonObject{{"id", id}, {"name", name}});
    return ScriptedReply::json(envelope(QJsonObject{{"languages", list}}));
}

ScriptedReply judge(const RecordedRequest &request)
{
    const QJsonObject body = bodyOf(request);
    const Detail *detail = detailOf(body.value("questionId").toInt());
    if (!detail)
        return refusal(404, QStringLiteral("题目不存在"));
    // Both sides are trimmed, so an answer of " 8 \n" matches the expected "8".
    const QString answer = body.value("answer").toString().trimmed();
    if (detail->output.isEmpty() || answer != detail->output.trimmed()) {
        // The service answers a wrong answer with HTTP 400 and a verdict.
        return ScriptedReply::json(QJsonDocument(QJsonObject{{"ok", false},
                                                             {"code", 400},
                                                             {"msg", QStringLiteral("答案不正确，再想想看")},
                                                             {"correct", false}})
                                       .toJson(QJsonDocument::Compact),
                                   400);
    }
    // first must be read before marking, otherwise it would always be false and no score would
    // ever be added.
    const bool first = !demoQuestionFinished(detail->id);
    demoMarkQuestionFinished(detail->id);
    if (first)
        addDemoScore(detail->points);
    const DemoQSet *set = demoQSet(detail->qsetId);
    // The check runs after marking, so answering the last unfinished question of a set reports
    // completedSet true. A missing set gives false.
    const bool completedSet =
        set && std::all_of(set->questionIds.begin(), set->questionIds.end(), demoQuestionFinished);
    // Points are reported only on the first correct answer, matching the score actually added.
    return ScriptedReply::json(QJsonDocument(QJsonObject{{"ok", true},
                                                         {"code", 0},
                                                         {"msg", QStringLiteral("回答正确")},
                                                         {"correct", true},
                                                         {"firstCorrect", first},
                                                         {"completedSet", completedSet},
                                                         {"points", first ? detail->points : 0}})
                                   .toJson(QJsonDocument::Compact));
}

} // namespace

// Registers each handler with the fake service; the previous/next and favourite/unfavourite pairs
// share one handler that takes a flag.
void registerQuestions(service::FakeService &service)
{
    service.on("GET", "/api/v1/questions/detail", questionDetail);
    service.on("GET", "/api/v1/questions/nextquestion", [](const RecordedRequest &r) { return adjacent(r, true); });
    service.on("GET", "/api/v1/questions/prequestion", [](const RecordedRequest &r) { return adjacent(r, false); });
    service.on("POST", "/api/v1/questions/favorite", [](const RecordedRequest &r) { return setFavourite(r, true); });
    service.on("POST", "/api/v1/questions/unfavorite", [](const RecordedRequest &r) { return setFavourite(r, false); });
    service.on("GET", "/api/v1/questions/favorites", favouriteList);
    service.on("POST", "/api/v1/runs", startRun);
    service.on("GET", "/api/v1/runs/status", runStatus);
    service.on("GET", "/api/v1/runs/languages", languages);
    service.on("POST", "/api/v1/submissions/judge", judge);
}

namespace {
// Runs during dynamic initialisation of this translation unit, so the handlers are handed over
// without an explicit call.
const bool registered = addDemoFeature(registerQuestions);
} // namespace

} // namespace morvane::demo
