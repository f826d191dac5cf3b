/*
 * Serves paged news articles, their detail bodies, two fixed agreement articles, the pictures and
 * covers those bodies point to, probe addresses that must never be requested, and system notices
 * with read marks per account. Articles are not stored: article() derives the title, date,
 * summary, cover and body from the id alone, so any id from 1 to articleCount() can be rebuilt on
 * demand. Pictures are drawn in code by picturePng and kept per route after the first request.
 * Read marks are the only state that requests change: the read route sets them, and the unread,
 * list and detail routes read them back.
 */
#include "DemoAuth.h"
#include "DemoPictures.h"
#include "DemoReplies.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

// Articles with HTML bodies and pictures, and system notices whose read
// marks are kept per learner.
namespace morvane::demo {

using service::RecordedRequest;

namespace {

constexpr int sampleArticles = 34;

// At least sampleArticles, raised when benchScale().items is larger.
int articleCount()
{
    return qMax(sampleArticles, benchScale().items);
}
constexpr int pictureCount = 3;

const QStringList &topics()
{
    static const QStringList list{QStringLiteral("春季编程挑战赛开始报名"), QStringLiteral("新题表：循环与数组"),
                                  QStringLiteral("AI 导师使用小贴士"),      QStringLiteral("家长开放日回顾"),
                                  QStringLiteral("一周学习之星"),           QStringLiteral("系统升级说明")};
    return list;
}

// Topics cycle every six ids, so id 7 reuses the first topic with "第 7 期". Ids start at 1, which
// keeps the index non-negative.
QString articleTitle(int id)
{
    return QStringLiteral("%1（第 %2 期）").arg(topics().at((id - 1) % topics().size())).arg(id);
}

QString articleContent(int id)
{
    // Cycles through the three served pictures: id 5 gives picture 2.
    const int picture = (id - 1) % pictureCount + 1;
    return QStringLiteral(
               "<h2>本期导读</h2>"
               "<p>亲爱的同学们，这是第 %1 期的内容。Q&amp;A 环节会在文末给出。</p>"
               "<img src=\"/uploads/news/picture-%2.png\" alt=\"配图 %2\" width=\"480\" height=\"240\">"
               "<h3>本期要点</h3>"
               "<ul><li>每天练习 20 分钟</li><li>先想清楚思路再写代码</li><li>遇到困难可以问 AI 导师</li></ul>"
               "<ol><li>报名</li><li>练习</li><li>提交</li></ol>"
               "<p>详细规则见 <a href=\"/help/rules\">比赛规则</a>，也可以访问 "
               "<a href=\"https://example.com/morvane\">官方网站</a>。</p>")
        .arg(id)
        .arg(picture);
}

// The two agreements, at their fixed article ids: the sign-in page links to
// the privacy agreement.
constexpr int userAgreementId = 1046;
constexpr int privacyAgreementId = 1047;

// Any id other than the privacy one gets the user agreement. The timestamp is fixed, unlike the
// id-derived dates of ordinary articles.
QJsonObject legalArticle(int id)
{
    const bool privacy = id == privacyAgreementId;
    const QString content = privacy
        ? QStringLiteral("<p>我们重视你和孩子的隐私。本协议说明我们收集哪些信息、为什么收集以及如何保护它们。</p>"
                         "<h3>我们收集的信息</h3>"
                         "<ul><li>账号信息：用户名、手机号或邮箱，用于登录和找回密码；</li>"
                         "<li>学习记录：做题、提交和徽章，用于展示学习进度；</li>"
                         "<li>与 AI 导师的对话：仅用于回答问题和改进讲解。</li></ul>"
                         "<h3>我们如何使用和保护信息</h3>"
                         "<p>信息只用于提供和改进学习服务，不会出售给任何第三方。传输全程加密，"
                         "只有经过授权的工作人员才能接触必要的数据。</p>"
                         "<h3>家长的权利</h3>"
                         "<p>家长可以随时在“家庭”中查看孩子的学习情况，也可以联系客服查询、更正或删除孩子的信息，"
                         "或注销账号。</p>"
                         "<p>本协议更新时，我们会在应用内通知你。</p>")
        : QStringLiteral("<p>欢迎使用本编程练习服务。注册或登录即表示你同意以下条款。</p>"
                         "<h3>账号</h3>"
                         "<p>请妥善保管账号和密码，不要借给他人使用。未满十四周岁的同学应在家长的陪同和同意下注册。</p>"
                         "<h3>使用规则</h3>"
                         "<ul><li>独立完成练习，不抄袭他人代码；</li>"
                         "<li>文明交流，不发布与学习无关或不友善的内容；</li>"
                         "<li>不攻击或干扰服务与评测系统的正常运行。</li></ul>"
                         "<h3>会员与订单</h3>"
                         "<p>会员权益和商城商品以购买页面的说明为准；支付完成后可在“我的订单”中查看。</p>"
                         "<p>违反本协议的账号可能被限制使用。协议更新时，我们会在应用内通知你。</p>");
    return QJsonObject{{"id", id},
                       {"title", privacy ? QStringLiteral("隐私协议") : QStringLiteral("用户协议")},
                       {"createdAt", QDateTime(QDate(2026, 9, 1), QTime(9, 0)).toMSecsSinceEpoch()},
                       {"content", content}};
}

// The long article: thousands of sections, each with a picture of its own
// address, and references the app must never fetch (the probe logs any).
constexpr int longArticleId = 33;

QString longArticleContent()
{
    // Each probe address here is an image, stylesheet or frame a renderer would fetch, and the
    // link embeds a user name and password.
    QString html = QStringLiteral(
        "<h2>长文示例</h2>"
        "<p style=\"color:#c62828;background-image:url(/probe/article-css.png)\">这篇文章很长，"
        "配图随滚动加载。</p>"
        "<table background=\"/probe/article-table.png\"><tr><td>表格背景不加载</td></tr></table>"
        "<link rel=\"stylesheet\" href=\"/probe/article.css\"><iframe src=\"/probe/article-frame\"></iframe>"
        "<p><a href=\"http://user:pw@example.com/\">带用户名的链接不会打开</a></p>");
    // The ?n= query keeps the 3000 image addresses distinct, while only three pictures stand
    // behind them.
    for (int i = 1; i <= 3000; ++i) {
        html += QStringLiteral(
                    "<h3>第 %1 节</h3><p>练习第 %1 天：把昨天的题再做一遍，想一想有没有更短的写法。</p>"
                    "<img src=\"/uploads/news/picture-%2.png?n=%1\" alt=\"第 %1 节配图\" width=\"240\" height=\"120\">")
                    .arg(i)
                    .arg((i - 1) % pictureCount + 1);
    }
    return html + QStringLiteral("<p>全文完。</p>");
}

QJsonObject article(int id, bool withContent)
{
    // createdAt steps back one day per id from a fixed base, so lower ids are newer. Id 6 gets a
    // summary and a cover, id 7 a brief and a cover, and id 8 neither and no cover. Covers are
    // relative names, and ids above sampleArticles add an ?article= query that makes each cover
    // address distinct.
    QJsonObject o{{"id", id},
                  {"title", articleTitle(id)},
                  {"createdAt", QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addDays(-id).toMSecsSinceEpoch()}};
    // Some articles carry a summary, some the older "brief", some neither.
    if (id % 3 == 0)
        o.insert("summary", QStringLiteral("本期摘要：%1").arg(topics().at((id - 1) % topics().size())));
    else if (id % 3 == 1)
        o.insert("brief", QStringLiteral("简介：第 %1 期精选").arg(id));
    // Most articles have a cover; every fourth has none.
    if (id % 4 != 0)
        o.insert("cover",
                 id > sampleArticles
                     ? QStringLiteral("news/cover-%1.png?article=%2").arg((id - 1) % pictureCount + 1).arg(id)
                     : QStringLiteral("news/cover-%1.png").arg((id - 1) % pictureCount + 1));
    // Only the detail route asks for content. Id 34 (sampleArticles) gets a body of spaces alone,
    // and id 33 gets the long article.
    if (withContent)
        o.insert("content",
                 id == sampleArticles      ? QStringLiteral("   ")
                     : id == longArticleId ? longArticleContent()
                                           : articleContent(id));
    return o;
}

// A soft diagonal stripe picture in one of three colours.
QByteArray picturePng(int which)
{
    // Three bytes per pixel, 345600 in all. Pixels lie on diagonal bands 24 px wide that alternate
    // between the full colour and the colour halfway to white; for example, 66 becomes (66 + 255)
    // / 2 = 160.
    const int width = 480, height = 240;
    static const int colours[pictureCount][3] = {{66, 133, 244}, {255, 167, 38}, {102, 187, 106}};
    const int *c = colours[(which - 1) % pictureCount];
    QByteArray rows;
    rows.reserve(width * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool stripe = ((x + y) / 24) % 2 == 0;
            for (int k = 0; k < 3; ++k)
                rows.append(char(stripe ? c[k] : (c[k] + 255) / 2));
        }
    }
    return encodePng(width, height, rows);
}

// A fixed notice. An empty content leaves the "content" key out of its JSON, and publishTime is
// sent as the string it holds.
struct DemoNotice
{
    int id;
    QString title;
    QString content;
    QString publishTime;
};

const QList<DemoNotice> &notices()
{
    static const QList<DemoNotice> list{
        {101, QStringLiteral("系统维护通知"), QStringLiteral("<p>今晚 22:00 至 23:00 系统维护，期间无法提交代码。</p>"),
         QStringLiteral("2026-12-15T20:00:00.000+08:00")},
        {102, QStringLiteral("新功能：能力图谱"), QStringLiteral("<p>打开<b>图谱</b>页面，看看你点亮了哪些能力。</p>"),
         QStringLiteral("2026-12-12T09:30:00.250+08:00")},
        {103, QStringLiteral("会员活动"), QStringLiteral("<p>本周开通会员享 <b>八折</b>。</p>"),
         QStringLiteral("2026-12-10T18:05:42.125+08:00")},
        {104, QStringLiteral("欢迎来到 Morvane"), QString(), QStringLiteral("2026-12-01T08:00:00.000+08:00")},
    };
    return list;
}

// Read marks per account (0: signed out).
QHash<int, QSet<int>> &readMarks()
{
    // Only the signed-out account starts with notice 104 read; every other account starts with
    // nothing read.
    static QHash<int, QSet<int>> marks{{0, {104}}};
    return marks;
}

// value() reads the hash without adding an entry, so listing notices for a new account leaves the
// marks unchanged.
QJsonObject noticeJson(const DemoNotice &notice, int account)
{
    QJsonObject o{{"id", notice.id},
                  {"title", notice.title},
                  {"publish_time", notice.publishTime},
                  {"read_status", readMarks().value(account).contains(notice.id) ? 1 : 0},
                  {"level", 1},
                  {"notice_type", "system"}};
    if (!notice.content.isEmpty())
        o.insert("content", notice.content);
    return o;
}

void registerNews(service::FakeService &service)
{
    service.on("GET", "/api/v1/lastnews", [](const RecordedRequest &request) {
        // Page is at least 1, and pageSize is held between 1 and 50, so a missing or non-numeric
        // pageSize becomes 1. Page 2 of size 10 lists ids 11 to 20, and a page past the end lists
        // nothing. total goes out as a string.
        const int page = qMax(1, request.queryValue("page").toInt());
        const int size = qBound(1, request.queryValue("pageSize").toInt(), 50);
        QJsonArray records;
        for (int id = (page - 1) * size + 1; id <= qMin(articleCount(), page * size); ++id)
            records.append(article(id, false));
        return ok(QJsonObject{
            {"records", records}, {"total", QString::number(articleCount())}, {"page", page}, {"pageSize", size}});
    });
    service.on("GET", "/api/v1/article/detail", [](const RecordedRequest &request) {
        const int id = request.queryValue("id").toInt();
        // The agreement ids lie outside the article range and are checked first. Any other id
        // outside 1 to articleCount() gets a null payload.
        if (id == userAgreementId || id == privacyAgreementId)
            return ok(legalArticle(id));
        return ok(id >= 1 && id <= articleCount() ? QJsonValue(article(id, true)) : QJsonValue());
    });
    // What the app must never fetch: each request is logged.
    service.on("GET", "/probe/*", [](const RecordedRequest &request) {
        // Each hit is logged as a warning and answered with a 404 and an empty JSON object.
        qWarning("probe fetched: %s", qPrintable(request.path));
        return service::ScriptedReply::json("{}", 404);
    });
    // One route per picture. All three closures come from the same lambda expression, so they
    // share one static cache; that is why it is keyed by picture number. Each picture is drawn on
    // its first request.
    for (int which = 1; which <= pictureCount; ++which) {
        service.on("GET", QStringLiteral("/uploads/news/picture-%1.png").arg(which), [which](const RecordedRequest &) {
            static QHash<int, QByteArray> drawn;
            if (!drawn.contains(which))
                drawn.insert(which, picturePng(which));
            return pngReply(drawn.value(which));
        });
    }

    for (int which = 1; which <= pictureCount; ++which) {
        // Covers answer under /res/news/ with the same three drawings. They use a cache of their
        // own, since this lambda is a separate expression.
        service.on("GET", QStringLiteral("/res/news/cover-%1.png").arg(which), [which](const RecordedRequest &) {
            static QHash<int, QByteArray> drawn;
            if (!drawn.contains(which))
                drawn.insert(which, picturePng(which));
            return pngReply(drawn.value(which));
        });
    }
    service.on("GET", "/api/v1/sysnotice/unread", [](const RecordedRequest &request) {
        // operator[] adds an empty set for an account not seen before. For a signed-out request
        // the count is 3: the four notices less 104.
        const QSet<int> &read = readMarks()[accountOf(request)];
        const auto unread = std::count_if(notices().begin(), notices().end(),
                                          [&](const DemoNotice &notice) { return !read.contains(notice.id); });
        return ok(QJsonObject{{"count", int(unread)}});
    });

    service.on("GET", "/api/v1/sysnotice/list", [](const RecordedRequest &request) {
        QJsonArray list;
        for (const DemoNotice &notice : notices())
            list.append(noticeJson(notice, accountOf(request)));
        // total counts the whole list, since there is no paging.
        return ok(QJsonObject{{"list", list}, {"total", list.size()}});
    });
    service.on("GET", "/api/v1/sysnotice/detail", [](const RecordedRequest &request) {
        // An unknown or non-numeric id gives a null payload.
        const int id = request.queryValue("id").toInt();
        for (const DemoNotice &notice : notices()) {
            if (notice.id == id)
                return ok(noticeJson(notice, accountOf(request)));
        }
        return ok(QJsonValue());
    });
    service.on("POST", "/api/v1/sysnotice/read", [](const RecordedRequest &request) {
        // Any id is marked, whether or not it is a known notice, and marking it twice changes
        // nothing.
        readMarks()[accountOf(request)].insert(request.queryValue("id").toInt());
        return ok(QJsonValue());
    });
}

// Runs registerNews through addDemoFeature during static initialization.
const bool registered = addDemoFeature(registerNews);

} // namespace

} // namespace morvane::demo
