/*
 * Drives the question-set detail page state against a scripted service. It covers opening a joined
 * set and marking it current once, joining with or without an invite code, continuing to the
 * replied question, tapping question dots, and replies that arrive after the page closed. The
 * helpers build reply bodies whose question ids derive from the set id, and OpenPage wires a page
 * state to an authenticated router. The ordering from QSetDetailPageState::orderQuestions and the
 * QuestionDotsView geometry are checked without a service. Navigation is read from the router's
 * current location, and user messages from a spy on MessageService::requested.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"

#include "core/router/AppRouter.h"
#include "core/storage/SecureStorage.h"
#include "features/home/presentation/providers/HomeProviders.h"
#include "features/qset/presentation/pages/QSetDetailPageState.h"
#include "features/qset/presentation/providers/QSetProviders.h"
#include "features/qset/presentation/widgets/detail/QuestionDotsView.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Registers ScriptedReply with the meta-type system so it can serve as a QTest data column that
// resumeMessages reads back with QFETCH.
Q_DECLARE_METATYPE(morvane::service::ScriptedReply)

// Inside the namespace, QSet is the question set, not Qt's container.
namespace morvane {
using namespace morvane::test;

namespace {

// These are the routes the scripted service matches; countOf and requestsTo take the same paths.
const QString detailPath = QStringLiteral("/api/v1/qsets/detail");
const QString itemsPath = QStringLiteral("/api/v1/qsets/items");
const QString joinPath = QStringLiteral("/api/v1/qsets/join");
const QString resumePath = QStringLiteral("/api/v1/qsets/resume");
const QString listPath = QStringLiteral("/api/v1/qsets");

// Builds one set object. With visibleScope 2, onJoin asks for an invite code before sending
// anything; with 1, it sends the join at once, as the invite tests show.
QByteArray setJson(int id, bool joined, int visibleScope = 1)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"title\":\"set " + QByteArray::number(id) + "\",\"visibleScope\":"
        + QByteArray::number(visibleScope) + ",\"joined\":" + (joined ? "true" : "false") + "}";
}

// A detail with two questions, the second one locked; "/qsets/items" fails,
// so the detail's own questions stand.
ScriptedReply detailReply(int id, bool joined, int visibleScope = 1)
{
    // Question ids derive from the set id, so set 5 has questions 501 and 502. Expected locations
    // such as /questions/501?qsetId=5 rest on this.
    const QByteArray questions = "[{\"id\":" + QByteArray::number(id * 100 + 1)
        + ",\"title\":\"a\",\"order\":1},"
          "{\"id\":"
        + QByteArray::number(id * 100 + 2) + ",\"title\":\"b\",\"order\":2,\"locked\":true}]";
    return ScriptedReply::ok("{\"qset\":" + setJson(id, joined, visibleScope) + ",\"questions\":" + questions + "}");
}

// Items answer 404 so that the detail's own two questions, the second one locked, are the ones
// shown.
void scriptDetail(FakeService &service, int id, bool joined, int visibleScope = 1)
{
    service.on("GET", detailPath, detailReply(id, joined, visibleScope));
    service.on("GET", itemsPath, ScriptedReply::failure(404, "not found", 404));
}

// Leaves questionId out when none is given: resumeData(9, std::nullopt) gives {"qsetId":9}, the
// reply behind the no-question messages.
QByteArray resumeData(int setId, std::optional<int> questionId)
{
    return "{\"qsetId\":" + QByteArray::number(setId)
        + (questionId ? ",\"questionId\":" + QByteArray::number(*questionId) : QByteArray()) + "}";
}

// Only order, locked and id vary; the title and the two other flags stay fixed.
QSetQuestion question(std::optional<qint64> order, bool locked = false, qint64 id = 1)
{
    return QSetQuestion(id, QStringLiteral("q"), false, locked, order, false);
}

// A page state as its page creates it, with a router that lets every
// location through.
struct OpenPage
{
    // The router and set id are set before componentComplete, so the reads that the tests wait on
    // start with both in place.
    explicit OpenPage(int setId)
    {
        router.setAuthPhase(AuthPhase::Authenticated);
        state = std::make_unique<QSetDetailPageState>();
        state->setRouter(&router);
        state->setQsetId(setId);
        state->componentComplete();
    }
    QSetDetailNotifier &detail() { return *state->detail(); }

    // Declared before state so that the page state, which holds a pointer to this router, is
    // destroyed first.
    AppRouter router;
    std::unique_ptr<QSetDetailPageState> state;
};

// Reads the shared list holder; a set missing from the list counts as not current.
bool isCurrentInList(int setId)
{
    QSetListModel &rows = *qsetListProvider().model();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.at(row).id() == setId)
            return rows.at(row).isCurrent();
    }
    return false;
}

// The tests compare this local value with the set id as text, for example "5".
std::optional<QString> storedCurrentSet()
{
    return await(SecureStorage::getLocalValue(SecureStorage::currentLearningQsetIdKey));
}

} // namespace

class QSetDetailPageStateTest : public QObject
{
    Q_OBJECT
private slots:
    void orderQuestions_data()
    {
        QTest::addColumn<QList<QVariant>>("orders"); // numbers, or invalid for none
        QTest::addColumn<QList<int>>("labels");
        QTest::addColumn<QList<int>>("ids");
        const QVariant none;
        // Questions with an order come first, sorted by order, and the rest keep delivery order. A
        // label shows the order when there is one and the position plus one otherwise. With orders
        // 3, none, 1, the ids come out 3, 1, 2, and the unordered id 2, in third place, is
        // labelled 3.
        QTest::newRow("ordered first, the rest by position")
            << QList<QVariant>{3, none, 1} << QList<int>{1, 3, 3} << QList<int>{3, 1, 2};
        QTest::newRow("none ordered keeps delivery")
            << QList<QVariant>{none, none} << QList<int>{1, 2} << QList<int>{1, 2};
        QTest::newRow("all ordered") << QList<QVariant>{20, 10, 30} << QList<int>{10, 20, 30} << QList<int>{2, 1, 3};
        QTest::newRow("empty") << QList<QVariant>{} << QList<int>{} << QList<int>{};
    }
    void orderQuestions()
    {
        QFETCH(QList<QVariant>, orders);
        QFETCH(QList<int>, labels);
        QFETCH(QList<int>, ids);
        QList<QSetQuestion> questions;
        for (int i = 0; i < orders.size(); ++i) {
            const std::optional<qint64> order =
                orders.at(i).isValid() ? std::optional<qint64>(orders.at(i).toInt()) : std::nullopt;
            questions.append(question(order, false, i + 1));
        }
        const QList<QSetQuestion> ordered = QSetDetailPageState::orderQuestions(questions);
        QList<int> shownLabels;
        QList<int> shownIds;
        for (int i = 0; i < ordered.size(); ++i) {
            shownLabels << QuestionDotsView::labelFor(ordered.at(i), i);
            shownIds << ordered.at(i).id();
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownIds, ids);
    }

    void dotGeometry_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<qreal>("innerWidth");
        QTest::addColumn<int>("rows");
        QTest::addColumn<qreal>("diameter");
        QTest::addColumn<qreal>("fontSize");
        // A row holds ten dots, so 23 questions need 3 rows and 11 need 2, while zero still takes
        // one row. In each row the label size is 0.42 of the diameter; for example, 28 gives
        // 11.76.
        QTest::newRow("23 questions, wide box") << 23 << 400.0 << 3 << 28.0 << 11.76;
        QTest::newRow("none, one row") << 0 << 250.0 << 1 << 21.0 << 8.82;
        QTest::newRow("exactly ten, narrow") << 10 << 200.0 << 1 << 20.0 << 8.4;
        QTest::newRow("eleven") << 11 << 320.0 << 2 << 28.0 << 11.76;
    }
    void dotGeometry()
    {
        QFETCH(int, questions);
        QFETCH(qreal, innerWidth);
        QFETCH(int, rows);
        QFETCH(qreal, diameter);
        QFETCH(qreal, fontSize);
        QCOMPARE(QuestionDotsView::rowCount(questions), rows);
        QCOMPARE(QuestionDotsView::diameterFor(innerWidth), diameter);
        QCOMPARE(QuestionDotsView::labelPixelSize(diameter), fontSize);

        // The painted item: rows 10 apart, ten equal cells, the empty ones after the last dot.
        QuestionDotsView view;
        // Padding of 12 on each side leaves the given inner width, hence the +24 in both width and
        // height.
        view.setPadding(12);
        view.setWidth(innerWidth + 24);
        QVariantList list;
        for (int i = 0; i < questions; ++i)
            list.append(QVariant::fromValue(question(std::nullopt, false, i + 1)));
        view.setQuestions(list);
        QCOMPARE(view.rows(), rows);
        // For 23 questions in 400 px: 24 + 3 * 28 + 2 * 10 = 128.
        QCOMPARE(view.implicitHeight(), 24 + rows * diameter + (rows - 1) * 10);
        if (questions > 0) {
            const QPointF last = view.dotCenter(questions - 1);
            QCOMPARE(view.indexAt(last.x(), last.y()), questions - 1);
            // One cell, a tenth of the inner width, to the right of the last dot is an empty cell
            // or lies past the edge, so no index is hit.
            QCOMPARE(view.indexAt(last.x() + innerWidth / 10, last.y()), -1);
        }
    }

    void dotsReactOnlyInAJoinedSetAndNeverWhenLocked()
    {
        QuestionDotsView view;
        view.setWidth(400);
        view.setQuestions({QVariant::fromValue(question(1)), QVariant::fromValue(question(2, true))});
        // No dot reacts before the set is joined. After joining, the locked dot and an index past
        // the end still do not react.
        QVERIFY(!view.isTappable(0));
        view.setJoined(true);
        QVERIFY(view.isTappable(0));
        QVERIFY(!view.isTappable(1));
        QVERIFY(!view.isTappable(2));
    }

    // One resume, the set current in the list and in the local value, and
    // no navigation; a later reload marks nothing again.
    void openingAJoinedSetMarksItOnce()
    {
        // The list and home are loaded first so the test can see the marking reach them too.
        TestEnvironment env;
        env.service().on("GET", listPath,
                         ScriptedReply::ok("{\"list\":[" + setJson(5, true) + "," + setJson(6, false)
                                           + "],\"total\":2,\"page\":1,\"hasNext\":false}"));
        QTRY_COMPARE(qsetListProvider().kind(), QSetListNotifier::Loaded);
        HomeNotifier &home = homeProvider();
        QTRY_COMPARE(home.kind(), HomeNotifier::Loaded);
        scriptDetail(env.service(), 5, true);
        env.service().on("POST", resumePath, ScriptedReply::ok(resumeData(5, 502)));

        OpenPage page(5);
        const QString start = page.router.currentLocation();
        // Opening a joined set sends one resume on its own, yet the replied question 502 is not
        // opened.
        QTRY_COMPARE(env.service().countOf(resumePath), 1);
        QTRY_VERIFY(!page.state->marking());
        // Read once on this first visit: the holder's creation is its load.
        QTRY_COMPARE(page.detail().kind(), QSetDetailNotifier::Loaded);
        QTest::qWait(scaledMs(100)); // nothing more: no second read
        QCOMPARE(env.service().countOf(detailPath), 1);
        QCOMPARE(env.service().countOf(itemsPath), 1);
        // Set 5 is current in the list, the detail, home and the local value, while set 6 in home
        // stays not current.
        QCOMPARE(page.state->lastAutoMarkedQsetId(), std::optional<int>(5));
        QVERIFY(isCurrentInList(5));
        QVERIFY(page.detail().qset().isCurrent());
        QCOMPARE(home.loaded()->payload.qsets.at(0).isCurrent(), true);
        QCOMPARE(home.loaded()->payload.qsets.at(1).isCurrent(), false);
        QCOMPARE(storedCurrentSet(), std::optional<QString>("5"));
        QCOMPARE(page.router.currentLocation(), start);

        await(page.state->refreshDetailAsync());
        QTest::qWait(scaledMs(50)); // nothing more: no second marking
        QCOMPARE(env.service().countOf(resumePath), 1);

        // A later visit shows what the holder kept and reads it anew once.
        const int loads = env.service().countOf(detailPath);
        // Closing and opening a new page state for the same set reads the detail exactly once
        // more.
        page.state->close();
        OpenPage again(5);
        QTRY_COMPARE(env.service().countOf(detailPath), loads + 1);
        QTest::qWait(scaledMs(100)); // nothing more: no second read
        QCOMPARE(env.service().countOf(detailPath), loads + 1);
    }

    // The service may make another set current than the page's own: the
    // local value ends as the set it named.
    void openTimeMarkingKeepsTheRepliedSetLocally()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 5, true);
        // The resume names set 9, while the page shows set 5.
        env.service().on("POST", resumePath, ScriptedReply::ok(resumeData(9, 902)));

        OpenPage page(5);
        QTRY_COMPARE(env.service().countOf(resumePath), 1);
        QTRY_VERIFY(!page.state->marking());
        QTRY_COMPARE(storedCurrentSet(), std::optional<QString>("9"));
    }

    void notJoinedSetIsNotMarked()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 6, false);
        OpenPage page(6);
        QTRY_COMPARE(env.service().countOf(detailPath), 1);
        QTRY_COMPARE(page.detail().kind(), QSetDetailNotifier::Loaded);
        QTest::qWait(scaledMs(50)); // nothing more: no marking
        QCOMPARE(env.service().countOf(resumePath), 0);
        // An empty optional means no set was ever marked.
        QVERIFY(!page.state->lastAutoMarkedQsetId());
    }

    // The join reloads the set, the page marks it and resumes, then opens
    // the question the service names; the open-time marking of the now
    // joined set adds a second resume.
    void joinSuccessResumesAndOpensTheQuestion()
    {
        TestEnvironment env;
        // The first read shows set 7 unjoined and the next shows it joined, which is what the
        // join's reload sees.
        env.service().onSequence("GET", detailPath, {detailReply(7, false), detailReply(7, true)});
        env.service().on("GET", itemsPath, ScriptedReply::failure(404, "not found", 404));
        env.service().on("POST", joinPath, ScriptedReply::json(R"({"ok":true,"code":0,"data":{"joined":true}})"));
        env.service().on("POST", resumePath, ScriptedReply::ok(resumeData(7, 701)));
        OpenPage page(7);
        QTRY_COMPARE(env.service().countOf(detailPath), 1);
        QTRY_COMPARE(page.detail().kind(), QSetDetailNotifier::Loaded);

        page.state->onJoin();
        // joining is set at once, before any reply arrives.
        QVERIFY(page.state->joining());
        QTRY_COMPARE(page.router.currentLocation(), QString("/questions/701?qsetId=7"));
        QVERIFY(!page.state->joining() && !page.state->resuming());
        // Two resumes: the join's own, plus the open-time marking of the reloaded, now joined set.
        QTRY_COMPARE(env.service().countOf(resumePath), 2);
        // A set open to all joins without an inviteCode query item.
        QVERIFY(!env.service().requestsTo(joinPath).at(0).query.hasQueryItem("inviteCode"));
        QVERIFY(page.detail().qset().joined() && page.detail().qset().isCurrent());
        QCOMPARE(storedCurrentSet(), std::optional<QString>("7"));

        // Back on the detail page: the set is reloaded.
        const int loads = env.service().countOf(detailPath);
        // Leaving the question screen returns to the detail page and reloads it.
        page.router.pop();
        QTRY_COMPARE(env.service().countOf(detailPath), loads + 1);
    }

    void inviteCodes()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 6, false, 2);
        // The first code is answered as still needing one, and the second as wrong, with its own
        // message.
        env.service().onSequence(
            "POST", joinPath,
            {ScriptedReply::json(R"({"ok":false,"code":4003,"msg":"需要邀请码","data":{"needInviteCode":true}})"),
             ScriptedReply::json(R"({"ok":false,"code":4004,"msg":"邀请码错误"})")});
        OpenPage page(6);
        QTRY_COMPARE(page.detail().kind(), QSetDetailNotifier::Loaded);
        QSignalSpy asks(page.state.get(), &QSetDetailPageState::inviteCodeRequested);
        QSignalSpy snacks(&MessageService::instance(), &MessageService::requested);

        // An invite-only set asks before any request.
        page.state->onJoin();
        // The ask comes synchronously, and no join request is sent.
        QCOMPARE(asks.count(), 1);
        QCOMPARE(env.service().countOf(joinPath), 0);

        // A code the service refuses as still needing one asks again.
        page.state->onJoinWithInviteCode(QStringLiteral("MV+006"));
        QTRY_COMPARE(asks.count(), 2);
        // The code reaches the service as the inviteCode query value.
        QCOMPARE(env.service().requestsTo(joinPath).at(0).queryValue("inviteCode"), QString("MV+006"));
        QVERIFY(!page.state->joining());

        page.state->onJoinWithInviteCode(QStringLiteral("WRONG"));
        QTRY_COMPARE(snacks.count(), 1);
        // A wrong code shows the service's msg as the message and does not ask again.
        QCOMPARE(snacks.at(0).at(0).toString(), QString("邀请码错误"));
        QCOMPARE(asks.count(), 2);
    }

    // A set that is open to all but whose join reply asks for a code.
    void joinRefusalAskingForACodeOpensTheDialog()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 8, false, 1);
        env.service().on(
            "POST", joinPath,
            ScriptedReply::json(R"({"ok":false,"code":4003,"msg":"x","data":{"needInviteCode":true}})", 403));
        OpenPage page(8);
        QTRY_COMPARE(page.detail().kind(), QSetDetailNotifier::Loaded);
        QSignalSpy asks(page.state.get(), &QSetDetailPageState::inviteCodeRequested);
        page.state->onJoin();
        // Nothing asks before the reply arrives. The ask then follows from needInviteCode in the
        // 403 body, even though the set is open to all.
        QCOMPARE(asks.count(), 0);
        QTRY_COMPARE(asks.count(), 1);
        QCOMPARE(env.service().countOf(joinPath), 1);
    }

    void resumeMessages_data()
    {
        QTest::addColumn<bool>("afterJoin");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        // Each row pairs a failed or question-less resume with its message; the wording differs
        // after a join.
        QTest::newRow("continue, failed")
            << false << ScriptedReply::failure(500, "坏了", 500) << "置为当前学习题表失败，请稍后重试";
        QTest::newRow("continue, no question")
            << false << ScriptedReply::ok(resumeData(9, std::nullopt)) << "无法获取当前题目";
        QTest::newRow("after join, failed")
            << true << ScriptedReply::closed() << "加入成功，但置为当前学习题表失败，请稍后重试";
        QTest::newRow("after join, no question")
            << true << ScriptedReply::ok(resumeData(9, std::nullopt)) << "加入成功，但暂时无法定位当前题目";
    }
    void resumeMessages()
    {
        QFETCH(bool, afterJoin);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        TestEnvironment env;
        // Joined only for "继续学习": a set joined on this page stays
        // unjoined in the reloads, so no open-time marking runs beside it.
        scriptDetail(env.service(), 9, !afterJoin);
        env.service().on("POST", joinPath, ScriptedReply::json(R"({"ok":true,"data":{"joined":true}})"));
        env.service().on("POST", resumePath, reply);
        OpenPage page(9);
        QTRY_COMPARE(env.service().countOf(detailPath), 1);
        QTRY_COMPARE(page.detail().kind(), QSetDetailNotifier::Loaded);
        // Only a joined set triggers the open-time marking. Waiting for it keeps that reply out of
        // what the spy counts.
        if (!afterJoin)
            QTRY_COMPARE(env.service().countOf(resumePath), 1);
        QTRY_VERIFY(!page.state->marking());
        const QString start = page.router.currentLocation();

        // The spy starts after the marking, so only the message from the button is counted.
        QSignalSpy snacks(&MessageService::instance(), &MessageService::requested);
        if (afterJoin)
            page.state->onJoin();
        else
            page.state->onResume();
        QTRY_COMPARE(snacks.count(), 1);
        QCOMPARE(snacks.at(0).at(0).toString(), message);
        // The third signal argument is 4000 for each of these messages.
        QCOMPARE(snacks.at(0).at(2).toInt(), 4000);
        QVERIFY(!page.state->resuming());
        QCOMPARE(page.router.currentLocation(), start);
        // The set stays joined on the screen.
        if (!afterJoin)
            QVERIFY(page.detail().qset().joined());
    }

    void continueOpensTheRepliedQuestion()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 5, true);
        env.service().on("POST", resumePath, ScriptedReply::ok(resumeData(5, 503)));
        OpenPage page(5);
        QTRY_COMPARE(env.service().countOf(resumePath), 1);
        QTRY_VERIFY(!page.state->marking());
        page.state->onResume();
        QVERIFY(page.state->resuming());
        page.state->onResume(); // ignored while one runs
        QTRY_COMPARE(page.router.currentLocation(), QString("/questions/503?qsetId=5"));
        // Two resumes in all: the open-time marking and the first call.
        QCOMPARE(env.service().countOf(resumePath), 2);
        QVERIFY(!page.state->resuming());
    }

    // Closed while the reply is on its way: no flag, message or navigation
    // changes; a page state already gone is not touched either.
    void repliesAfterCloseChangeNothing()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 5, true);
        // The first reply serves the open-time marking at once; the second arrives 150 ms late and
        // answers onResume after the close.
        env.service().onSequence(
            "POST", resumePath,
            {ScriptedReply::ok(resumeData(5, 501)), ScriptedReply::ok(resumeData(5, 501)).afterMs(150)});
        OpenPage page(5);
        QTRY_COMPARE(env.service().countOf(resumePath), 1);
        QTRY_VERIFY(!page.state->marking());
        const QString start = page.router.currentLocation();
        QSignalSpy snacks(&MessageService::instance(), &MessageService::requested);
        QSignalSpy flags(page.state.get(), &QSetDetailPageState::flagsChanged);

        page.state->onResume();
        page.state->close();
        QVERIFY(!page.state->breathController().state());
        QTRY_COMPARE(env.service().countOf(resumePath), 2);
        QTest::qWait(scaledMs(300)); // nothing more: the late resume reply changes nothing
        QCOMPARE(flags.count(), 1); // only the start of the resume
        // resuming stays set: the late reply is dropped without clearing it.
        QVERIFY(page.state->resuming());
        QCOMPARE(snacks.count(), 0);
        QCOMPARE(page.router.currentLocation(), start);

        // Destroyed while a join and its reload are running.
        env.service().on("POST", joinPath, ScriptedReply::json(R"({"ok":true,"data":{"joined":true}})").afterMs(100));
        // A second page state starts a join with a code and is destroyed before the 100 ms join
        // reply arrives.
        auto second = std::make_unique<QSetDetailPageState>();
        second->setRouter(&page.router);
        second->setQsetId(5);
        second->componentComplete();
        std::optional<QString> code = QStringLiteral("X");
        second->join(std::move(code));
        second.reset();
        QTest::qWait(scaledMs(300)); // nothing more: the late join lands nowhere
        QCOMPARE(page.router.currentLocation(), start);
    }

    void dotTapOpensTheQuestionAndReloadsOnReturn()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 5, true);
        env.service().on("POST", resumePath, ScriptedReply::ok(resumeData(5, 501)));
        OpenPage page(5);
        QTRY_COMPARE(page.state->questions().size(), 2);
        QTRY_VERIFY(!page.state->marking());
        const QString start = page.router.currentLocation();

        const auto locked = page.state->questions().at(1).value<QSetQuestion>();
        QVERIFY(locked.locked());
        // A locked dot opens nothing.
        page.state->onQuestionDotTap(locked);
        QCOMPARE(page.router.currentLocation(), start);

        page.state->onQuestionDotTap(page.state->questions().at(0).value<QSetQuestion>());
        QCOMPARE(page.router.currentLocation(), QString("/questions/501?qsetId=5"));
        const int loads = env.service().countOf(detailPath);
        // Popping the question screen returns to the detail and reloads it.
        page.router.pop();
        QTRY_COMPARE(env.service().countOf(detailPath), loads + 1);
        QTRY_COMPARE(page.state->questions().size(), 2);

        // Closed before the question screen closes: no reload.
        page.state->onQuestionDotTap(page.state->questions().at(0).value<QSetQuestion>());
        page.state->close();
        page.router.pop();
        QTest::qWait(scaledMs(50)); // nothing more: no reload after close
        QCOMPARE(env.service().countOf(detailPath), loads + 1);
    }

    void dotsOfASetNotJoinedOpenNothing()
    {
        TestEnvironment env;
        scriptDetail(env.service(), 6, false);
        OpenPage page(6);
        QTRY_COMPARE(page.state->questions().size(), 2);
        const QString start = page.router.currentLocation();
        // In a set not joined, no dot opens a question.
        page.state->onQuestionDotTap(page.state->questions().at(0).value<QSetQuestion>());
        QCOMPARE(page.router.currentLocation(), start);
    }
};

} // namespace morvane

// A full application is created here, unlike the GUI-less main of the other test files.
QTEST_MAIN(morvane::QSetDetailPageStateTest)
#include "tst_qset_detail_page_state.moc"
