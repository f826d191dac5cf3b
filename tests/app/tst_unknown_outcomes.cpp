/*
 * Runs each of seven requests that create something against five ways of getting no usable answer,
 * and checks the same outcome for every pair. The learner is told the creation may have gone
 * through, the data it touched is read again, and the creating request is counted exactly once.
 * The data function builds the pairs as rows. The test function sets short client time-outs,
 * scripts the supporting reads for the row's creation and the broken reply for its creating
 * endpoint, then drives it through its page state or notifier. A QSignalSpy on MessageService
 * collects what is shown to the learner.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "features/ai/presentation/providers/AiProviders.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/family/presentation/providers/FamilyProviders.h"
#include "features/feedback/presentation/pages/FeedbackPageState.h"
#include "features/payment/presentation/pages/MembershipPageState.h"
#include "features/payment/presentation/providers/PaymentProviders.h"
#include "features/store/data/StoreRepository.h"
#include "features/store/presentation/pages/AddressEditDialogState.h"
#include "features/store/presentation/pages/StoreCartPageState.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// The seven creations paired with each broken reply; a value travels through the data table as an
// int.
enum class Creation { Order, MembershipPayment, Feedback, Binding, Registration, AiMessage, AddressSave };

// Scripts a login reply and waits for the login to finish, for the creations that need a signed-in
// learner.
void signIn(TestEnvironment &env)
{
    env.service().on("POST", "/api/v1/auth/login",
                     ScriptedReply::ok(R"({"user":{"id":7,"nickname":"小明","vipLevel":"FREE"}})"));
    await(authProvider().loginAsync(QStringLiteral("learner"), QStringLiteral("pw")));
}

QString lastShown(const QSignalSpy &shown)
{
    // The first argument of the newest message shown, or an empty string while none has been
    // shown.
    return shown.isEmpty() ? QString() : shown.last().at(0).toString();
}

} // namespace

// Lets ScriptedReply serve as a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(morvane::service::ScriptedReply)

// A request that creates something and gets no answer it can go by (the
// service kept it past the time-out, closed the connection after reading
// it, or its reply trickled past the deadline, came cut short or inflated
// past the bound) may have gone through: the learner is told so and where
// to look, the view it changed is read anew, and it is never sent a second
// time.
class UnknownOutcomesTest : public QObject
{
    Q_OBJECT
private slots:
    void noAnswerIsNotAFailure_data()
    {
        using service::Transport;
        QTest::addColumn<int>("creation");
        QTest::addColumn<ScriptedReply>("noAnswer");
        const std::pair<const char *, Creation> creations[] = {{"order", Creation::Order},
                                                               {"membership payment", Creation::MembershipPayment},
                                                               {"feedback", Creation::Feedback},
                                                               {"binding confirmation", Creation::Binding},
                                                               {"registration", Creation::Registration},
                                                               {"AI message", Creation::AiMessage},
                                                               {"address", Creation::AddressSave}};
        // A success as the service would send it, broken on the way.
        const ScriptedReply success = ScriptedReply::ok(R"({"id":9,"orderNo":"A1","text":"已收到"})");
        // A copy of the same success sent over the dripping transport with dripMs at 50, the row
        // whose reply comes past the deadline.
        ScriptedReply dripping = ScriptedReply(success).over(Transport::Drip);
        dripping.dripMs = 50;
        // The five broken replies; the last inflates to 24 MiB, 25,165,824 bytes, the row named as
        // past the bound.
        const std::pair<const char *, ScriptedReply> answers[] = {
            {"time-out", ScriptedReply::never()},
            {"closed after receiving", ScriptedReply::closed()},
            {"dripping past the deadline", dripping},
            {"cut short", ScriptedReply(success).over(Transport::Truncated)},
            {"inflating past the bound", ScriptedReply(success).compressed(24 * 1024 * 1024)}};
        for (const auto &[name, creation] : creations) {
            for (const auto &[how, answer] : answers) {
                // The AI message has time-outs of its own, a minute long.
                const bool slow = answer.neverAnswer || answer.transport == Transport::Drip;
                if (creation == Creation::AiMessage && slow)
                    continue;
                // 7 creations times 5 replies, less the 2 the AI message skips, gives 33 rows,
                // named like "order, cut short".
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, how))) << int(creation) << answer;
            }
        }
    }
    void noAnswerIsNotAFailure()
    {
        QFETCH(int, creation);
        QFETCH(ScriptedReply, noAnswer);
        TestEnvironment env;
        // Receive and answer limits of 400 and 800 ms, so the time-out and dripping rows end well
        // within the checks' waits.
        env.client().setTimeouts({.connectMs = 1000, .sendMs = 1000, .receiveMs = 400, .answerMs = 800});
        QSignalSpy shown(&MessageService::instance(), &MessageService::requested);

        switch (Creation(creation)) {
        case Creation::Order: {
            // A cart with one selected item, no default address, and a select call that works, so
            // checkout can start.
            env.service().on("GET", "/api/v1/store/cart",
                             ScriptedReply::ok(R"([{"id":1,"productTitle":"商品","productCount":1,"productPrice":10,)"
                                               R"("shouldPayPrice":10,"selected":true}])"));
            env.service().on("GET", "/api/v1/store/cart/summary", ScriptedReply::ok(R"({"totalPrice":10})"));
            env.service().on("GET", "/api/v1/store/addresses/default", ScriptedReply::ok("null"));
            env.service().on("POST", "/api/v1/store/cart/select", ScriptedReply::ok("null"));
            env.service().on("POST", "/api/v1/store/orders/create", noAnswer);
            StoreCartPageState page;
            page.loadData();
            // The first cart read, the baseline for the second read checked after the failure.
            QTRY_COMPARE(env.service().countOf("/api/v1/store/cart"), 1);
            QTRY_VERIFY(page.canStartCheckout());
            page.checkout(QString(), QString());
            QTRY_COMPARE(lastShown(shown), orderOutcomeUnknownMessage());
            // The message points to the learner's orders, where the order would show if it was
            // made.
            QVERIFY(lastShown(shown).contains("我的订单"));
            QTRY_COMPARE(env.service().countOf("/api/v1/store/cart"), 2); // the cart as it now is
            QTest::qWait(scaledMs(300)); // nothing more: the order is not sent again
            QCOMPARE(env.service().countOf("/api/v1/store/orders/create"), 1);
            // No payment is left marked as running.
            QVERIFY(!PaymentProviders::instance().paymentInProgress());
            break;
        }
        case Creation::MembershipPayment: {
            signIn(env);
            env.service().on("GET", "/api/v1/config/membershipprice",
                             ScriptedReply::ok(R"({"svip":{"year":{"price":399,"save":69}}})"));
            env.service().on("GET", "/api/v1/config/membershipcontent",
                             ScriptedReply::ok(R"({"free":[],"vip":[],"svip":["专属"]})"));
            env.service().on("GET", "/api/v1/member/groups",
                             ScriptedReply::ok(R"([{"memberGroupId":"21","flag":"svip","price":399}])"));
            env.service().on("POST", "/api/v1/pay/create", noAnswer);
            auto page = std::make_unique<MembershipPageState>();
            // Called by hand the way QML calls them on a created item, so the page loads its
            // prices and groups.
            page->classBegin();
            page->componentComplete();
            QTRY_COMPARE(page->status(), LoadKind::Loaded);
            page->buy(2);
            QTRY_VERIFY(lastShown(shown).contains("会员订单可能已经创建"));
            // The second read of the member groups is the view read anew.
            QTRY_COMPARE(env.service().countOf("/api/v1/member/groups"), 2);
            QTRY_COMPARE(page->status(), LoadKind::Loaded);
            QTest::qWait(scaledMs(300)); // nothing more: the payment is not created again
            QCOMPARE(env.service().countOf("/api/v1/pay/create"), 1);
            // No payment code is asked for after a creation with no known outcome.
            QCOMPARE(env.service().countOf("/api/v1/pay/wechatNative"), 0);
            // No plan is left marked as being bought.
            QVERIFY(page->purchasingKey().isEmpty());
            break;
        }
        case Creation::Feedback: {
            env.service().on("POST", "/api/v1/feedback", noAnswer);
            FeedbackPageState page;
            page.setTitle(QStringLiteral("题目"));
            page.setContent(QStringLiteral("第 3 题的样例不对"));
            page.submit();
            QTRY_VERIFY(lastShown(shown).contains("反馈可能已经提交"));
            // The form can be used again at once.
            QVERIFY(!page.submitting());
            QCOMPARE(page.content(), QStringLiteral("第 3 题的样例不对")); // nothing lost either way
            QTest::qWait(scaledMs(300)); // nothing more: the feedback is not sent again
            QCOMPARE(env.service().countOf("/api/v1/feedback"), 1);
            break;
        }
        case Creation::Binding: {
            signIn(env);
            env.service().on("GET", "/api/v1/family/children", ScriptedReply::ok("[]"));
            env.service().on("GET", "/api/v1/family/parents", ScriptedReply::ok("[]"));
            env.service().on("POST", "/api/v1/family/bindings/confirm", noAnswer);
            BindingConfirmNotifier &confirm = bindingConfirmProvider();
            confirm.loadBindingInfo(QStringLiteral("ABC123"));
            // Counted after loading, so the check below sees only the read that follows the
            // failure.
            const int membersRead = env.service().countOf("/api/v1/family/children");
            // The confirmation reports failure, leaving the notifier in its error kind with a
            // message that the binding may be done.
            QVERIFY(!await(confirm.confirmBinding()));
            QCOMPARE(confirm.kind(), BindingConfirmNotifier::Error);
            QVERIFY(confirm.message().contains("绑定可能已经完成"));
            QTRY_COMPARE(env.service().countOf("/api/v1/family/children"), membersRead + 1);
            QTest::qWait(scaledMs(300)); // nothing more: the binding is not confirmed again
            QCOMPARE(env.service().countOf("/api/v1/family/bindings/confirm"), 1);
            break;
        }
        case Creation::Registration: {
            env.service().on("POST", "/api/v1/auth/register", noAnswer);
            AuthNotifier &auth = authProvider();
            await(auth.registerAsync(QStringLiteral("13800000001"), QStringLiteral("xiaoming"),
                                     QStringLiteral("secret12"), QStringLiteral("123456")));
            QCOMPARE(auth.kind(), AuthNotifier::Error);
            QVERIFY(auth.errorMessage().contains("注册可能已经成功"));
            // The message also points to signing in, since the account may already exist.
            QVERIFY(auth.errorMessage().contains("登录"));
            QTest::qWait(scaledMs(300)); // nothing more: the registration is not sent again
            QCOMPARE(env.service().countOf("/api/v1/auth/register"), 1);
            break;
        }
        case Creation::AiMessage: {
            signIn(env);
            env.service().on("GET", "/api/v1/ai/conversations/detail",
                             ScriptedReply::ok(R"({"conversation":{"conversationId":"c1","title":"两数之和"},)"
                                               R"("messages":[]})"));
            env.service().on("GET", "/api/v1/ai/quota", ScriptedReply::ok(R"({"remaining":3})"));
            env.service().on("POST", "/api/v1/ai/message", noAnswer);
            ChatNotifier &chat = chatProvider(QStringLiteral("c1"));
            await(chat.loadConversation());
            const ChatSendResult result = await(chat.sendMessage(QStringLiteral("为什么超时？")));
            QVERIFY(!result.success); // so the page gives the text back
            QVERIFY2(result.message.value_or(QString()).contains("消息可能已经发送"),
                     qPrintable(result.message.value_or("none")));
            // The conversation is read a second time to show whether the message landed.
            QTRY_COMPARE(env.service().countOf("/api/v1/ai/conversations/detail"), 2);
            QTest::qWait(scaledMs(300)); // nothing more: the message is not sent again
            QCOMPARE(env.service().countOf("/api/v1/ai/message"), 1);
            break;
        }
        case Creation::AddressSave: {
            env.service().on("POST", "/api/v1/store/addresses/save", noAnswer);
            AddressEditDialogState dialog;
            QSignalSpy saved(&dialog, &AddressEditDialogState::saved);
            dialog.setUsername(QStringLiteral("小明"));
            dialog.setMobile(QStringLiteral("13800138000"));
            dialog.setDetail(QStringLiteral("中山路 1 号"));
            dialog.setRegion(QStringLiteral("广东省"), QStringLiteral("广州市"), QStringLiteral("天河区"));
            // The form is complete, so save goes ahead and sends the request.
            QVERIFY(dialog.save());
            QTRY_VERIFY(lastShown(shown).contains("地址可能已经保存"));
            QCOMPARE(saved.count(), 1); // the list is read again
            QTest::qWait(scaledMs(300)); // nothing more: the address is not saved again
            QCOMPARE(env.service().countOf("/api/v1/store/addresses/save"), 1);
            break;
        }
        }
    }
};

QTEST_MAIN(UnknownOutcomesTest)
#include "tst_unknown_outcomes.moc"
