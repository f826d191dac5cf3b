/*
 * Serves the badge wall from one fixed table and draws the medal pictures on demand. A badge
 * counts as owned once its progress reaches its target. badgeJson turns a table entry into its
 * reply object: the id is its position plus one, and the description, icon and progress fields are
 * optional. The list, owned, stats and detail endpoints all read the same table, and
 * "/res/badge/<n>.png" draws medal n once and caches the PNG bytes.
 */
#include "DemoPictures.h"
#include "DemoReplies.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

// About twenty badges: some owned, some under way, some not begun, with
// medal pictures drawn in code (a few have none, one a missing one).
namespace morvane::demo {

using service::RecordedRequest;

namespace {

// The strings point at literals: code is read as Latin-1, name and description as UTF-8.
struct DemoBadge
{
    const char *code;
    const char *name;
    const char *description;
    int progress; // of `target`; owned when it reaches it
    int target;
};

// Order matters, since an entry's position gives its id and decides which icon rule applies.
const DemoBadge badges[] = {
    {"first_ac", "首次通过", "第一次提交就通过了题目。", 1, 1},
    {"streak_3", "连续三天", "连续三天坚持练习。", 3, 3},
    {"streak_7", "连续七天", "连续七天坚持练习。", 6, 7},
    {"streak_30", "月度坚持", "连续三十天坚持练习。", 6, 30},
    {"python_10", "Python 新手", "完成 10 道 Python 题目。", 10, 10},
    {"python_50", "Python 能手", "完成 50 道 Python 题目。", 12, 50},
    {"cpp_10", "C++ 起步", "完成 10 道 C++ 题目。", 4, 10},
    {"shell_5", "命令行探险家", "在终端完成 5 道 Shell 题目。", 5, 5},
    {"loop_master", "循环大师", "完成循环专题的全部题目。", 2, 8},
    {"recursion", "递归思维", "", 0, 5},
    {"sort_all", "排序达人", "掌握六种排序算法。", 6, 6},
    {"night_owl", "夜猫子", "在晚上十点后完成一道题。", 1, 1},
    {"early_bird", "早起的鸟儿", "在早上七点前完成一道题。", 0, 1},
    {"ai_friend", "AI 好朋友", "向 AI 导师提问 20 次。", 9, 20},
    {"perfect_10", "十全十美", "连续 10 次提交全部通过。", 10, 10},
    {"helper", "乐于助人", "   ", 0, 3},
    {"contest", "挑战赛选手", "参加一次编程挑战赛。", 0, 1},
    {"path_5", "点亮图谱", "在能力图谱上点亮 5 个能力。", 3, 5},
    {"collector", "收藏家", "收藏 10 道题目。", 10, 10},
    {"hundred", "百题斩", "完成 100 道题目。", 41, 100},
};

bool owned(const DemoBadge &badge)
{
    return badge.progress >= badge.target;
}

// Valid only for a reference into `badges` itself; a copy elsewhere would give a meaningless
// index.
int indexOf(const DemoBadge &badge)
{
    return int(&badge - badges);
}

QJsonObject badgeJson(const DemoBadge &badge)
{
    const int index = indexOf(badge);
    // Example of the icon rule: index 4 (id 5) gets no icon, and index 8 (id 9) points at
    // "missing.png", which the picture route answers with 404 because "missing" is not a number.
    QJsonObject o{{"id", index + 1},
                  {"code", QString::fromLatin1(badge.code)},
                  {"name", QString::fromUtf8(badge.name)},
                  {"owned", owned(badge)}};
    // An empty description is left out, but the whitespace-only one is sent as it is.
    if (*badge.description)
        o.insert("description", QString::fromUtf8(badge.description));
    // Every fifth badge has no picture, one a picture that is missing.
    if (index % 5 != 4)
        o.insert("icon",
                 index == 8 ? QStringLiteral("badge/missing.png") : QStringLiteral("badge/%1.png").arg(index + 1));
    // The comma operator keeps both inserts under the if, so owned badges carry neither field.
    if (!owned(badge))
        o.insert("progress", badge.progress), o.insert("target", badge.target);
    return o;
}

// A round medal on a ribbon, in one of a few colours.
QByteArray medalPng(int index)
{
    // The pixels are packed row by row as 3 bytes each (RGB, no alpha), 96 × 96.
    constexpr int size = 96;
    static const int colours[][3] = {{255, 193, 7}, {33, 150, 243}, {76, 175, 80}, {233, 30, 99}, {156, 39, 176}};
    // Colours repeat every five medals, so indices 0 and 5 match.
    const int *c = colours[index % 5];
    QByteArray rows;
    rows.reserve(size * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The disc is centred at (48, 55.68): within 24.96 it has full colour, and out to
            // 32.64 a 0.8-shaded rim.
            const double d = std::hypot(x - size / 2.0, y - size * 0.58);
            // The ribbon fills y < 33.6 with half-width 14 + y/6 (integer division); the disc is
            // tested first, so it covers the ribbon.
            const bool ribbon = y < size * 0.35 && std::abs(x - size / 2) < 14 + y / 6;
            double shade = 1.0;
            int rgb[3] = {236, 242, 248};
            if (d < size * 0.34) {
                shade = d < size * 0.26 ? 1.0 : 0.8;
                std::copy(c, c + 3, rgb);
            } else if (ribbon) {
                rgb[0] = 198, rgb[1] = 40, rgb[2] = 40;
            }
            for (int k = 0; k < 3; ++k)
                rows.append(char(std::clamp(rgb[k] * shade, 0.0, 255.0)));
        }
    }
    return encodePng(size, size, rows);
}

void registerBadges(service::FakeService &service)
{
    service.on("GET", "/api/v1/badge/my", [](const RecordedRequest &) {
        QJsonArray list;
        for (const DemoBadge &badge : badges)
            list.append(badgeJson(badge));
        return ok(QJsonObject{{"records", list}});
    });
    service.on("GET", "/api/v1/badge/owned", [](const RecordedRequest &) {
        QJsonArray list;
        for (const DemoBadge &badge : badges) {
            if (owned(badge))
                list.append(badgeJson(badge));
        }
        // A bare array, unlike the "records" object of /badge/my.
        return ok(list);
    });
    service.on("GET", "/api/v1/badge/stats", [](const RecordedRequest &) {
        // With the table as given, this reports total 20 and owned 8.
        const auto ownedCount = std::count_if(std::begin(badges), std::end(badges), owned);
        return ok(QJsonObject{{"total", int(std::size(badges))}, {"owned", int(ownedCount)}});
    });
    service.on("GET", "/api/v1/badge/detail", [](const RecordedRequest &request) {
        const QString code = request.queryValue("code");
        for (const DemoBadge &badge : badges) {
            if (code == QLatin1String(badge.code))
                return ok(badgeJson(badge));
        }
        // An unknown code still succeeds, with null data.
        return ok(QJsonValue());
    });
    service.on("GET", "/res/badge/*", [](const RecordedRequest &request) {
        static QHash<int, QByteArray> drawn;
        const QString name = request.path.section(QLatin1Char('/'), -1);
        bool ok = false;
        // A trailing ".png" is optional, so "/res/badge/7" also draws medal 7; anything
        // non-numeric or out of range gets the hand-written 404.
        const int id = name.chopped(name.endsWith(QLatin1String(".png")) ? 4 : 0).toInt(&ok);
        if (!ok || id < 1 || id > int(std::size(badges)))
            return service::ScriptedReply::json(R"({"ok":false,"code":404,"msg":"not found"})", 404);
        // The cache lives for the process and is keyed by id, while medalPng takes the zero-based
        // index.
        if (!drawn.contains(id))
            drawn.insert(id, medalPng(id - 1));
        return pngReply(drawn.value(id));
    });
}

const bool registered = addDemoFeature(registerBadges);

} // namespace

} // namespace morvane::demo
