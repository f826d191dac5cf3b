/*
 * Tests how the home repository reads four GET endpoints (banners, latest articles, unread count
 * and user stats), its number helper asInt, and the home models' fromJson and toJson. Each call
 * yields a default value rather than a failure. The data-driven calls test pairs each response
 * body with the result, flattened to text by bannersText or articlesText, and with at most one
 * expected log line under the HomeRepository category. LogCapture collects that line by installing
 * a temporary Qt message handler for the span of one test. Non-object items in a list are skipped,
 * while one malformed object rejects the whole list with a log line.
 */
#include "support/TestEnvironment.h"

#include "core/json/Json.h"
#include "core/utils/ResourceUrl.h"
#include "features/home/presentation/providers/HomeProviders.h"

#include <QTest>

namespace morvane {
using namespace morvane::test;

namespace {

// Lines logged under one category while it lives.
class LogCapture
{
public:
    // Sets current() before installing the handler so the first message already finds it; messages
    // of other categories are dropped, not passed to the previous handler.
    explicit LogCapture(const char *category)
        : m_category(category)
    {
        current() = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (current() && context.category && current()->m_category == context.category)
                current()->lines << text;
        });
    }
    // Restores the previous handler and clears current(), so only one capture can be active at a
    // time.
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList lines;

private:
    // A function-local static because QtMessageHandler is a plain function pointer, so the lambda
    // cannot capture this.
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }
    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
};

// Writes each banner as id/title/articleId, with "-" when articleId is empty, e.g. "42/新课/42", and
// joins banners with commas.
QString bannersText(const QList<HomeBanner> &banners)
{
    QStringList parts;
    for (const HomeBanner &banner : banners)
        parts << banner.id + QLatin1Char('/') + banner.title + QLatin1Char('/')
                + (banner.articleId ? QString::number(*banner.articleId) : QStringLiteral("-"));
    return parts.join(QLatin1Char(','));
}

// Writes each article as id/title, joined with commas.
QString articlesText(const QList<ArticleBrief> &articles)
{
    QStringList parts;
    for (const ArticleBrief &article : articles)
        parts << QString::number(article.id) + QLatin1Char('/') + article.title;
    return parts.join(QLatin1Char(','));
}

} // namespace

class HomeRepositoryTest : public QObject
{
    Q_OBJECT
private slots:
    void asInt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("value");
        // Numbers truncate toward zero and integer text is read after trimming; letters, fraction
        // text, booleans, null and numbers beyond qint64 such as 1e300 all give 0.
        QTest::newRow("integer") << QByteArray("12") << qint64(12);
        QTest::newRow("fraction truncated") << QByteArray("3.9") << qint64(3);
        QTest::newRow("negative fraction toward zero") << QByteArray("-3.9") << qint64(-3);
        QTest::newRow("text") << QByteArray("\"12\"") << qint64(12);
        QTest::newRow("text with blanks") << QByteArray("\" 7 \"") << qint64(7);
        QTest::newRow("letters") << QByteArray("\"abc\"") << qint64(0);
        QTest::newRow("fraction as text") << QByteArray("\"3.5\"") << qint64(0);
        QTest::newRow("boolean") << QByteArray("true") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
        QTest::newRow("huge number") << QByteArray("1e300") << qint64(0);
    }
    void asInt()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, value);
        const json::value parsed = *json::parse(json);
        QCOMPARE(HomeRepository::asInt(&parsed), value);
        // A null pointer also gives 0.
        QCOMPARE(HomeRepository::asInt(nullptr), 0);
    }

    // Each call against one body: what it gives and the line it logs.
    void calls_data()
    {
        // log holds the expected prefix of the single logged line; an empty value means nothing
        // may be logged.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("log");
        const QString banner = QStringLiteral("/banner");
        // With no id, article_id 42 fills both id and articleId; the bare 7 in data is skipped.
        QTest::newRow("banner code 200 without ok")
            << banner << QByteArray(R"({"code":200,"data":[{"article_id":42,"title":"新课"},7]})") << "42/新课/42"
            << "";
        // ok true succeeds despite code 500; the title is read from "text" and there is no article
        // id.
        QTest::newRow("banner ok true, code 500")
            << banner << QByteArray(R"({"ok":true,"code":500,"data":[{"id":"b1","text":"T"}]})") << "b1/T/-"
            << "";
        // Code given as the text "0" succeeds; the numeric id becomes "3" and " 7 " is trimmed to
        // 7.
        QTest::newRow("banner code text 0")
            << banner << QByteArray(R"({"code":"0","data":[{"id":3,"articleId":" 7 "}]})") << "3//7"
            << "";
        // Code 500 without ok fails, logs the code and yields no banners.
        QTest::newRow("banner code 500, no ok") << banner << QByteArray(R"({"code":500,"data":[{"id":1}]})") << ""
                                                << "Banner API failed: code=500";
        // A code that is unreadable text is not taken as a failure.
        QTest::newRow("banner code unreadable, no ok")
            << banner << QByteArray(R"({"code":"abc","data":[{"id":1}]})") << "1//-"
            << "";
        // A non-boolean ok with no code fails and logs code=null.
        QTest::newRow("banner ok text, no code") << banner << QByteArray(R"({"ok":"yes","data":[{"id":1}]})") << ""
                                                 << "Banner API failed: code=null";
        // An empty object, a body that is not an object and data that is not a list all yield
        // nothing and log nothing.
        QTest::newRow("banner neither ok nor code nor data") << banner << QByteArray("{}") << ""
                                                             << "";
        QTest::newRow("banner body not an object") << banner << QByteArray("[1]") << ""
                                                   << "";
        QTest::newRow("banner data not a list") << banner << QByteArray(R"({"code":0,"data":{"id":1}})") << ""
                                                << "";
        // One banner with a numeric imageUrl rejects the whole list and logs.
        QTest::newRow("banner picture a number")
            << banner << QByteArray(R"({"code":0,"data":[{"id":1},{"id":2,"imageUrl":5}]})") << ""
            << "Failed to get banners";
        QTest::newRow("banner refused by the envelope")
            << banner << QByteArray(R"({"ok":false,"code":500,"msg":"x"})") << ""
            << "Failed to get banners";
        QTest::newRow("banner article id unreadable")
            << banner << QByteArray(R"({"code":0,"data":[{"id":1,"articleId":"x7"}]})") << "1//-"
            << "";
        // A null id counts as missing: article_id 9.8 gives id text "9.8" and articleId 9.
        QTest::newRow("banner null id falls to article_id")
            << banner << QByteArray(R"({"code":0,"data":[{"id":null,"article_id":9.8}]})") << "9.8//9"
            << "";

        const QString news = QStringLiteral("/lastnews");
        // Reads data.records: text id "11" becomes 11, 2.5 becomes 2, and the bare 3 is skipped.
        QTest::newRow("articles in records")
            << news
            << QByteArray(R"({"ok":true,"data":{"records":[{"id":"11","title":"A"},3,{"id":2.5,"title":"B"}]}})")
            << "11/A,2/B"
            << "";
        // "list" is taken when present, even empty, and records is then ignored.
        QTest::newRow("articles list first, even empty")
            << news << QByteArray(R"({"ok":true,"data":{"list":[],"records":[{"id":1,"title":"A"}]}})") << ""
            << "";
        // data may itself be the list; a missing id gives 0.
        QTest::newRow("articles a plain list") << news << QByteArray(R"({"ok":true,"data":[{"title":"A"}]})") << "0/A"
                                               << "";
        // A missing title or a numeric brief rejects every article and logs.
        QTest::newRow("article without title")
            << news << QByteArray(R"({"ok":true,"data":[{"id":1,"title":"A"},{"id":2}]})") << ""
            << "Failed to get latest articles";
        QTest::newRow("article summary a number")
            << news << QByteArray(R"({"ok":true,"data":[{"id":1,"title":"A","brief":1}]})") << ""
            << "Failed to get latest articles";
        QTest::newRow("articles data text") << news << QByteArray(R"({"ok":true,"data":"x"})") << ""
                                            << "";

        const QString unread = QStringLiteral("/sysnotice/unread");
        QTest::newRow("unread count") << unread << QByteArray(R"({"ok":true,"data":{"count":3}})") << "3"
                                      << "";
        // A count given as text fails and logs, unlike the stats fields below, which accept text.
        QTest::newRow("unread count as text") << unread << QByteArray(R"({"ok":true,"data":{"count":"3"}})") << "0"
                                              << "Failed to get unread count";
        // Null data or a missing count gives 0 quietly, while data given as a list logs.
        QTest::newRow("unread data null") << unread << QByteArray(R"({"ok":true,"data":null})") << "0"
                                          << "";
        QTest::newRow("unread data a list") << unread << QByteArray(R"({"ok":true,"data":[3]})") << "0"
                                            << "Failed to get unread count";
        QTest::newRow("unread without count") << unread << QByteArray(R"({"ok":true,"data":{}})") << "0"
                                              << "";

        const QString stats = QStringLiteral("/users/stats");
        // Stats coerce like asInt: "12" gives 12, 3.9 gives 3, and "abc" gives 0 without a log.
        QTest::newRow("stats as text and fraction")
            << stats << QByteArray(R"({"ok":true,"data":{"streakDays":"12","todaySolved":3.9}})") << "12,3"
            << "";
        QTest::newRow("stats unreadable") << stats << QByteArray(R"({"ok":true,"data":{"streakDays":"abc"}})") << "0,0"
                                          << "";
        QTest::newRow("stats without data") << stats << QByteArray(R"({"ok":true})") << "0,0"
                                            << "";
        // A refused envelope logs and gives zeros.
        QTest::newRow("stats refused") << stats << QByteArray(R"({"ok":false,"code":401,"msg":"x"})") << "0,0"
                                       << "Failed to get user stats";
    }
    void calls()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, result);
        QFETCH(QString, log);
        TestEnvironment env;
        // apiPath puts the API prefix before the short path the rows use.
        env.service().on("GET", TestEnvironment::apiPath(path), ScriptedReply::json(body));
        HomeRepository &repository = homeRepositoryProvider();
        LogCapture capture("HomeRepository");
        QString got;
        if (path == u"/banner") {
            got = bannersText(await(repository.getBanners()));
        } else if (path == u"/lastnews") {
            got = articlesText(await(repository.getLatestArticles()));
            // The latest articles call asks for page 1 with pageSize 6.
            const RecordedRequest request = env.service().requestsTo(TestEnvironment::apiPath(path)).at(0);
            QCOMPARE(request.queryValue("page"), QString("1"));
            QCOMPARE(request.queryValue("pageSize"), QString("6"));
        } else if (path == u"/sysnotice/unread") {
            got = QString::number(await(repository.getUnreadCount()).count);
        } else {
            const UserLearningStats stats = await(repository.getUserStats());
            got = QString::number(stats.streakDays) + QLatin1Char(',') + QString::number(stats.todaySolved);
        }
        QCOMPARE(got, result);
        // Otherwise exactly one line must start with the prefix; on failure all captured lines are
        // printed joined by '|'.
        if (log.isEmpty())
            QCOMPARE(capture.lines, QStringList());
        else
            QVERIFY2(capture.lines.size() == 1 && capture.lines.at(0).startsWith(log),
                     qPrintable(capture.lines.join('|')));
    }

    // A dropped connection is a default too, never a failure.
    void droppedConnectionsGiveDefaults()
    {
        TestEnvironment env;
        // Every endpoint drops its connection.
        for (const char *path : {"/banner", "/lastnews", "/sysnotice/unread", "/users/stats"})
            env.service().on("GET", TestEnvironment::apiPath(path), ScriptedReply::closed());
        HomeRepository &repository = homeRepositoryProvider();
        LogCapture capture("HomeRepository");
        QVERIFY(await(repository.getBanners()).isEmpty());
        QVERIFY(await(repository.getLatestArticles()).isEmpty());
        QCOMPARE(await(repository.getUnreadCount()), UnreadCount{});
        QCOMPARE(await(repository.getUserStats()), UserLearningStats{});
        // Each of the four calls logs one line while still returning its default.
        QCOMPARE(capture.lines.size(), 4);
    }

    void modelsAndTheirJson()
    {
        // Reads alias fields: article_id fills id and articleId, text the title, action_url
        // actionUrl, and img is resolved through resolveResourceUrl; "url" is not read as
        // actionUrl.
        const HomeBanner banner = HomeBanner::fromJson(*json::parse(
            R"({"article_id":42,"text":"新课上线","img":"banner/1.png","action_url":"news:15","url":"x"})"));
        QCOMPARE(banner.id, QString("42"));
        QCOMPARE(banner.articleId, std::optional<qint64>(42));
        QCOMPARE(banner.actionUrl, std::optional<QString>("news:15"));
        QCOMPARE(banner.imageUrl, resolveResourceUrl(QStringLiteral("banner/1.png")));

        const ArticleBrief article = ArticleBrief::fromJson(*json::parse(
            R"({"id":11,"title":"春季赛","thumbnail":"n/11.png","brief":"简介","createdAt":1714550400000})"));
        // A numeric createdAt becomes publishedAt as epoch milliseconds, and brief becomes
        // summary.
        QCOMPARE(article.publishedAt, std::optional(QDateTime::fromMSecsSinceEpoch(1714550400000)));
        QCOMPARE(article.summary, std::optional<QString>("简介"));
        // An ISO publishedAt text parses; unreadable text leaves it empty.
        QVERIFY(
            ArticleBrief::fromJson(*json::parse(R"({"title":"A","publishedAt":"2024-05-01T10:00:00Z"})")).publishedAt);
        QVERIFY(!ArticleBrief::fromJson(*json::parse(R"({"title":"A","publishedAt":"soon"})")).publishedAt);

        HomePayload payload;
        payload.banners = {HomeBanner{"1", "T", std::nullopt, QStringLiteral("/x"), 7}};
        payload.articles = {ArticleBrief{3, "A", std::nullopt, std::nullopt, std::nullopt}};
        payload.qsets = {QSet::fromJson(*json::parse(R"({"id":5,"title":"S"})"))};
        // Keys serialize in the order banners, qsets, …, articles, userSummary; empty optionals
        // serialize as null.
        const QByteArray text = json::serialize(payload.toJson());
        QVERIFY(text.startsWith(
            R"({"banners":[{"id":"1","title":"T","imageUrl":null,"actionUrl":"/x","articleId":7}],"qsets":[{"id":5,)"));
        QVERIFY(text.endsWith(
            R"("articles":[{"id":3,"title":"A","coverUrl":null,"summary":null,"publishedAt":null}],"userSummary":null})"));
        // VipLevel::Svip serializes as "SVIP".
        payload.userSummary = UserSummary{VipLevel::Svip, 6, 2, 3};
        QVERIFY(json::serialize(payload.toJson())
                    .endsWith(R"("userSummary":{"vipLevel":"SVIP","streakDays":6,"todaySolved":2,"unreadTotal":3}})"));
        // copyWith({}) yields empty qsets but keeps banners and userSummary.
        const HomePayload other = payload.copyWith({});
        QVERIFY(other.qsets.isEmpty());
        QCOMPARE(other.banners, payload.banners);
        QCOMPARE(other.userSummary, payload.userSummary);
    }

    // The dashboard's set repository is its own holder on the same client.
    void setRepositoryOfItsOwn()
    {
        TestEnvironment env;
        // Each provider returns the same instance on repeated calls.
        QSetRepository &home = homeQSetRepositoryProvider();
        QCOMPARE(&home, &homeQSetRepositoryProvider());
        QCOMPARE(&homeRepositoryProvider(), &homeRepositoryProvider());
    }
};

} // namespace morvane

// A main without GUI, since nothing here uses the clipboard.
QTEST_GUILESS_MAIN(morvane::HomeRepositoryTest)
#include "tst_home_repository.moc"
