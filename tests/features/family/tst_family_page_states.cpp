/*
 * Tests the page controllers of the family feature: the invite-code countdown page, the family
 * page's binding-QR dialog and the binding confirmation page. Each test builds a TestEnvironment
 * whose service answers scripted replies per method and path. It then opens a controller through
 * openPage, which runs classBegin and then componentComplete, and drives the invite countdown by
 * calling tick itself rather than waiting on a timer. Assertions read the controller's notifier
 * state, the service's request counts and bodies, the clipboard and MessageService::requested.
 * Together these check both what a page shows and which requests it sent.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "features/family/presentation/pages/FamilyPageStates.h"
#include "features/family/presentation/providers/FamilyProviders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// Registers ScriptedReply as a metatype so QTest::addColumn<ScriptedReply> in
// bindingQrFailureSaysWhy_data can hold it in a data row.
Q_DECLARE_METATYPE(morvane::service::ScriptedReply)

using namespace morvane;
using namespace morvane::test;

namespace {

// The invite endpoint as the service matches it; every test here scripts its POST replies and
// counts its requests with this exact string.
const QString invitePath = QStringLiteral("/api/v1/family/bindingsinvite");

// Builds an invite reply whose qrPayload is the code with a "bind:" prefix, e.g. inviteJson("C1",
// 61) gives {"inviteCode":"C1","qrPayload":"bind:C1","expiresIn":61}; the countdown tests read
// expiresIn back as remaining seconds.
QByteArray inviteJson(const QString &code, int expiresIn)
{
    return QStringLiteral("{\"inviteCode\":\"%1\",\"qrPayload\":\"bind:%1\",\"expiresIn\":%2}")
        .arg(code)
        .arg(expiresIn)
        .toUtf8();
}

// A page controller as QML makes it, opened after its first frame; ticks
// only by hand.
template<typename State>
std::unique_ptr<State> openPage()
{
    auto page = std::make_unique<State>();
    // Only the invite page takes a tick interval; an hour (3600 * 1000 ms) keeps its own timer
    // from firing during a test, so every countdown step comes from an explicit tick().
    if constexpr (std::is_same_v<State, InviteCodePageState>)
        page->setTickIntervalMs(3600 * 1000);
    // classBegin before componentComplete follows the order QML uses; the tests then expect the
    // page's first invite request to be under way.
    page->classBegin();
    page->componentComplete();
    return page;
}

// Calls tick() the given number of times in a row; zero or a negative count does nothing.
void tickTimes(InviteCodePageState &page, int times)
{
    for (int i = 0; i < times; ++i)
        page.tick();
}

} // namespace

class FamilyPageStatesTest : public QObject
{
    Q_OBJECT
private slots:
    // formatTime gives zero-padded mm:ss, and minutes are capped neither at 59 nor at two digits,
    // so 6000 s reads 100:00.
    void formatsTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("598") << 598 << "09:58";
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("59") << 59 << "00:59";
        QTest::newRow("60") << 60 << "01:00";
        QTest::newRow("minutes unbounded") << 6000 << "100:00";
    }

    void formatsTime()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(InviteCodePageState::formatTime(seconds), text);
    }

    // formatDate keeps year/month/day without zero padding (5 March reads 3/5) and drops the time;
    // an invalid QDateTime gives an empty string.
    void formatsTheBindingDate()
    {
        QCOMPARE(FamilyPageState::formatDate(QDateTime(QDate(2024, 3, 5), QTime(8, 0))), QStringLiteral("2024/3/5"));
        QCOMPARE(FamilyPageState::formatDate(QDateTime(QDate(2025, 12, 31), QTime(23, 59))),
                 QStringLiteral("2025/12/31"));
        QCOMPARE(FamilyPageState::formatDate(QDateTime()), QString());
    }

    // validityMinutes floors milliseconds to whole minutes and holds them in 0..10: 599000 ms is
    // 9.98 min, so 9; 900000 ms is 15 min, held to 10; 59000 ms floors to 0.
    void validityMinutesAreHeldWithinZeroToTen_data()
    {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<int>("minutes");
        QTest::newRow("9:59") << qint64(599000) << 9;
        QTest::newRow("10:00") << qint64(600000) << 10;
        QTest::newRow("15:00") << qint64(900000) << 10;
        QTest::newRow("0:59") << qint64(59000) << 0;
        QTest::newRow("expired") << qint64(0) << 0;
    }

    void validityMinutesAreHeldWithinZeroToTen()
    {
        QFETCH(qint64, remainingMs);
        QFETCH(int, minutes);
        QCOMPARE(FamilyPageState::validityMinutes(remainingMs), minutes);
    }

    // Each phase of the countdown, on ticks given by hand and the test clock.
    void countsDownTurnsRedAndRegeneratesAtZero()
    {
        // onSequence hands out replies in order: the first POST gets C1 with 61 s, the second C2
        // with 600 s.
        TestEnvironment env;
        env.service().onSequence("POST", invitePath,
                                 {ScriptedReply::ok(inviteJson("C1", 61)), ScriptedReply::ok(inviteJson("C2", 600))});
        auto page = openPage<InviteCodePageState>();
        // Before the first reply lands the page shows zero and its countdown is stopped.
        QCOMPARE(page->remainingSeconds(), 0);
        QTRY_VERIFY(page->countdownRunning());
        QCOMPARE(page->invite()->code(), QStringLiteral("C1"));
        // 61 seconds formats as 01:01.
        QCOMPARE(page->remainingText(), QStringLiteral("01:01"));
        page->tick();
        QCOMPARE(page->remainingText(), QStringLiteral("01:00"));
        // urgent turns on only below a minute: 01:00 is not urgent, while 00:59 is.
        QVERIFY(!page->urgent());
        page->tick();
        QCOMPARE(page->remainingText(), QStringLiteral("00:59"));
        QVERIFY(page->urgent());
        // 59 ticks from 00:59 land exactly on 00:00; still one request, so reaching zero alone
        // does not ask for a new code.
        tickTimes(*page, 59);
        QCOMPARE(page->remainingText(), QStringLiteral("00:00"));
        QCOMPARE(env.service().countOf(invitePath), 1);
        // One tick after 00:00 a new code is asked for, and counted down.
        page->tick();
        // The regeneration stops the countdown and puts the notifier in Loading; once C2 lands the
        // count restarts from 600 s, shown as 10:00.
        QVERIFY(!page->countdownRunning());
        QCOMPARE(page->invite()->kind(), InviteCodeNotifier::Loading);
        QTRY_COMPARE(page->invite()->code(), QStringLiteral("C2"));
        QVERIFY(page->countdownRunning());
        QCOMPARE(page->remainingText(), QStringLiteral("10:00"));
        QCOMPARE(env.service().countOf(invitePath), 2);
    }

    void aFailedRegenerationLeavesTheCountdownRunning()
    {
        TestEnvironment env;
        // The first reply gives 3 s, an explicit regenerate gets the failure, and the automatic
        // regeneration at zero gets C3.
        env.service().onSequence("POST", invitePath,
                                 {ScriptedReply::ok(inviteJson("C1", 3)), ScriptedReply::failure(5000, "服务繁忙"),
                                  ScriptedReply::ok(inviteJson("C3", 600))});
        auto page = openPage<InviteCodePageState>();
        QTRY_VERIFY(page->countdownRunning());
        // regenerate sends the second POST, which the script answers with a failure.
        page->regenerate();
        QTRY_COMPARE(page->invite()->kind(), InviteCodeNotifier::Error);
        QCOMPARE(page->invite()->message(), QStringLiteral("服务繁忙"));
        // Despite the Error kind the earlier countdown keeps running, so ticks still count C1
        // down.
        QVERIFY(page->countdownRunning());
        // Three ticks take C1's 3 s to 0; the tick after that sends the third POST, which brings
        // C3 with 600 s.
        tickTimes(*page, 3);
        QCOMPARE(page->remainingSeconds(), 0);
        page->tick();
        QTRY_COMPARE(page->invite()->code(), QStringLiteral("C3"));
        QCOMPARE(page->remainingSeconds(), 600);
    }

    // A code that arrives expired is renewed once by itself; a second one
    // shows the error until the learner retries.
    void codesArrivingExpiredAreRenewedOnceThenLeftToARetry()
    {
        TestEnvironment env;
        // Both E1 and E2 arrive with expiresIn 0.
        env.service().onSequence("POST", invitePath,
                                 {ScriptedReply::ok(inviteJson("E1", 0)), ScriptedReply::ok(inviteJson("E2", 0)),
                                  ScriptedReply::ok(inviteJson("C3", 600))});
        auto page = openPage<InviteCodePageState>();
        // E1 arriving expired is renewed once by itself; E2 also arrives expired, so the page
        // stops and sets expiredMessage instead of asking again.
        QTRY_VERIFY(!page->expiredMessage().isEmpty());
        QCOMPARE(page->invite()->code(), QStringLiteral("E2"));
        QVERIFY(!page->countdownRunning());
        QCOMPARE(page->remainingText(), QStringLiteral("00:00"));
        QTest::qWait(scaledMs(100)); // nothing more: no third code is asked for
        QCOMPARE(env.service().countOf(invitePath), 2);

        // A manual regenerate clears expiredMessage at once, before its reply; the third scripted
        // reply, C3, then starts a normal countdown.
        page->regenerate();
        QVERIFY(page->expiredMessage().isEmpty());
        QTRY_COMPARE(page->invite()->code(), QStringLiteral("C3"));
        QVERIFY(page->countdownRunning());
        QCOMPARE(page->remainingText(), QStringLiteral("10:00"));
        QCOMPARE(env.service().countOf(invitePath), 3);
    }

    void anEarlierCodeShowsZeroUntilTheNewOneArrives()
    {
        TestEnvironment env;
        // NEW is delayed 300 ms so the page can be inspected before it arrives.
        env.service().onSequence(
            "POST", invitePath,
            {ScriptedReply::ok(inviteJson("OLD", 600)), ScriptedReply::ok(inviteJson("NEW", 300)).afterMs(300)});
        // Fills the shared invite provider with OLD before the page exists.
        await(inviteCodeProvider().generateInviteCode());
        auto page = openPage<InviteCodePageState>();
        // The page does not count down a code that was already held: it shows 00:00 and stays
        // stopped until its own request brings NEW with 300 s (05:00).
        QCOMPARE(page->remainingText(), QStringLiteral("00:00"));
        QVERIFY(!page->countdownRunning());
        QTRY_COMPARE(page->invite()->code(), QStringLiteral("NEW"));
        QCOMPARE(page->remainingText(), QStringLiteral("05:00"));
    }

    void aClosedPageNeitherCountsNorAsks()
    {
        TestEnvironment env;
        // on() answers every POST with the same one-second code, so any later request would also
        // succeed and show in the count.
        env.service().on("POST", invitePath, ScriptedReply::ok(inviteJson("C1", 1)));
        auto page = openPage<InviteCodePageState>();
        QTRY_VERIFY(page->countdownRunning());
        // close stops the countdown; later ticks leave remainingSeconds at 1 instead of reaching
        // zero and regenerating.
        page->close();
        QVERIFY(!page->countdownRunning());
        tickTimes(*page, 3);
        QCOMPARE(page->remainingSeconds(), 1);
        QTest::qWait(scaledMs(50)); // nothing more: no new code after close
        QCOMPARE(env.service().countOf(invitePath), 1);
    }

    void copyPutsTheCodeNotThePayloadOnTheClipboard()
    {
        TestEnvironment env;
        env.service().on("POST", invitePath, ScriptedReply::ok(inviteJson("C1", 600)));
        // Argument 0 of requested holds the message text and argument 2 an integer, checked here
        // as 2000.
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        auto page = openPage<InviteCodePageState>();
        QTRY_VERIFY(page->countdownRunning());
        page->copyCode();
        // The clipboard gets the inviteCode C1, not the qrPayload bind:C1.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("C1"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("邀请码已复制"));
        QCOMPARE(messages.at(0).at(2).toInt(), 2000);
    }

    // qrData is the qrPayload when one is present, else the bare code. Row two has an empty qrText
    // and no qrPayload, so AB12CD is used, and 900 s is held to 10 minutes. Row three has expireAt
    // and no expiresIn and yields 0 minutes.
    void bindingQrDialogData_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("qrData");
        QTest::addColumn<int>("minutes");
        QTest::newRow("payload, 9:59 left")
            << QByteArray(R"({"inviteCode":"AB12CD","qrPayload":"bind:AB12CD","expiresIn":599})") << "bind:AB12CD" << 9;
        QTest::newRow("empty payload, 15 min")
            << QByteArray(R"({"inviteCode":"AB12CD","qrText":"","expiresIn":900})") << "AB12CD" << 10;
        QTest::newRow("expired") << QByteArray(R"({"inviteCode":"AB12CD","expireAt":1000})") << "AB12CD" << 0;
    }

    void bindingQrDialogData()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, qrData);
        QFETCH(int, minutes);
        TestEnvironment env;
        // Answers the family page's GET requests with empty lists; the wildcard covers every path
        // under /api/v1/family/.
        env.service().on("GET", "/api/v1/family/*", ScriptedReply::ok("[]"));
        env.service().on("POST", invitePath, ScriptedReply::ok(reply));
        auto page = openPage<FamilyPageState>();
        QSignalSpy ready(page.get(), &FamilyPageState::bindingQrReady);
        // generateBindingQr emits bindingQrReady with the code, the QR data and the minutes, in
        // that argument order.
        page->generateBindingQr();
        QTRY_COMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(0).toString(), QStringLiteral("AB12CD"));
        QCOMPARE(ready.at(0).at(1).toString(), qrData);
        QCOMPARE(ready.at(0).at(2).toInt(), minutes);
        // The dialog does not use the invite page's holder.
        QCOMPARE(inviteCodeProvider().kind(), InviteCodeNotifier::Initial);
    }

    // The learner reads the failure's message, never its class and code.
    void bindingQrFailureSaysWhy_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("shown");
        // The shown text puts a fixed lead before the service's msg; a closed connection yields
        // its own fixed text instead of any class or code.
        QTest::newRow("refused") << ScriptedReply::failure(4001, "邀请码生成太频繁")
                                 << QStringLiteral("生成二维码失败：邀请码生成太频繁");
        QTest::newRow("connection closed")
            << ScriptedReply::closed() << QStringLiteral("生成二维码失败：服务器关闭了连接");
    }
    void bindingQrFailureSaysWhy()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, shown);
        TestEnvironment env;
        env.service().on("GET", "/api/v1/family/*", ScriptedReply::ok("[]"));
        env.service().on("POST", invitePath, reply);
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        auto page = openPage<FamilyPageState>();
        QSignalSpy ready(page.get(), &FamilyPageState::bindingQrReady);
        page->generateBindingQr();
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), shown);
        // Argument 1 of requested is the Kind; a failure is shown as Error and bindingQrReady
        // never fires.
        QCOMPARE(messages.at(0).at(1).value<MessageService::Kind>(), MessageService::Error);
        QCOMPARE(ready.count(), 0);
    }

    // A page that closed, or that another page covers, shows nothing late.
    void lateResultsShowNothing()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/family/*", ScriptedReply::ok("[]"));
        // Both replies are delayed 200 ms so the close and setActive(false) below happen while
        // they are in flight.
        env.service().on("POST", invitePath, ScriptedReply::ok(inviteJson("C1", 600)).afterMs(200));
        env.service().on("POST", "/api/v1/family/unbind", ScriptedReply::json(R"({"ok":true})").afterMs(200));
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        auto closed = openPage<FamilyPageState>();
        auto covered = openPage<FamilyPageState>();
        QSignalSpy ready(closed.get(), &FamilyPageState::bindingQrReady);
        QSignalSpy coveredReady(covered.get(), &FamilyPageState::bindingQrReady);
        closed->generateBindingQr();
        // The unbind request is still sent, as the count at the end shows, but its late result
        // must raise no message.
        closed->unbindMember(3);
        covered->generateBindingQr();
        closed->close();
        covered->setActive(false);
        // The scaled wait is three times the reply delay, so both late replies have landed before
        // the checks.
        QTest::qWait(scaledMs(600)); // nothing more: the late replies reach neither page
        QCOMPARE(ready.count(), 0);
        QCOMPARE(coveredReady.count(), 0);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(env.service().countOf("/api/v1/family/unbind"), 1);
    }

    void confirmationBindsReloadsAndGoesToTheFamilyPage()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/family/*", ScriptedReply::ok("[]"));
        env.service().on("POST", "/api/v1/family/bindings/confirm",
                         ScriptedReply::ok(R"({"bindingId":13,"nickname":"爸爸","relationType":1})"));
        // A router set to Authenticated and placed on the confirm route, so the page's navigation
        // after success can be read from currentLocation.
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.go(QStringLiteral("/family/confirm?code=AB12CD"));
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        // Built by hand rather than through openPage because the router and code must be set
        // before classBegin and componentComplete.
        auto page = std::make_unique<ConfirmBindingPageState>();
        page->setRouter(&router);
        page->setCode(QStringLiteral("AB12CD"));
        page->classBegin();
        page->componentComplete();
        // Opening loads the binding info for the code and reaches InfoLoaded.
        QTRY_COMPARE(page->confirm()->kind(), BindingConfirmNotifier::InfoLoaded);
        page->confirmBinding();
        // Success navigates to /family, raises a message and reloads the member lists, so children
        // is requested once.
        QTRY_COMPARE(router.currentLocation(), QStringLiteral("/family"));
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("绑定成功"));
        QTRY_COMPARE(env.service().countOf("/api/v1/family/children"), 1);
        // close returns the shared confirm provider to Initial.
        page->close();
        QCOMPARE(bindingConfirmProvider().kind(), BindingConfirmNotifier::Initial);
    }

    void aFailedConfirmationShowsTheErrorViewOnly()
    {
        TestEnvironment env;
        env.service().on("POST", "/api/v1/family/bindings/confirm", ScriptedReply::failure(4001, "邀请码无效或已过期"));
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        // No code is set, so the page holds an empty code and sends it as it is.
        auto page = openPage<ConfirmBindingPageState>();
        QTRY_COMPARE(page->confirm()->kind(), BindingConfirmNotifier::InfoLoaded);
        QCOMPARE(page->confirm()->code(), QString());
        page->confirmBinding();
        QTRY_COMPARE(page->confirm()->kind(), BindingConfirmNotifier::Error);
        QCOMPARE(page->confirm()->message(), QStringLiteral("邀请码无效或已过期"));
        // The failure appears only in the page's error view: no message is raised.
        QCOMPARE(messages.count(), 0);
        QCOMPARE(env.service().requestsTo("/api/v1/family/bindings/confirm").at(0).body,
                 QByteArray(R"({"inviteCode":""})"));
    }
};

// QTEST_MAIN makes an application object, which the clipboard test needs.
QTEST_MAIN(FamilyPageStatesTest)
#include "tst_family_page_states.moc"
