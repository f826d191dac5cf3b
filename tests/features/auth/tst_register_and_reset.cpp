/*
 * Covers the register and forgot-password pages. Their static check functions map the typed fields
 * to one error text per field, a null string when the field is fine. The page states drive code
 * sending, countdowns and submission against a scripted service. Texts shown to the user are
 * caught from MessageService::requested, and the auth session's kind is checked after each
 * submission. Each test starts from a fresh TestEnvironment and, where it scripts replies, first
 * waits until the session is signed out.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "features/auth/presentation/pages/ForgotPasswordPageState.h"
#include "features/auth/presentation/pages/RegisterPageState.h"
#include "features/auth/presentation/providers/AuthProviders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// A body that is not JSON gives an empty object.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// The texts the message service was asked to show, with their kinds.
struct Messages
{
    // The spy is created with the struct, so only messages requested after that point are seen.
    QSignalSpy spy{&MessageService::instance(), &MessageService::requested};
    QStringList texts() const
    {
        QStringList all;
        for (const auto &call : spy)
            all << call.at(0).toString();
        return all;
    }
    // The second signal argument is the message kind.
    MessageService::Kind kindOf(int index) const { return spy.at(index).at(1).value<MessageService::Kind>(); }
};

// Waits for the startup check, so any later change of kind comes from the test's own actions.
void signedOut(TestEnvironment &)
{
    QTRY_COMPARE(authProvider().kind(), AuthNotifier::Unauthenticated);
}

} // namespace

class RegisterAndResetTest : public QObject
{
    Q_OBJECT
private slots:
    void registrationChecks_data()
    {
        QTest::addColumn<QStringList>("fields"); // phone, code, user name, password, confirmation
        QTest::addColumn<QStringList>("errors");
        // A null string in a result means that field passed.
        const QString ok = QString();
        QTest::newRow("all empty") << QStringList{"", "", "", "", ""}
                                   << QStringList{"请输入手机号", "请输入验证码", "请输入用户名", "请输入密码",
                                                  "请确认密码"};
        // The phone is trimmed before it is checked.
        QTest::newRow("valid, phone with blanks")
            << QStringList{" 13800000000 ", "123456", "abc", "secret", "secret"} << QStringList{ok, ok, ok, ok, ok};
        // Eleven digits are not enough on their own: a number starting with 12 is refused.
        QTest::newRow("phone starting with 12") << QStringList{"12800000000", "123456", "abc", "secret", "secret"}
                                                << QStringList{"手机号格式不正确", ok, ok, ok, ok};
        // A full-width digit does not count as a digit.
        QTest::newRow("phone with full-width digit") << QStringList{"1380000000８", "123456", "abc", "secret", "secret"}
                                                     << QStringList{"手机号格式不正确", ok, ok, ok, ok};
        // Text after a line break fails the check, so the whole string is checked, not just its
        // first line.
        QTest::newRow("phone then line break") << QStringList{"13800000000\n1", "123456", "abc", "secret", "secret"}
                                               << QStringList{"手机号格式不正确", ok, ok, ok, ok};
        QTest::newRow("short code") << QStringList{"13800000000", "12345", "abc", "secret", "secret"}
                                    << QStringList{ok, "请输入6位验证码", ok, ok, ok};
        // The user name is counted after trimming, so this one has two characters.
        QTest::newRow("two letters in blanks") << QStringList{"13800000000", "123456", "  ab  ", "secret", "secret"}
                                               << QStringList{ok, ok, "用户名至少3个字符", ok, ok};
        QTest::newRow("21 characters") << QStringList{"13800000000", "123456", QString(21, u'a'), "secret", "secret"}
                                       << QStringList{ok, ok, "用户名最多20个字符", ok, ok};
        // Passwords are not trimmed, so six blanks meet the six-character minimum.
        QTest::newRow("six blanks pass") << QStringList{"13800000000", "123456", "abc", "      ", "      "}
                                         << QStringList{ok, ok, ok, ok, ok};
        QTest::newRow("short password") << QStringList{"13800000000", "123456", "abc", "12345", "12345"}
                                        << QStringList{ok, ok, ok, "密码至少6位", ok};
        // The confirmation is compared as typed, so a trailing blank makes it differ.
        QTest::newRow("trailing blank differs") << QStringList{"13800000000", "123456", "abc", "secret", "secret "}
                                                << QStringList{ok, ok, ok, ok, "两次密码输入不一致"};
    }

    void registrationChecks()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, errors);
        const auto found = RegisterPageState::check(fields[0], fields[1], fields[2], fields[3], fields[4]);
        // Compared as one list, so a failing row shows all five results together.
        QCOMPARE((QStringList{found.phone, found.code, found.username, found.password, found.confirmation}), errors);
    }

    void resetChecks_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("fields"); // identifier, code, new password, confirmation
        QTest::addColumn<QStringList>("errors");
        const QString ok = QString();
        const int sms = ForgotPasswordPageState::Sms;
        const int email = ForgotPasswordPageState::Email;
        QTest::newRow("sms empty") << sms << QStringList{"", "", "", ""}
                                   << QStringList{"请输入手机号", "请输入验证码", "请输入新密码", "请再次输入新密码"};
        // A lone blank counts as empty, and the email channel uses its own prompt.
        QTest::newRow("email empty") << email << QStringList{" ", "123456", "abcdefghi1", "abcdefghi1"}
                                     << QStringList{"请输入邮箱", ok, ok, ok};
        QTest::newRow("valid sms") << sms << QStringList{" 13800000000 ", " 123456 ", "abcdefghi1", "abcdefghi1"}
                                   << QStringList{ok, ok, ok, ok};
        QTest::newRow("no dot after at") << email << QStringList{"a@b", "123456", "abcdefghi1", "abcdefghi1"}
                                         << QStringList{"邮箱格式不正确", ok, ok, ok};
        QTest::newRow("blank in address") << email << QStringList{"a b@c.cn", "123456", "abcdefghi1", "abcdefghi1"}
                                          << QStringList{"邮箱格式不正确", ok, ok, ok};
        QTest::newRow("no-break space in address")
            << email << QStringList{QString::fromUtf8("a\u00a0b@c.cn"), "123456", "abcdefghi1", "abcdefghi1"}
            << QStringList{"邮箱格式不正确", ok, ok, ok};
        QTest::newRow("five digits") << sms << QStringList{"13800000000", "12345", "abcdefghi1", "abcdefghi1"}
                                     << QStringList{ok, "请输入 6 位验证码", ok, ok};
        // Reset is stricter than registration: at least 10 characters, with a letter and a digit.
        // Ten letters fail for lack of a digit, nine mixed fail on length, and a full-width digit
        // is not counted.
        const QString weak = QStringLiteral("密码至少 10 位，且必须包含字母和数字");
        QTest::newRow("ten letters") << sms << QStringList{"13800000000", "123456", "abcdefghij", "abcdefghij"}
                                     << QStringList{ok, ok, weak, ok};
        QTest::newRow("nine mixed") << sms << QStringList{"13800000000", "123456", "abcdefgh1", "abcdefgh1"}
                                    << QStringList{ok, ok, weak, ok};
        QTest::newRow("full-width digit") << sms << QStringList{"13800000000", "123456", "abcdefghi１", "abcdefghi１"}
                                          << QStringList{ok, ok, weak, ok};
        QTest::newRow("mismatch") << sms << QStringList{"13800000000", "123456", "abcdefghi1", "abcdefghi2"}
                                  << QStringList{ok, ok, ok, "两次输入的密码不一致"};
    }

    void resetChecks()
    {
        QFETCH(int, channel);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, errors);
        const auto found = ForgotPasswordPageState::check(ForgotPasswordPageState::ResetChannel(channel), fields[0],
                                                          fields[1], fields[2], fields[3]);
        QCOMPARE((QStringList{found.identifier, found.code, found.newPassword, found.confirmation}), errors);
    }

    void codeInputCountsTheServiceCooldownDown()
    {
        TestEnvironment env;
        signedOut(env);
        env.service().onSequence("POST", TestEnvironment::apiPath("/auth/sms/send"),
                                 {ScriptedReply::ok(R"({"cooldown":45})"), ScriptedReply::ok(R"({"cooldown":0})"),
                                  ScriptedReply::failure(1001, QStringLiteral("发送过于频繁"))});
        RegisterPageState page;
        SmsCodeInputState &input = *page.smsCode();
        // An hour-long interval keeps the timer from firing, so the test calls tick itself.
        input.countdownTimer().setTickInterval(3600 * 1000); // ticks by hand
        Messages messages;

        // With no phone number, the send only shows a prompt and no request goes out.
        input.sendCode(); // no number yet
        QCOMPARE(messages.texts(), QStringList{"请输入手机号"});
        page.setProperty("phone", " 13800000000 ");
        input.sendCode();
        // While the request is out, sending is set and the button is disabled.
        QVERIFY(input.sending());
        QVERIFY(!input.canSend());
        QTRY_COMPARE(input.countdown(), 45);
        QCOMPARE(input.buttonText(), QStringLiteral("45s"));
        QVERIFY(!input.canSend());
        QCOMPARE(messages.texts().last(), QStringLiteral("验证码已发送"));
        // Index 1, because the prompt took index 0.
        QCOMPARE(messages.kindOf(1), MessageService::Success);
        const auto sent = bodyOf(env.service().requestsTo(TestEnvironment::apiPath("/auth/sms/send")).first());
        QCOMPARE(sent.value("phone").toString(), QStringLiteral("13800000000"));
        QCOMPARE(sent.value("scene").toString(), QStringLiteral("register"));

        input.sendCode(); // still counting: nothing goes out
        QTest::qWait(scaledMs(20)); // nothing more: no second code goes out
        QCOMPARE(env.service().countOf(TestEnvironment::apiPath("/auth/sms/send")), 1);
        // 45 ticks bring 45 down to 0 and restore the button label.
        for (int i = 0; i < 45; ++i)
            input.countdownTimer().tick();
        QCOMPARE(input.countdown(), 0);
        QCOMPARE(input.buttonText(), QStringLiteral("获取验证码"));
        QVERIFY(input.canSend());

        // A cooldown of 0 is a failed send; a refusal too, and the button stays usable.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The spy is cleared on each pass. The first pass meets the cooldown-0 reply and the
            // second meets the refusal.
            messages.spy.clear();
            input.sendCode();
            QTRY_VERIFY(!input.sending());
            QCOMPARE(input.countdown(), 0);
            QVERIFY(input.canSend());
            QVERIFY(messages.texts().contains(QStringLiteral("验证码发送失败")));
        }
        // The refusal also reached the learner through the session.
        QVERIFY(messages.texts().contains(QStringLiteral("发送过于频繁")));
    }

    void countdownRunsOnItsTimer()
    {
        TestEnvironment env;
        RegisterPageState page;
        SmsCodeInputState &input = *page.smsCode();
        // With 5 ms ticks the countdown runs out on the real timer within the QTRY wait.
        input.countdownTimer().setTickInterval(5);
        input.startCountdown(0); // below 1: the default cooldown
        QCOMPARE(input.countdown(), 60);
        // Starting again with 3 replaces the 60 already running.
        input.startCountdown(3);
        QTRY_COMPARE(input.countdown(), 0);
        QVERIFY(input.canSend());
    }

    void registrationSendsTrimmedFieldsAndPasswordAsTyped()
    {
        TestEnvironment env;
        signedOut(env);
        env.service().on(
            "POST", TestEnvironment::apiPath("/auth/register"),
            ScriptedReply::ok(R"({"user":{"id":1,"nickname":"abc","vipLevel":"FREE"}})").withHeader("Jwt", "t1"));
        RegisterPageState page;
        page.setProperty("phone", " 13800000000 ");
        page.setProperty("code", "123456");
        // The user name is trimmed before sending, while the blank password is sent as typed.
        page.setProperty("username", " abc ");
        page.setProperty("password", "      ");
        page.setProperty("confirmation", "      ");
        page.submit();
        QTRY_COMPARE(authProvider().kind(), AuthNotifier::Authenticated);
        const auto sent = bodyOf(env.service().requestsTo(TestEnvironment::apiPath("/auth/register")).first());
        QCOMPARE(sent.value("phone").toString(), QStringLiteral("13800000000"));
        QCOMPARE(sent.value("username").toString(), QStringLiteral("abc"));
        QCOMPARE(sent.value("password").toString(), QStringLiteral("      "));
        QCOMPARE(sent.value("smsCode").toString(), QStringLiteral("123456"));
    }

    void onlyTheTopPageShowsSessionErrors()
    {
        TestEnvironment env;
        signedOut(env);
        env.service().on("POST", TestEnvironment::apiPath("/auth/register"),
                         ScriptedReply::failure(2001, QStringLiteral("验证码错误")));
        RegisterPageState hidden;
        // The inactive page is never submitted. A single Error message shows that a session error
        // reaches only the active page.
        hidden.setActive(false);
        RegisterPageState top;
        for (auto *page : {&hidden, &top}) {
            page->setProperty("phone", "13800000000");
            page->setProperty("code", "123456");
            page->setProperty("username", "abc");
            page->setProperty("password", "secret");
            page->setProperty("confirmation", "secret");
        }
        Messages messages;
        top.submit();
        QTRY_COMPARE(authProvider().kind(), AuthNotifier::Unauthenticated);
        QCOMPARE(messages.texts(), QStringList{"验证码错误"});
        QCOMPARE(messages.kindOf(0), MessageService::Error);
    }

    void resetSendsTheChannelAndGoesBackToLogin()
    {
        TestEnvironment env;
        signedOut(env);
        env.service().on("POST", TestEnvironment::apiPath("/auth/password/send-code"),
                         ScriptedReply::ok(R"({"cooldown":30})"));
        env.service().on("POST", TestEnvironment::apiPath("/auth/password/reset"),
                         ScriptedReply::json(R"({"ok":true})"));
        ForgotPasswordPageState page;
        page.countdownTimer().setTickInterval(3600 * 1000);
        page.switchChannel(ForgotPasswordPageState::Email);
        // The blanks around the address are trimmed before it is sent.
        page.setProperty("identifier", " A@B.cn ");
        Messages messages;
        page.sendCode();
        QTRY_COMPARE(page.countdown(), 30);
        QVERIFY(!page.canSendCode());
        QCOMPARE(messages.texts(), QStringList{"邮箱验证码已发送"});
        const auto sent =
            bodyOf(env.service().requestsTo(TestEnvironment::apiPath("/auth/password/send-code")).first());
        QCOMPARE(sent.value("channel").toString(), QStringLiteral("email"));

        // Back to sms during the countdown: the fields empty, the button usable at once.
        page.setProperty("code", "123456");
        // Switching channel clears the identifier and the code and stops the countdown.
        page.switchChannel(ForgotPasswordPageState::Sms);
        QCOMPARE(page.property("identifier").toString(), QString());
        QCOMPARE(page.property("code").toString(), QString());
        QCOMPARE(page.countdown(), 0);
        QVERIFY(page.canSendCode());

        page.setProperty("identifier", " 13800000000 ");
        page.setProperty("code", " 123456 ");
        // The identifier and the code are trimmed, but the new password keeps its leading blank.
        page.setProperty("newPassword", " abcdefghi1");
        page.setProperty("confirmation", " abcdefghi1");
        page.submit();
        // submitting is set as soon as submit is called, and code sending stays blocked until the
        // request ends.
        QVERIFY(page.submitting());
        QVERIFY(!page.canSendCode());
        QTRY_VERIFY(!page.submitting());
        const auto reset = bodyOf(env.service().requestsTo(TestEnvironment::apiPath("/auth/password/reset")).first());
        QCOMPARE(reset.value("channel").toString(), QStringLiteral("sms"));
        QCOMPARE(reset.value("identifier").toString(), QStringLiteral("13800000000"));
        QCOMPARE(reset.value("code").toString(), QStringLiteral("123456"));
        QCOMPARE(reset.value("newPassword").toString(), QStringLiteral(" abcdefghi1"));
        QCOMPARE(messages.texts().last(), QStringLiteral("密码重置成功，请重新登录"));
        // A successful reset leaves the session signed out.
        QCOMPARE(authProvider().kind(), AuthNotifier::Unauthenticated);
    }

    void aCodeForAnotherChannelStartsNoCountdown()
    {
        TestEnvironment env;
        signedOut(env);
        env.service().on("POST", TestEnvironment::apiPath("/auth/password/send-code"),
                         ScriptedReply::ok(R"({"cooldown":60})").afterMs(100));
        ForgotPasswordPageState page;
        page.setProperty("identifier", "13800000000");
        Messages messages;
        page.sendCode();
        QVERIFY(page.sendingCode());
        // The answer that arrives for sms after the switch to email starts no countdown, though
        // its success text is still shown.
        page.switchChannel(ForgotPasswordPageState::Email);
        QTRY_VERIFY(!page.sendingCode());
        QCOMPARE(page.countdown(), 0);
        QVERIFY(page.canSendCode());
        // The learner learns where the code went.
        QCOMPARE(messages.texts(), QStringList{"短信验证码已发送"});
    }

    void aFailedResetKeepsTheFields()
    {
        TestEnvironment env;
        signedOut(env);
        env.service().on("POST", TestEnvironment::apiPath("/auth/password/reset"),
                         ScriptedReply::failure(1005, QStringLiteral("验证码已过期")));
        ForgotPasswordPageState page;
        page.setProperty("identifier", "13800000000");
        page.setProperty("code", "123456");
        page.setProperty("newPassword", "abcdefghi1");
        page.setProperty("confirmation", "abcdefghi1");
        Messages messages;
        page.submit();
        QTRY_VERIFY(!page.submitting());
        QCOMPARE(messages.texts(), QStringList{"验证码已过期"});
        // The fields stay as typed after the service refuses.
        QCOMPARE(page.property("newPassword").toString(), QStringLiteral("abcdefghi1"));
        // A local refusal sends nothing.
        page.setProperty("code", "12345");
        page.submit();
        // A five-digit code is refused locally, setting codeError without sending any request.
        QCOMPARE(page.codeError(), QStringLiteral("请输入 6 位验证码"));
        QTest::qWait(scaledMs(20)); // nothing more: no reset goes out
        QCOMPARE(env.service().countOf(TestEnvironment::apiPath("/auth/password/reset")), 1);
    }
};

QTEST_GUILESS_MAIN(RegisterAndResetTest)
#include "tst_register_and_reset.moc"
