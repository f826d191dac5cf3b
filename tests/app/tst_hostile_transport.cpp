#include "support/TestEnvironment.h"
#include "support/WindowSearch.h"
#include "support/journey/JourneyApp.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace morvane;
using namespace morvane::test;
using service::ScriptedReply;
using service::Transport;

namespace {

// How the page's first reply travels. A reply in pieces still loads the
// page; the others end it on its error.
enum class Hostility { Pieces, Drip, Truncated, Bomb, Held };

// A long Chinese text beside the reply's data, so that pieces cut inside
// its characters, over and over.
QByteArray withLongText(const QByteArray &body)
{
    QString text;
    for (int i = 0; i < 7000; ++i)
        text += QChar(0x4E00 + (i * 7) % 2000);
    return "{\"note\":\"" + text.toUtf8() + "\"," + body.mid(1);
}

void carry(ScriptedReply &reply, Hostility hostility)
{
    switch (hostility) {
    case Hostility::Pieces:
        reply.body = withLongText(reply.body);
        reply.over(Transport::Pieces);
        break;
    case Hostility::Drip:
        reply.over(Transport::Drip).dripMs = 100;
        break;
    case Hostility::Truncated:
        reply.over(Transport::Truncated);
        break;
    case Hostility::Bomb:
        reply.compressed(24 * 1024 * 1024);
        break;
    case Hostility::Held:
        reply.over(Transport::Held);
        break;
    }
}

struct Row
{
    const char *location;
    const char *shows; // a text of the loaded page ("@tag@" is the learner's)
    const char *load; // the page's own first request
    Hostility hostility;
};

// The journey's pages with a request of their own, each under one way a
// reply can go wrong; long Chinese texts in pieces on the pages that show
// them (the set list, home, the store, an article).
const QList<Row> &rows()
{
    static const QList<Row> table{
        {"/", "Python 基础语法", "GET /qsets", Hostility::Pieces},
        {"/qsets", "Python 基础语法", "GET /qsets", Hostility::Pieces},
        {"/learning-path", "print 输出", "GET /learningpath/paths", Hostility::Drip},
        {"/membership", "会员专属题表", "GET /config/membershipprice", Hostility::Truncated},
        {"/qsets/1", "Python 基础语法", "GET /qsets/detail", Hostility::Drip},
        {"/questions/101?qsetId=1", "输入两个整数，输出它们的和。", "GET /questions/detail", Hostility::Pieces},
        {"/questions/102", "和 AI 一起想。", "GET /questions/detail", Hostility::Bomb},
        {"/questions/103", "在终端里列出目录。", "GET /questions/detail", Hostility::Truncated},
        {"/questions/104", "今天讲循环。", "GET /questions/detail", Hostility::Held},
        {"/ai", "@tag@ 问循环", "GET /ai/conversations", Hostility::Bomb},
        {"/ai/c1", "用 for 循环。", "GET /ai/conversations/detail", Hostility::Pieces},
        {"/badges", "首次通过", "GET /badge/my", Hostility::Truncated},
        {"/badges/first_ac", "第一次提交就通过了题目。", "GET /badge/detail", Hostility::Drip},
        {"/news", "简介：第 1 期精选", "GET /lastnews", Hostility::Held},
        {"/news/1", "每天练习 20 分钟。", "GET /article/detail", Hostility::Pieces},
        {"/notices", "@tag@ 的系统维护通知", "GET /sysnotice/list", Hostility::Bomb},
        {"/notices/101", "今晚系统维护。", "GET /sysnotice/detail", Hostility::Truncated},
        {"/me/favorites", "@tag@ 收藏的两数之和", "GET /questions/favorites", Hostility::Drip},
        {"/family", "@tag@ 的孩子", "GET /family/children", Hostility::Held},
        {"/family/invite", "@tag@CODE", "POST /family/bindingsinvite", Hostility::Truncated},
        {"/store", "C++ 入门精讲", "GET /store/products", Hostility::Pieces},
        {"/store/products/1", "边学边练。", "GET /store/products/detail", Hostility::Bomb},
        {"/store/cart", "@tag@ 的 C++ 入门精讲", "GET /store/cart", Hostility::Held},
        {"/store/orders", "@tag@ 的算法图解", "GET /store/orders", Hostility::Truncated},
        {"/store/orders/8001", "@tag@ 路 1 号", "GET /store/orders/detail", Hostility::Pieces},
        {"/store/addresses", "@tag@ 路 1 号", "GET /store/addresses", Hostility::Drip},
        {"/settings", "已是最新", "GET /config/lastversion", Hostility::Bomb},
    };
    return table;
}

// The client's lines that say how a request ended without an answer.
QStringList apiLines;
QtMessageHandler previousHandler = nullptr;

void collectApiLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category ? context.category : "") == "API" && message.startsWith(u"<---"))
        apiLines.append(message);
    else
        previousHandler(type, context, message);
}

void collectTexts(QQuickItem *item, QStringList &texts)
{
    if (!item || !item->isVisible())
        return;
    if (const QString text = item->property("text").toString(); !text.isEmpty())
        texts.append(text);
    for (QQuickItem *child : item->childItems())
        collectTexts(child, texts);
}

} // namespace

// The whole app against a service whose replies a hostile network carries:
// every page ends, on its loaded view or its error in words, and nothing
// crashes. (Creating requests under the same network: tst_unknown_outcomes.)
class HostileTransportTest : public QObject
{
    Q_OBJECT

    using App = JourneyApp;
    std::unique_ptr<App> m_app;

    AppRouter &router() const { return appRouterProvider(); }

    QQuickItem *topPage() const { return topPageOf(m_app->window); }

    // What the window shows: the page, and the snack bar over it.
    QString shownTexts() const
    {
        QStringList texts;
        collectTexts(m_app->window->contentItem(), texts);
        return texts.join(u" | ");
    }

    bool settled() const
    {
        QQuickItem *page = topPage();
        return page && !spinning(page);
    }

    // A fresh app on home, signed in; home's first reply travels as `home`
    // says.
    bool startApp(const Row *home)
    {
        m_app.reset();
        m_app = std::make_unique<App>();
        // Short, so that a row ends soon; the deadline is shorter than the
        // silence a drip never reaches.
        m_app->env.client().setTimeouts({.connectMs = scaledMs(1000),
                                         .sendMs = scaledMs(1000),
                                         .receiveMs = scaledMs(1000),
                                         .answerMs = scaledMs(1500)});
        if (home)
            m_app->service.carryOnce(QString::fromUtf8(home->load),
                                     [hostility = home->hostility](ScriptedReply &reply) { carry(reply, hostility); });
        return m_app->start(QStringLiteral("first"));
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("API.debug=true"));
        previousHandler = qInstallMessageHandler(collectApiLines);
        QVERIFY(startApp(nullptr));
    }
    void cleanupTestCase()
    {
        m_app.reset();
        qInstallMessageHandler(previousHandler);
    }

    void everyPageEnds_data()
    {
        QTest::addColumn<int>("index");
        const char *names[] = {"pieces", "drip", "truncated", "bomb", "held"};
        for (qsizetype i = 0; i < rows().size(); ++i) {
            const Row &row = rows().at(i);
            QTest::addRow("%s, %s", row.location, names[int(row.hostility)]) << int(i);
        }
    }
    void everyPageEnds()
    {
        QFETCH(int, index);
        const Row &row = rows().at(index);
        const QString load = QString::fromUtf8(row.load);
        const bool home = QByteArrayView(row.location) == "/";
        // Home reads the set list as the app starts, and keeps it.
        if (home || load == u"GET /qsets") {
            QVERIFY(startApp(home ? &row : nullptr));
        } else {
            router().go(QStringLiteral("/"));
        }
        if (!home) {
            QTRY_VERIFY_WITH_TIMEOUT(settled(), scaledMs(5000));
            const int before = m_app->service.countOf(load);
            m_app->service.carryOnce(load, [&row](ScriptedReply &reply) { carry(reply, row.hostility); });
            router().push(QString::fromUtf8(row.location));
            QTRY_VERIFY2_WITH_TIMEOUT(m_app->service.countOf(load) > before, "the page sent no request",
                                      scaledMs(3000));
        }
        const QString loaded = m_app->service.forLearner(QString::fromUtf8(row.shows), QStringLiteral("first"));
        const bool loads = row.hostility == Hostility::Pieces;
        // Loaded, or on its error view; never a spinner for good, and never a
        // broken reply shown as the page.
        const auto ended = [&] { return settled() && shownTexts().contains(loaded) == loads; };
        QTRY_VERIFY2_WITH_TIMEOUT(ended(), qPrintable(router().currentLocation() + QStringLiteral(": ") + shownTexts()),
                                  scaledMs(8000));
        if (!loads) {
            // The client gave up on it (timed out, refused or unreadable),
            // and the page still shows no spinner and nothing of a reply.
            const QString path = load.section(u' ', 1);
            const auto gaveUp = [&] {
                return std::any_of(apiLines.begin(), apiLines.end(),
                                   [&](const QString &line) { return line.endsWith(u' ' + path); });
            };
            QTRY_VERIFY_WITH_TIMEOUT(gaveUp(), scaledMs(8000));
            QTRY_VERIFY2(settled() && !shownTexts().contains(loaded), qPrintable(shownTexts()));
        }
        apiLines.clear();
    }
};

QTEST_MAIN(HostileTransportTest)
#include "tst_hostile_transport.moc"
