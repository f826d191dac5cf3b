/*
 * Tests the run notifier, which sends code to run or to judge and polls a run's status, together
 * with the repository that builds its requests. A Rig connects a notifier to the scripted service
 * through a RunRepository. It replaces the clock with a field the test sets and the poll timer
 * with a ManualTicker that ticks only when fire is called, and it records every kind the notifier
 * passes through. The tests step runs from Submitting through Polling to Complete or Error and
 * check the poll limit. They also check that replies for an ended poll, a reset, a disposed or a
 * destroyed notifier change nothing. The last tests use the shared provider, whose holder ends on
 * the final release and returns to Idle on invalidation.
 */
#include "support/TestEnvironment.h"

#include "core/state/RootScope.h"
#include "features/question/data/RunRepository.h"
#include "features/question/presentation/providers/QuestionProviders.h"
#include "features/question/presentation/providers/RunNotifier.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <cstddef>
#include <new>

using namespace morvane;
using namespace morvane::test;

namespace {

// A poll timer the test ticks by hand.
class ManualTicker : public PollTicker
{
public:
    // start records the interval and callback instead of starting a timer, so ticks happen only
    // when a test calls fire, and the requested interval can be checked.
    void start(int intervalMs, std::function<void()> onTick) override
    {
        interval = intervalMs;
        tick = std::move(onTick);
        active = true;
    }
    // stop only clears active; the stored callback stays.
    void stop() override { active = false; }
    // fire fails the test and returns without ticking if the notifier has stopped the timer or
    // never started it, which catches a poll that goes on after it should have ended.
    void fire()
    {
        QVERIFY2(active, "the poll timer is not running");
        tick();
    }

    int interval = 0;
    bool active = false;
    std::function<void()> tick;
};

QString path(const char *relative)
{
    return TestEnvironment::apiPath(QString::fromLatin1(relative));
}

// Builds a scripted status reply. extra is pasted before the closing brace and must begin with a
// comma; status("running") alone gives {"status":"running"}.
ScriptedReply status(const char *word, const char *extra = "")
{
    return ScriptedReply::ok(QByteArray(R"({"status":")") + word + '"' + extra + '}');
}

// A notifier over the test's service with a hand-driven clock and timer.
struct Rig
{
    // The ticker pointer is taken before ownership moves into the notifier, and it stays valid
    // while the notifier lives. The clock lambda and the slot capture this, so a Rig must stay
    // where it was built.
    explicit Rig(TestEnvironment &env)
        : repository(env.client())
    {
        auto owned = std::make_unique<ManualTicker>();
        ticker = owned.get();
        notifier = std::make_unique<RunNotifier>(
            repository, [this] { return nowUs; }, std::move(owned));
        // The notifier is the connection's context, so the recording slot goes away with it; kinds
        // then lists every state change in order.
        QObject::connect(notifier.get(), &Holder::stateChanged, notifier.get(),
                         [this] { kinds.append(notifier->kind()); });
    }

    RunRepository repository;
    // Clock in microseconds read by the notifier; only the tests move it.
    qint64 nowUs = 1'000'000;
    ManualTicker *ticker = nullptr;
    // Declared after repository, so it is destroyed before the repository it was given.
    std::unique_ptr<RunNotifier> notifier;
    QList<RunNotifier::Kind> kinds;
};

} // namespace

class RunNotifierTest : public QObject
{
    Q_OBJECT
private slots:
    // An empty input is left out of the run body entirely, while any non-empty input, even a
    // single blank, is sent as given.
    void runSendsInputOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty input") << QString() << QByteArray(R"j({"lang":"python3","code":"print(1)"})j");
        QTest::newRow("blank input is sent")
            << QStringLiteral(" ") << QByteArray(R"j({"lang":"python3","code":"print(1)","input":" "})j");
    }
    void runSendsInputOnlyWhenGiven()
    {
        QFETCH(QString, input);
        TestEnvironment env;
        env.service().on("POST", path("/runs"), ScriptedReply::ok(R"({"taskId":"t-1"})"));
        RunRepository repository(env.client());
        // runCode resolves to the task id taken from the reply.
        QCOMPARE(await(repository.runCode(QStringLiteral("print(1)"), input, QStringLiteral("python3"))),
                 QStringLiteral("t-1"));
        QTEST(env.service().requestsTo(path("/runs")).first().body, "body");
    }

    // Polling starts only after the run reply gives a task id, at a 1500 ms interval, and sends no
    // status request before the first tick. Queued and running replies keep polling; done ends the
    // poll with the output and stops the timer. The kinds list shows each state entered once, in
    // order.
    void pollRunsThroughItsStatusesInOrder()
    {
        TestEnvironment env;
        env.service().on("POST", path("/runs"), ScriptedReply::ok(R"({"taskId":"t-1"})"));
        env.service().onSequence(
            "GET", path("/runs/status"),
            {status("queued"), status("running", R"(,"startAt":1700000000000)"), status("done", R"(,"output":"1\n")")});
        Rig rig(env);
        rig.notifier->runCode(QStringLiteral("print(1)"), {}, QStringLiteral("python3"));
        QCOMPARE(rig.notifier->kind(), RunNotifier::Submitting);
        QVERIFY(!rig.notifier->isJudge());
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Polling);
        QCOMPARE(rig.ticker->interval, 1500);
        QCOMPARE(env.service().countOf(path("/runs/status")), 0); // nothing before the first tick

        for (int tick = 1; tick <= 2; ++tick) {
            rig.ticker->fire();
            QTRY_COMPARE(env.service().countOf(path("/runs/status")), tick);
            QTest::qWait(scaledMs(20)); // nothing more: the running reply lands: still polling
            QCOMPARE(rig.notifier->kind(), RunNotifier::Polling);
        }
        // Each status request names its task through the id query value.
        QCOMPARE(env.service().requestsTo(path("/runs/status")).first().queryValue("id"), QStringLiteral("t-1"));
        rig.ticker->fire();
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Complete);
        QCOMPARE(rig.notifier->status().outputText(), QStringLiteral("1\n"));
        QVERIFY(!rig.ticker->active);
        QCOMPARE(rig.kinds,
                 (QList<RunNotifier::Kind>{RunNotifier::Submitting, RunNotifier::Polling, RunNotifier::Complete}));
    }

    // A reply without any status is also treated as final: it completes without failure and with
    // an empty message. not_found and failed complete as failed, with a default message or the
    // reported error.
    void finalWordsEndThePoll_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("failed");
        QTest::newRow("no status") << QByteArray("{}") << "" << false;
        QTest::newRow("not_found") << QByteArray(R"({"status":"not_found"})") << "运行失败" << true;
        QTest::newRow("failed with error")
            << QByteArray(R"({"status":"failed","error":"SyntaxError"})") << "SyntaxError" << true;
    }
    void finalWordsEndThePoll()
    {
        QFETCH(QByteArray, data);
        TestEnvironment env;
        env.service().on("POST", path("/runs"), ScriptedReply::ok(R"({"taskId":"t-1"})"));
        env.service().on("GET", path("/runs/status"), ScriptedReply::ok(data));
        Rig rig(env);
        rig.notifier->runCode(QStringLiteral("x"), {}, QStringLiteral("python3"));
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Polling);
        rig.ticker->fire();
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Complete);
        QTEST(rig.notifier->status().displayMessage(), "message");
        QTEST(rig.notifier->status().isFailed(), "failed");
        QVERIFY(!rig.ticker->active);
    }

    // The limit is inclusive. A tick exactly pollLimitUs after the start still polls. One
    // microsecond later, the tick turns to Error inside fire itself, before any request, and stops
    // the timer.
    void pollTimesOutAfterSixtySeconds()
    {
        TestEnvironment env;
        env.service().on("POST", path("/runs"), ScriptedReply::ok(R"({"taskId":"t-1"})"));
        env.service().on("GET", path("/runs/status"), status("running"));
        Rig rig(env);
        rig.notifier->runCode(QStringLiteral("while True: pass"), {}, QStringLiteral("python3"));
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Polling);
        const qint64 start = rig.nowUs;

        rig.nowUs = start + RunNotifier::pollLimitUs; // exactly 60 s: still polls
        rig.ticker->fire();
        QTRY_COMPARE(env.service().countOf(path("/runs/status")), 1);
        QTest::qWait(scaledMs(20)); // nothing more: the running reply lands: still polling
        QCOMPARE(rig.notifier->kind(), RunNotifier::Polling);

        rig.nowUs = start + RunNotifier::pollLimitUs + 1;
        rig.ticker->fire();
        QCOMPARE(rig.notifier->kind(), RunNotifier::Error);
        QCOMPARE(rig.notifier->message(), QStringLiteral("运行超时"));
        QVERIFY(!rig.ticker->active);
        QTest::qWait(scaledMs(20)); // nothing more: no poll after the time-out
        QCOMPARE(env.service().countOf(path("/runs/status")), 1);
    }

    // Status replies are routed by id, and the old task's done reply comes 200 ms late. Starting
    // the new run ends the old poll, so when that late done arrives the notifier stays Polling for
    // the new task and its timer keeps running.
    void lateReplyOfAnEndedPollIsDropped()
    {
        TestEnvironment env;
        env.service().onSequence("POST", path("/runs"),
                                 {ScriptedReply::ok(R"({"taskId":"old"})"), ScriptedReply::ok(R"({"taskId":"new"})")});
        env.service().on("GET", path("/runs/status"), [](const RecordedRequest &request) {
            return request.queryValue("id") == u"old"
                ? ScriptedReply::ok(R"({"status":"done","output":"old"})").afterMs(200)
                : ScriptedReply::ok(R"({"status":"running"})");
        });
        Rig rig(env);
        rig.notifier->runCode(QStringLiteral("a"), {}, QStringLiteral("python3"));
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Polling);
        rig.ticker->fire(); // the old poll's request stays open

        rig.notifier->runCode(QStringLiteral("b"), {}, QStringLiteral("python3"));
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Polling);
        rig.ticker->fire();
        QTRY_COMPARE(env.service().countOf(path("/runs/status")), 2);
        QTest::qWait(scaledMs(400)); // nothing more: the old poll's late reply lands nowhere
        QCOMPARE(rig.notifier->kind(), RunNotifier::Polling);
        QVERIFY(rig.ticker->active);
    }

    // Two requests of the same poll overlap: the first is a late failure, the second a quick done.
    // The first final reply to arrive wins. The late failure neither replaces the output nor adds
    // a second Complete.
    void overlappingRequestsOfOnePollStopAtTheFirstFinalReply()
    {
        TestEnvironment env;
        env.service().on("POST", path("/runs"), ScriptedReply::ok(R"({"taskId":"t-1"})"));
        env.service().onSequence("GET", path("/runs/status"),
                                 {ScriptedReply::ok(R"({"status":"failed","error":"late"})").afterMs(200),
                                  status("done", R"(,"output":"ok")")});
        Rig rig(env);
        rig.notifier->runCode(QStringLiteral("x"), {}, QStringLiteral("python3"));
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Polling);
        rig.ticker->fire();
        QTRY_COMPARE(env.service().countOf(path("/runs/status")), 1);
        rig.ticker->fire(); // the first request is still open
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Complete);
        QTest::qWait(scaledMs(300)); // nothing more: the first request's late failure lands nowhere
        QCOMPARE(rig.notifier->status().outputText(), QStringLiteral("ok"));
        QCOMPARE(rig.kinds.count(RunNotifier::Complete), 1);
    }

    // A refused run, a task id given as a number instead of a string, a failed status request and
    // a status of the wrong type all end in Error. Server messages pass through, while malformed
    // data gets a fixed generic message.
    void failuresEndInError_data()
    {
        QTest::addColumn<QByteArray>("runReply");
        QTest::addColumn<QByteArray>("statusReply");
        QTest::addColumn<QString>("message");
        QTest::newRow("run refused") << QByteArray(R"({"ok":false,"code":429,"msg":"提交过于频繁"})") << QByteArray()
                                     << "提交过于频繁";
        QTest::newRow("numeric task id") << QByteArray(R"({"ok":true,"data":{"taskId":7}})") << QByteArray()
                                         << "服务返回的数据有误，请稍后重试";
        QTest::newRow("status request fails")
            << QByteArray(R"({"ok":true,"data":{"taskId":"t"}})")
            << QByteArray(R"({"ok":false,"code":500,"msg":"判题机离线"})") << "判题机离线";
        QTest::newRow("status of the wrong shape")
            << QByteArray(R"({"ok":true,"data":{"taskId":"t"}})") << QByteArray(R"({"ok":true,"data":{"status":3}})")
            << "服务返回的数据有误，请稍后重试";
    }
    void failuresEndInError()
    {
        QFETCH(QByteArray, runReply);
        QFETCH(QByteArray, statusReply);
        TestEnvironment env;
        env.service().on("POST", path("/runs"), ScriptedReply::json(runReply));
        env.service().on("GET", path("/runs/status"), ScriptedReply::json(statusReply));
        Rig rig(env);
        rig.notifier->runCode(QStringLiteral("x"), {}, QStringLiteral("python3"));
        // Rows that fail at the run stage never reach Polling, so no tick is fired for them.
        if (!statusReply.isEmpty()) {
            QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Polling);
            rig.ticker->fire();
        }
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Error);
        QTEST(rig.notifier->message(), "message");
        QVERIFY(!rig.ticker->active);
    }

    // A judge reply is a verdict whenever correct appears at the top level, whatever the HTTP
    // status or ok flag. correct may be a string or a number, with "1" read as true and 0 as
    // false. Without it, or with it only inside data of a failed reply, the reply is an error
    // carrying msg.
    void judgeVerdicts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("text");
        QTest::newRow("correct") << QByteArray(
            R"({"ok":true,"correct":"1","firstCorrect":true,"msg":"回答正确","points":5})")
                                 << 200 << int(RunNotifier::JudgeComplete) << true << "回答正确";
        QTest::newRow("400 carrying correct is a verdict")
            << QByteArray(R"({"ok":false,"code":400,"msg":"答案错误","correct":false})") << 400
            << int(RunNotifier::JudgeComplete) << false << "答案错误";
        QTest::newRow("ok false carrying correct is a verdict")
            << QByteArray(R"({"ok":false,"code":1,"msg":"答案错误","correct":0})") << 200
            << int(RunNotifier::JudgeComplete) << false << "答案错误";
        QTest::newRow("400 without correct is an error") << QByteArray(R"({"ok":false,"code":400,"msg":"参数错误"})")
                                                         << 400 << int(RunNotifier::Error) << false << "参数错误";
        QTest::newRow("correct only inside data of a failure is an error")
            << QByteArray(R"({"ok":false,"code":400,"msg":"参数错误","data":{"correct":true}})") << 400
            << int(RunNotifier::Error) << false << "参数错误";
    }
    void judgeVerdicts()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        TestEnvironment env;
        env.service().on("POST", path("/submissions/judge"), ScriptedReply::json(body, httpStatus));
        Rig rig(env);
        // submitCode enters Submitting synchronously and marks the run as a judge.
        rig.notifier->submitCode(QStringLiteral("1"), 88);
        QCOMPARE(rig.notifier->kind(), RunNotifier::Submitting);
        QVERIFY(rig.notifier->isJudge());
        QTRY_VERIFY(!rig.notifier->isBusy());
        QTEST(int(rig.notifier->kind()), "kind");
        if (rig.notifier->kind() == RunNotifier::JudgeComplete) {
            QTEST(rig.notifier->judgeResult().correct, "correct");
            QTEST(rig.notifier->judgeResult().msg, "text");
        } else {
            QTEST(rig.notifier->message(), "text");
        }
        // The body is compared as parsed JSON, so key order does not matter; the question id goes
        // as a number.
        const json::value expected = json::object{{"questionId", 88}, {"answer", "1"}};
        QCOMPARE(json::parse(env.service().requestsTo(path("/submissions/judge")).first().body).value(), expected);
    }

    // A reset right after submitting returns to Idle and drops the verdict arriving 100 ms later.
    // Later, dispose stops the timer in the middle of a poll and makes later runCode calls do
    // nothing. No second run request goes out, and the kind stays Polling as dispose left it.
    void resetAndDisposeDropWhatArrivesLater()
    {
        TestEnvironment env;
        env.service().on("POST", path("/submissions/judge"),
                         ScriptedReply::json(R"({"ok":true,"correct":true})").afterMs(100));
        env.service().on("POST", path("/runs"), ScriptedReply::ok(R"({"taskId":"t-1"})"));
        env.service().on("GET", path("/runs/status"), status("done").afterMs(100));
        Rig rig(env);

        rig.notifier->submitCode(QStringLiteral("1"), 88);
        rig.notifier->reset();
        QCOMPARE(rig.notifier->kind(), RunNotifier::Idle);
        QTest::qWait(scaledMs(250)); // nothing more: the late verdict and status land nowhere
        QCOMPARE(rig.notifier->kind(), RunNotifier::Idle); // a verdict for a page that moved on

        rig.notifier->runCode(QStringLiteral("x"), {}, QStringLiteral("python3"));
        QTRY_COMPARE(rig.notifier->kind(), RunNotifier::Polling);
        rig.ticker->fire();
        rig.notifier->dispose();
        QVERIFY(!rig.ticker->active);
        rig.notifier->runCode(QStringLiteral("y"), {}, QStringLiteral("python3"));
        QTest::qWait(scaledMs(250)); // nothing more: nothing runs after dispose
        QCOMPARE(rig.notifier->kind(), RunNotifier::Polling);
        QCOMPARE(env.service().countOf(path("/runs")), 1);
    }

    // The reply lands with its notifier gone and a new one made where it
    // was, as the allocator often does, at the same step of its calls: the
    // reply must not take the newcomer for the one that asked.
    void replyAfterTheNotifierIsGoneIsHarmless()
    {
        TestEnvironment env;
        env.service().onSequence(
            "POST", path("/submissions/judge"),
            {ScriptedReply::json(R"({"ok":true,"correct":true})").afterMs(50), ScriptedReply::never()});
        auto *manager = env.client().findChild<QNetworkAccessManager *>();
        QVERIFY(manager);
        QSignalSpy replies(manager, &QNetworkAccessManager::finished);
        RunRepository repository(env.client());
        // Placement new into the same storage puts both notifiers at one address, and each is
        // ended by an explicit destructor call because nothing else owns it.
        alignas(RunNotifier) std::byte place[sizeof(RunNotifier)];
        const auto submitted = [&] {
            auto *notifier = new (place) RunNotifier(repository, {}, std::make_unique<ManualTicker>());
            notifier->submitCode(QStringLiteral("1"), 88);
            return notifier;
        };
        // The first notifier is destroyed while its reply is still 50 ms away.
        submitted()->~RunNotifier();
        RunNotifier *newcomer = submitted();
        // The gone one's reply lands; the newcomer still waits for its own...
        QTRY_COMPARE(replies.count(), 1);
        QCOMPARE(newcomer->kind(), RunNotifier::Submitting);
        newcomer->~RunNotifier();
        // ...and the next notifier is served as usual.
        env.service().on("POST", path("/submissions/judge"), ScriptedReply::json(R"({"ok":true,"correct":true})"));
        Rig next(env);
        next.notifier->submitCode(QStringLiteral("1"), 88);
        QTRY_COMPARE(next.notifier->kind(), RunNotifier::JudgeComplete);
    }

    // runStateProvider hands out one shared notifier. A release followed at once by a retain, as
    // when one page replaces another, keeps it alive; the final release ends it through the event
    // loop, and the provider then makes a fresh Idle one.
    void holderEndsWhenNothingWatches()
    {
        TestEnvironment env;
        RunNotifier *first = &runStateProvider();
        // QPointer sees the object end without keeping it alive.
        QPointer<RunNotifier> watched(first);
        first->retain();
        QCOMPARE(&runStateProvider(), first);
        first->release();
        first->retain(); // a page swapped for another keeps it
        QTest::qWait(scaledMs(10)); // nothing more: the holder is not ended later
        QVERIFY(watched);
        first->release();
        QTRY_VERIFY(!watched);
        QCOMPARE(runStateProvider().kind(), RunNotifier::Idle);
    }

    void invalidationReturnsToIdle()
    {
        TestEnvironment env;
        env.service().on("POST", path("/submissions/judge"), ScriptedReply::json(R"({"ok":true,"correct":true})"));
        RunNotifier &notifier = runStateProvider();
        notifier.submitCode(QStringLiteral("1"), 88);
        QTRY_COMPARE(notifier.kind(), RunNotifier::JudgeComplete);
        // Invalidating the run-state entry in the root scope returns the same notifier to Idle
        // synchronously, dropping its JudgeComplete.
        RootScope::instance().invalidate(questionHolders::runState);
        QCOMPARE(notifier.kind(), RunNotifier::Idle);
    }
};

// GUI-less main: these tests need an event loop and the network, but no clipboard.
QTEST_GUILESS_MAIN(RunNotifierTest)
#include "tst_run_notifier.moc"
