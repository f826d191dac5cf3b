#include "support/WindowSearch.h"
#include "support/journey/JourneyMachine.h"

#include "core/router/AppRouter.h"

#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// What a page shows only when everything it asked for on opening came:
// the parts a failed side request leaves out.
QStringList wholePageParts(const JourneyRoute &route)
{
    const QByteArrayView location(route.location);
    if (location == "/questions/101?qsetId=1")
        return {QStringLiteral("languageMenu"), QStringLiteral("qsetTitleBlock")};
    if (location.startsWith("/questions/") && location != "/questions/104")
        return {QStringLiteral("languageMenu")};
    if (location == "/settings")
        return {QStringLiteral("defaultLanguageBox")};
    return {};
}

} // namespace

// The service is down while a page opens and back when the learner opens it
// again: the second read sends the requests again and the page loads whole,
// with nothing of the failure left.
class JourneyRecoveryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<JourneyMachine> m_app;

    // Every text of the top page that speaks of the failure.
    QStringList failureTexts() const
    {
        QStringList texts;
        QStringList pictures;
        collectShown(m_app->topPage(), texts, pictures);
        QStringList left;
        for (const QString &text : std::as_const(texts)) {
            if (text.contains(u"失败") || text.contains(u"服务器关闭了连接") || text.contains(u"网络"))
                left.append(text);
        }
        return left;
    }

    int firstTick() const
    {
        QQuickItem *check = findVisible(m_app->topPage(), QStringLiteral("cartLineCheck"));
        return check ? int(check->property("checked").toBool()) : -1;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<JourneyMachine>();
        QVERIFY(m_app->start(QStringLiteral("first")));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->settled(), scaledMs(5000));
    }
    void cleanup() { m_app.reset(); }

    // Home is read at the start, where a service that is down means the
    // sign-in page; the journey's own table fails its list once.
    void secondReadLoadsWhole_data()
    {
        QTest::addColumn<int>("index");
        for (qsizetype i = 0; i < journeyRoutes().size(); ++i) {
            if (QByteArrayView(journeyRoutes().at(i).location) != "/")
                QTest::newRow(journeyRoutes().at(i).name) << int(i);
        }
    }
    void secondReadLoadsWhole()
    {
        QFETCH(int, index);
        const JourneyRoute &route = journeyRoutes().at(index);
        const QString load = route.load ? QString::fromUtf8(route.load) : QString();
        const QString text = m_app->filled(route.shows);

        m_app->service.setDown(true);
        const int firstReads = m_app->service.requestCount();
        QVERIFY(m_app->open(route));
        if (route.load)
            QTRY_VERIFY2_WITH_TIMEOUT(m_app->service.requestCount() > firstReads, "the page sent no request",
                                      scaledMs(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!reading(m_app->topPage()), scaledMs(8000));

        m_app->service.setDown(false);
        const int secondReads = m_app->service.countOf(load);
        if (!route.destination)
            m_app->router().pop();
        QVERIFY(m_app->open(route));
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_app->settled() && m_app->shows(text),
            qPrintable(QStringLiteral("no \"") + text + QStringLiteral("\" but: ") + m_app->shownTexts()),
            scaledMs(8000));
        if (!load.isEmpty())
            QVERIFY2(m_app->service.countOf(load) > secondReads, "the second read sent nothing");
        for (const QString &part : wholePageParts(route)) {
            QTRY_VERIFY2(findVisible(m_app->topPage(), part),
                         qPrintable(part + QStringLiteral(" is missing from: ") + m_app->shownTexts()));
        }
        QTRY_COMPARE(failureTexts(), QStringList());
    }

    // On a question of a set, the set's header and the way to the next
    // question come back with the question.
    void retriedQuestionKeepsItsSet()
    {
        const JourneyRoute &route =
            *std::find_if(journeyRoutes().begin(), journeyRoutes().end(), [](const JourneyRoute &each) {
                return QByteArrayView(each.location) == "/questions/101?qsetId=1";
            });
        m_app->service.setDown(true);
        QVERIFY(m_app->open(route));
        QQuickItem *retry = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((retry = shownWithText(m_app->topPage(), QStringLiteral("重试"))), scaledMs(8000));
        m_app->service.setDown(false);
        m_app->click(retry);
        QTRY_VERIFY_WITH_TIMEOUT(m_app->settled() && m_app->shows(m_app->filled(route.shows)), scaledMs(8000));
        QTRY_VERIFY(findVisible(m_app->topPage(), QStringLiteral("qsetTitleBlock")));
        QQuickItem *next = nullptr;
        QTRY_VERIFY((next = findVisible(m_app->topPage(), QStringLiteral("nextQuestionButton"))));
        QTRY_VERIFY(next->isEnabled());
    }

    // A set that failed on one of its questions loads on the next one.
    void failedSetLoadsOnItsNextQuestion()
    {
        m_app->service.setDown(true);
        m_app->router().push(QStringLiteral("/questions/101?qsetId=1"));
        QTRY_VERIFY_WITH_TIMEOUT(shownWithText(m_app->topPage(), QStringLiteral("重试")), scaledMs(8000));
        m_app->router().pop();
        m_app->service.setDown(false);
        m_app->router().push(QStringLiteral("/questions/102?qsetId=1"));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->settled() && m_app->shows(QStringLiteral("和 AI 一起想。")), scaledMs(8000));
        QTRY_VERIFY(findVisible(m_app->topPage(), QStringLiteral("qsetTitleBlock")));
    }

    // A set request that fails only after the learner opened its question
    // again, the service back by then, loads once more for the new page.
    void setFailingAfterTheQuestionReopensLoadsAgain()
    {
        const QString set = QStringLiteral("GET /qsets/detail");
        const QString question = QStringLiteral("/questions/101?qsetId=1");
        const int lateMs = scaledMs(3000);
        m_app->service.carryOnce(set, [lateMs](service::ScriptedReply &reply) {
            reply = service::ScriptedReply::json(R"({"ok":false,"code":500,"msg":"服务器开小差了"})", 500);
            reply.afterMs(lateMs);
        });
        const int before = m_app->service.countOf(set);
        m_app->router().push(question);
        QTRY_VERIFY(m_app->service.countOf(set) > before);
        m_app->router().pop();
        m_app->router().push(question);
        QVERIFY(!findVisible(m_app->topPage(), QStringLiteral("qsetTitleBlock")));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(m_app->topPage(), QStringLiteral("qsetTitleBlock")),
                                 lateMs + scaledMs(5000));
        QCOMPARE(m_app->service.countOf(set), before + 2);
    }

    // A tick the service did not take leaves every box as the service holds
    // it, so the next tap sends what the learner means.
    void failedTickShowsTheServiceState()
    {
        const JourneyRoute cart{"", "/store/cart", "@tag@ 的 C++ 入门精讲"};
        QVERIFY(m_app->open(cart));
        QTRY_VERIFY_WITH_TIMEOUT(m_app->settled() && m_app->shows(m_app->filled(cart.shows)), scaledMs(5000));
        QCOMPARE(firstTick(), 1);
        m_app->service.failOnce(QStringLiteral("POST /store/cart/select"), Fault::Closed);
        m_app->click(findVisible(m_app->topPage(), QStringLiteral("cartLineCheck")));
        QTRY_VERIFY(shownWithText(m_app->window->contentItem(), QStringLiteral("更新勾选状态失败")));
        QCOMPARE(firstTick(), 1);
        QVERIFY(findVisible(m_app->topPage(), QStringLiteral("cartSelectAll"))->property("checked").toBool());

        const int loads = m_app->service.countOf(QStringLiteral("GET /store/cart"));
        m_app->click(findVisible(m_app->topPage(), QStringLiteral("cartLineCheck")));
        QTRY_COMPARE(m_app->service.countOf(QStringLiteral("GET /store/cart")), loads + 1);
        QTRY_COMPARE(firstTick(), 0);
    }
};

QTEST_MAIN(JourneyRecoveryTest)
#include "tst_journey_recovery.moc"
