/*
 * Exercises the payment status dialog controller and the store payment flow against a scripted
 * test service. The Dialog helper builds a PaymentStatusController from fixed inputs and sets both
 * of its intervals to an hour. Its poll and auto-close therefore advance only when a test calls
 * tick() or autoCloseElapsed(), and a QSignalSpy counts each finished emission. The controller
 * tests script the query endpoint with sequences of open, paid and failed answers and trace
 * uiState, polling, autoClosing and the result through those manual steps. The flow tests drive
 * launchStorePaymentFlow through a PaymentFlowHost, which sends the native request, opens a
 * dialog, and reports through dialogChanged and the shared paymentInProgress flag.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/payment/presentation/providers/PaymentFlow.h"
#include "features/payment/presentation/providers/PaymentProviders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

const QString nativePath = QStringLiteral("/api/v1/pay/wechatNative");
const QString queryPath = QStringLiteral("/api/v1/pay/query");
// One hour in milliseconds, far longer than any test runs, so a timer set to it never fires and
// every step has to come from tick() or autoCloseElapsed().
constexpr int never = 3600 * 1000;

// Status 1 with paid false keeps the dialog waiting, paid true with status 9 counts as success,
// and status 2 counts as failure, as the tests below and the repository tests show.
const QByteArray openReply = R"({"ok":true,"paid":false,"status":1})";
const QByteArray paidReply = R"({"ok":true,"paid":true,"status":9})";
const QByteArray failedReply = R"({"ok":true,"paid":false,"status":2})";

ScriptedReply replyOf(const QByteArray &body)
{
    return ScriptedReply::json(body);
}

// A dialog whose timers tick only by hand.
struct Dialog
{
    // Declared before the spy so it is constructed first; the spy's initialiser reads
    // controller.get() and would watch a null object if the order were swapped.
    std::unique_ptr<PaymentStatusController> controller;
    std::unique_ptr<QSignalSpy> finished;

    // The default link is what copiesTheOrderNumberAndTheLink expects on the clipboard, and the
    // padded title checks trimming: showsItsInputs expects the title without the spaces and the
    // amount 168 shown as "￥168".
    explicit Dialog(const QString &codeUrl = QStringLiteral("weixin://pay?x=1"))
        : controller(std::make_unique<PaymentStatusController>(
            paymentRepositoryProvider(),
            PaymentDialogInputs{QStringLiteral("T1001"), QStringLiteral(" 年度会员 "), 168, codeUrl,
                                PaymentPurpose::Membership}))
        , finished(std::make_unique<QSignalSpy>(controller.get(), &PaymentStatusController::finished))
    {
        // Replaces the defaults (2500 ms and 1000 ms, see showsItsInputs) on both timers, so
        // nothing runs unless a test asks for it.
        controller->setIntervals(never, never);
    }
    // Lets tests write dialog->x to reach the controller, while dialog.finished still reaches the
    // spy.
    PaymentStatusController *operator->() const { return controller.get(); }
};

void waitForQueries(TestEnvironment &env, int count)
{
    // The query goes out asynchronously, so QTRY_COMPARE keeps retrying until the recorded count
    // reaches the expected value or times out.
    QTRY_COMPARE(env.service().countOf(queryPath), count);
}

} // namespace

class PaymentFlowTest : public QObject
{
    Q_OBJECT
private slots:
    void formatsTheAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // Whole amounts drop their decimals and fractional amounts get two digits, so 59.9 shows
        // as ￥59.90 and 0.4 as ￥0.40.
        QTest::newRow("whole") << 59.0 << "￥59";
        QTest::newRow("one decimal") << 59.9 << "￥59.90";
        QTest::newRow("below one") << 0.4 << "￥0.40";
        QTest::newRow("zero") << 0.0 << "￥0";
        // A floating-point sum that need not be exactly 1 must still print as a whole amount, so
        // the formatter has to round before it decides whether to drop the decimals.
        QTest::newRow("whole after sums") << 0.1 + 0.2 + 0.7 << "￥1";
    }

    void formatsTheAmount()
    {
        QFETCH(double, amount);
        QTEST(PaymentStatusController::formatAmount(amount), "text");
    }

    void showsItsInputs()
    {
        TestEnvironment env;
        Dialog dialog;
        QCOMPARE(dialog->productTitleText(), QStringLiteral("年度会员"));
        QCOMPARE(dialog->amountText(), QStringLiteral("￥168"));
        QCOMPARE(dialog->pollIntervalMs(), never);
        // Built without setIntervals and without a purpose, this instance shows the defaults: a
        // blank title falls back to the fixed title text, the intervals are 2500 ms and 1000 ms,
        // and the state starts as Waiting.
        const PaymentStatusController plain(paymentRepositoryProvider(),
                                            PaymentDialogInputs{QStringLiteral("T"), "  ", 1, {}});
        QCOMPARE(plain.productTitleText(), QStringLiteral("开通会员"));
        QCOMPARE(plain.pollIntervalMs(), 2500);
        QCOMPARE(plain.autoCloseMs(), 1000);
        QCOMPARE(plain.uiState(), PaymentStatusController::Waiting);
        QCOMPARE(plain.statusText(), QStringLiteral("等待支付完成..."));
    }

    // Open, open, paid: success with the answer that said so, then closed 1 s later.
    void pollsUntilPaidThenClosesItself()
    {
        TestEnvironment env;
        // onSequence serves these replies in order, one per query: open, open, paid.
        env.service().onSequence("GET", queryPath, {replyOf(openReply), replyOf(openReply), replyOf(paidReply)});
        Dialog dialog;
        // start() sends the first query at once and also starts polling, so querying and polling
        // are both true before any answer arrives.
        dialog->start();
        QVERIFY(dialog->querying());
        QVERIFY(dialog->polling());
        waitForQueries(env, 1);
        QTRY_VERIFY(!dialog->querying());
        QCOMPARE(dialog->uiState(), PaymentStatusController::Waiting);
        // lastResult keeps the answer of the most recent finished query, here status 1 from the
        // first open reply.
        QCOMPARE(dialog->lastResult()->status, 1);

        // Stands in for the poll timer firing; it sends the second query and gets the second open
        // answer.
        dialog->tick();
        QTRY_VERIFY(!dialog->querying());
        QCOMPARE(env.service().countOf(queryPath), 2);
        QCOMPARE(dialog->uiState(), PaymentStatusController::Waiting);
        QVERIFY(!dialog->autoClosing());

        // The third answer is paid. Polling stops and the auto-close starts, but the dialog stays
        // open and finished is not emitted until the close step.
        dialog->tick();
        QTRY_COMPARE(dialog->uiState(), PaymentStatusController::Success);
        QCOMPARE(dialog->statusText(), QStringLiteral("支付成功，正在为你开通会员..."));
        QVERIFY(!dialog->polling());
        QVERIFY(dialog->autoClosing());
        QVERIFY(dialog->isOpen());
        QCOMPARE(dialog.finished->count(), 0);
        // No query after success.
        dialog->tick();
        QVERIFY(!dialog->querying());

        // Stands in for the auto-close timer. It closes the dialog and emits finished exactly once
        // with the paid answer as the result.
        dialog->autoCloseElapsed();
        QCOMPARE(dialog.finished->count(), 1);
        QVERIFY(!dialog->isOpen());
        QVERIFY(!dialog->autoClosing());
        QVERIFY(dialog->result()->succeeded());
        // Three queries and no more, which confirms that the tick after success sent nothing.
        QCOMPARE(env.service().countOf(queryPath), 3);
    }

    void theTimersDriveTheSameRoad()
    {
        TestEnvironment env;
        env.service().onSequence("GET", queryPath, {replyOf(openReply), replyOf(openReply), replyOf(paidReply)});
        Dialog dialog;
        // Real 40 ms and 60 ms timers drive the same open, open, paid sequence to finished without
        // any manual ticks.
        dialog->setIntervals(40, 60);
        dialog->start();
        QTRY_COMPARE(dialog.finished->count(), 1);
        QVERIFY(dialog->result()->succeeded());
        QCOMPARE(env.service().countOf(queryPath), 3);
        QTest::qWait(scaledMs(120)); // nothing more: no query after the result
        QCOMPARE(env.service().countOf(queryPath), 3);
    }

    void statusTwoFailsAndStopsPolling()
    {
        TestEnvironment env;
        // Status 2 wins over paid true, so this answer counts as a failure.
        env.service().on("GET", queryPath, replyOf(R"({"paid":true,"status":2})"));
        Dialog dialog;
        dialog->start();
        // Failed stops polling but never closes by itself; the dialog stays open until close(),
        // which hands back the failed answer as the result.
        QTRY_COMPARE(dialog->uiState(), PaymentStatusController::Failed);
        QCOMPARE(dialog->statusText(), QStringLiteral("支付未完成，请重新扫码"));
        QVERIFY(!dialog->polling());
        QVERIFY(!dialog->autoClosing());
        QVERIFY(dialog->isOpen());
        dialog->close();
        QVERIFY(dialog->result()->failed());
        QVERIFY(!dialog->result()->succeeded());
    }

    // Both failure forms show the service's message, anything else the
    // fixed one; polling goes on and an open answer clears the error.
    void aFailedQueryShowsItsMessageAndPollingGoesOn()
    {
        TestEnvironment env;
        // First an open answer, then a state-false reply with a message, then an ok-false failure
        // with a message, then a reply whose paid is not a boolean, so it cannot be read, and
        // finally an open answer again.
        env.service().onSequence("GET", queryPath,
                                 {replyOf(openReply), replyOf(R"({"state":false,"msg":"订单处理中"})"),
                                  ScriptedReply::failure(5001, QStringLiteral("服务繁忙")),
                                  replyOf(R"({"paid":"yes","status":9})"), replyOf(openReply)});
        Dialog dialog;
        dialog->start();
        // Waits for the first answer before ticking, so that each tick below meets exactly one
        // scripted reply.
        QTRY_VERIFY(dialog->lastResult().has_value());
        // The first two failures show the service's own message; the unreadable reply shows the
        // fixed retry text.
        const QStringList expected{QStringLiteral("订单处理中"), QStringLiteral("服务繁忙"),
                                   QStringLiteral("支付状态查询异常，正在重试...")};
        for (const QString &text : expected) {
            dialog->tick();
            QTRY_VERIFY(!dialog->querying());
            QCOMPARE(dialog->uiState(), PaymentStatusController::Error);
            QCOMPARE(dialog->errorText(), text);
            QCOMPARE(dialog->statusText(), QStringLiteral("等待支付完成..."));
            // A failed query does not replace lastResult, which stays at the status 1 of the first
            // answer, and the status text and polling carry on unchanged.
            QCOMPARE(dialog->lastResult()->status, 1);
            QVERIFY(dialog->polling());
        }
        // The last, open answer brings the state back to Waiting and clears the error text.
        dialog->tick();
        QTRY_VERIFY(!dialog->querying());
        QCOMPARE(dialog->uiState(), PaymentStatusController::Waiting);
        QCOMPARE(dialog->errorText(), QString());
    }

    void oneQueryInFlightAndTicksAreDropped()
    {
        TestEnvironment env;
        // The first reply is held for 300 ms so that the two ticks below arrive while it is still
        // in flight.
        env.service().onSequence("GET", queryPath, {replyOf(openReply).afterMs(300), replyOf(openReply)});
        Dialog dialog;
        dialog->start();
        waitForQueries(env, 1);
        dialog->tick();
        dialog->tick();
        QTRY_VERIFY(!dialog->querying());
        // Ticks made while a query is in flight are dropped, not queued: the count is still 1
        // after the late answer lands, and only the next tick sends query 2.
        QCOMPARE(env.service().countOf(queryPath), 1);
        dialog->tick();
        waitForQueries(env, 2);
    }

    void closingEndsEverything_data()
    {
        QTest::addColumn<QString>("when");
        // "first" closes while the first answer is still pending, "success" closes during the
        // auto-close wait after a paid answer, and "waiting" closes after an open answer.
        QTest::newRow("before the first answer") << "first";
        QTest::newRow("during success") << "success";
        QTest::newRow("while waiting") << "waiting";
    }

    void closingEndsEverything()
    {
        QFETCH(QString, when);
        TestEnvironment env;
        // The first reply is delayed 200 ms only in the "first" case; the second, paid reply would
        // show up in the query count if anything polled after the close.
        env.service().onSequence("GET", queryPath,
                                 {replyOf(when == "success" ? paidReply : openReply).afterMs(when == "first" ? 200 : 0),
                                  replyOf(paidReply)});
        Dialog dialog;
        dialog->start();
        if (when == "first") {
            waitForQueries(env, 1);
        } else {
            QTRY_VERIFY(!dialog->querying());
        }
        dialog->close();
        QCOMPARE(dialog.finished->count(), 1);
        QVERIFY(!dialog->polling());
        QVERIFY(!dialog->autoClosing());
        // Closing before any answer gives no result, and the late answer is ignored rather than
        // stored; otherwise the result is the last answer, either paid or status 1.
        if (when == "first") {
            QVERIFY(!dialog->result());
            // The late answer is dropped.
            QTRY_VERIFY(!dialog->querying());
            QVERIFY(!dialog->lastResult());
        } else if (when == "success") {
            QVERIFY(dialog->result()->succeeded());
        } else {
            QCOMPARE(dialog->result()->status, 1);
        }
        // Once closed, a tick, an auto-close and a second close all do nothing: finished stays at
        // one and no second query is sent.
        dialog->tick();
        dialog->autoCloseElapsed();
        dialog->close();
        QCOMPARE(dialog.finished->count(), 1);
        QTest::qWait(scaledMs(50)); // nothing more: no query after closing
        QCOMPARE(env.service().countOf(queryPath), 1);
    }

    void copiesTheOrderNumberAndTheLink()
    {
        TestEnvironment env;
        // Each copy asks MessageService for one message, and the first argument of requested
        // carries its text.
        QSignalSpy shown(&MessageService::instance(), &MessageService::requested);
        Dialog dialog;
        dialog->copyOrderNumber();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("T1001"));
        dialog->copyPayLink();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("weixin://pay?x=1"));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("订单号已复制"));
        QCOMPARE(shown.at(1).at(0).toString(), QStringLiteral("支付链接已复制"));
    }

    // ---- the flow ----------------------------------------------------------

    void theFlowOpensTheDialogOnTheNativeAnswer()
    {
        TestEnvironment env;
        // The native answer carries its own number, N-2, which replaces the caller's T-1 for the
        // dialog and for its queries.
        env.service().on("POST", nativePath, replyOf(R"({"ok":true,"data":{"codeUrl":"weixin:c","trxNo":"N-2"}})"));
        env.service().onSequence("GET", queryPath, {replyOf(openReply), replyOf(paidReply)});
        PaymentFlowHost host;
        // 30 ms timers let the open and then paid answers finish the flow by themselves.
        host.setDialogIntervals(30, 30);
        QSignalSpy dialogs(&host, &PaymentFlowHost::dialogChanged);
        // Checks the dialog at the moment it opens: it carries the native number and link, the
        // amount formatted from 59.9, the caller's title, and the in-progress flag is already set.
        QObject::connect(&host, &PaymentFlowHost::dialogChanged, &host, [&host] {
            if (PaymentStatusController *dialog = host.dialog()) {
                QCOMPARE(dialog->trxNo(), QStringLiteral("N-2"));
                QCOMPARE(dialog->codeUrl(), QStringLiteral("weixin:c"));
                QCOMPARE(dialog->amountText(), QStringLiteral("￥59.90"));
                QCOMPARE(dialog->productTitleText(), QStringLiteral("商城订单"));
                QVERIFY(PaymentProviders::instance().paymentInProgress());
            }
        });
        const auto result =
            await(launchStorePaymentFlow(host, 59.9, QStringLiteral("商城订单"), QStringLiteral("T-1")));
        QVERIFY(result && result->succeeded());
        // dialogChanged fires twice, once when the dialog opens and once when it is cleared; by
        // the time the flow resolves, both the dialog and the flag are gone.
        QCOMPARE(dialogs.count(), 2);
        QVERIFY(!host.dialog());
        QVERIFY(!PaymentProviders::instance().paymentInProgress());
        // The native request sends only the caller's order number, while the query sends the
        // native answer's number as its trx parameter.
        QCOMPARE(json::parse(env.service().requestsTo(nativePath).value(0).body), json::parse(R"({"trxNo":"T-1"})"));
        QCOMPARE(env.service().requestsTo(queryPath).value(0).queryValue("trx"), QStringLiteral("N-2"));
    }

    void withoutANumberInTheAnswerTheFlowsOwnIsQueried()
    {
        TestEnvironment env;
        // With no trxNo in the native answer, the dialog and its queries fall back to the flow's
        // own T-9.
        env.service().on("POST", nativePath, replyOf(R"({"ok":true,"data":{}})"));
        env.service().on("GET", queryPath, replyOf(failedReply));
        PaymentFlowHost host;
        host.setDialogIntervals(never, never);
        auto running = launchStorePaymentFlow(host, 1, QStringLiteral("x"), QStringLiteral("T-9"));
        QTRY_VERIFY(host.dialog() && host.dialog()->uiState() == PaymentStatusController::Failed);
        QCOMPARE(host.dialog()->trxNo(), QStringLiteral("T-9"));
        QCOMPARE(env.service().requestsTo(queryPath).value(0).queryValue("trx"), QStringLiteral("T-9"));
        // Failed does not close itself, so the test closes the dialog before awaiting the flow's
        // failed result.
        host.dialog()->close();
        const auto result = await(std::move(running));
        QVERIFY(result && result->failed());
    }

    void aFailedNativeRequestReachesTheCallerAndOpensNothing()
    {
        TestEnvironment env;
        // An ok-false reply reaches the caller as a RequestError, and a state-false reply as a
        // bare ApiException; in both cases no dialog opens, the flag is cleared and no query is
        // sent.
        env.service().on("POST", nativePath, ScriptedReply::failure(4003, QStringLiteral("订单已关闭")));
        PaymentFlowHost host;
        QSignalSpy dialogs(&host, &PaymentFlowHost::dialogChanged);
        QVERIFY_THROWS_EXCEPTION(RequestError, await(launchStorePaymentFlow(host, 1, {}, QStringLiteral("T"))));
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(!PaymentProviders::instance().paymentInProgress());
        env.service().on("POST", nativePath, replyOf(R"({"state":false,"msg":"不能支付"})"));
        QVERIFY_THROWS_EXCEPTION(ApiException, await(launchStorePaymentFlow(host, 1, {}, QStringLiteral("T"))));
        QCOMPARE(env.service().countOf(queryPath), 0);
    }

    void aSecondPaymentWaitsForTheFirst()
    {
        TestEnvironment env;
        env.service().on("POST", nativePath, replyOf(R"({"ok":true,"data":{"codeUrl":"c","trxNo":"A"}})"));
        env.service().on("GET", queryPath, replyOf(openReply));
        PaymentFlowHost first;
        PaymentFlowHost second;
        first.setDialogIntervals(never, never);
        auto running = launchStorePaymentFlow(first, 1, {}, QStringLiteral("A"));
        QVERIFY(PaymentProviders::instance().paymentInProgress());
        // While one flow is in progress, a second launch resolves empty without sending a native
        // request, whether it comes from another host or the same one.
        QVERIFY(!await(launchStorePaymentFlow(second, 1, {}, QStringLiteral("B"))));
        QVERIFY(!await(launchStorePaymentFlow(first, 1, {}, QStringLiteral("C"))));
        QTRY_VERIFY(first.dialog() && first.dialog()->lastResult());
        QCOMPARE(env.service().countOf(nativePath), 1);
        // Closing the first dialog hands back its last open answer, status 1, and releases the
        // flag.
        first.dialog()->close();
        const auto result = await(std::move(running));
        QVERIFY(result && result->status == 1);
        QVERIFY(!PaymentProviders::instance().paymentInProgress());
    }

    void aClosedPageGetsNothingAndLeavesNoPoll_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("closed during the native request") << "native";
        QTest::newRow("closed with the dialog open") << "dialog";
        QTest::newRow("destroyed with the dialog open") << "destroyed";
    }

    void aClosedPageGetsNothingAndLeavesNoPoll()
    {
        QFETCH(QString, when);
        TestEnvironment env;
        env.service().on(
            "POST", nativePath,
            replyOf(R"({"ok":true,"data":{"codeUrl":"c","trxNo":"A"}})").afterMs(when == "native" ? 150 : 0));
        env.service().on("GET", queryPath, replyOf(paidReply));
        auto host = std::make_unique<PaymentFlowHost>();
        // A 20 ms poll brings the paid answer quickly, and the auto-close never fires, so Success
        // holds until the host is closed or destroyed.
        host->setDialogIntervals(20, never);
        auto running = launchStorePaymentFlow(*host, 1, {}, QStringLiteral("A"));
        if (when == "native") {
            QTRY_COMPARE(env.service().countOf(nativePath), 1);
            host->close();
        } else {
            QTRY_VERIFY(host->dialog() && host->dialog()->uiState() == PaymentStatusController::Success);
            if (when == "dialog")
                host->close();
            else
                host.reset();
        }
        // Every way of closing the page leaves the caller empty-handed and clears the flag; one
        // query was made if the dialog had opened, none otherwise.
        QVERIFY(!await(std::move(running)));
        QVERIFY(!PaymentProviders::instance().paymentInProgress());
        const int queries = env.service().countOf(queryPath);
        QCOMPARE(queries, when == "native" ? 0 : 1);
        QTest::qWait(scaledMs(80)); // nothing more: no query after the end
        QCOMPARE(env.service().countOf(queryPath), queries);
    }

    void refreshesTheUserAfterAPayment()
    {
        TestEnvironment env;
        // The %1 placeholder is filled with the VIP level, so the same body serves both the login
        // reply and the refreshed user.
        const QByteArray user = R"({"id":7,"nickname":"小明","avatarUrl":null,"signature":null,"vipLevel":"%1",)"
                                R"("vipExpireAt":null,"emailVerified":false,"phoneVerified":false})";
        env.service().on("POST", "/api/v1/auth/login",
                         ScriptedReply::ok("{\"user\":" + QString::fromUtf8(user).arg("FREE").toUtf8() + "}"));
        await(authProvider().loginAsync(QStringLiteral("learner"), QStringLiteral("pw")));
        QCOMPARE(currentUserProvider().user()->vipLevel(), VipLevel::Free);
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(QString::fromUtf8(user).arg("SVIP").toUtf8()));
        // refreshUserAfterPayment fetches the user again, returns it, and also updates the current
        // user provider.
        const User refreshed = await(refreshUserAfterPayment());
        QCOMPARE(refreshed.vipLevel(), VipLevel::Svip);
        QCOMPARE(currentUserProvider().user()->vipLevel(), VipLevel::Svip);

        env.service().on("GET", "/api/v1/users/me", ScriptedReply::failure(500, QStringLiteral("坏了")));
        // A failed fetch reaches the caller as a RequestError.
        QVERIFY_THROWS_EXCEPTION(RequestError, await(refreshUserAfterPayment()));
    }

    void failureMessagesLookInBothForms()
    {
        const QString fallback = QStringLiteral("支付流程执行失败。");
        const ApiException api(7, QStringLiteral("甲"));
        // The message comes from a bare ApiException or from the one carried inside a
        // RequestError; any other exception yields the fallback.
        QCOMPARE(paymentFailureMessage(std::make_exception_ptr(api), fallback), QStringLiteral("甲"));
        QCOMPARE(paymentFailureMessage(std::make_exception_ptr(RequestError({}, std::nullopt, api)), fallback),
                 QStringLiteral("甲"));
        QCOMPARE(paymentFailureMessage(std::make_exception_ptr(std::runtime_error("x")), fallback), fallback);
    }
};

QTEST_MAIN(PaymentFlowTest)
#include "tst_payment_flow.moc"
