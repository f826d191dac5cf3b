/*
 * Tests the three family state holders directly, without pages: the members notifier that loads
 * children and parents, the invite-code notifier and the binding-confirm notifier, each taken from
 * its provider inside a TestEnvironment. Tests await the holders' async calls, record each state
 * kind they pass through with KindRecorder, and inspect the requests the service recorded,
 * comparing bodies as parsed JSON. The last test signs in through the auth holder and checks that
 * logout returns all three family holders to Initial and that a reply still in flight afterwards
 * changes nothing.
 */
#include "support/TestEnvironment.h"

#include "core/state/RootScope.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/family/presentation/providers/FamilyProviders.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Paths the service matches exactly; counts and recorded requests are looked up with the same
// strings.
const QString childrenPath = QStringLiteral("/api/v1/family/children");
const QString parentsPath = QStringLiteral("/api/v1/family/parents");
const QString unbindPath = QStringLiteral("/api/v1/family/unbind");
const QString invitePath = QStringLiteral("/api/v1/family/bindingsinvite");
const QString confirmPath = QStringLiteral("/api/v1/family/bindings/confirm");

// One child with bindingId 11, the id the unbind tests send back.
const QByteArray childrenJson =
    R"([{"bindingId":11,"userId":3,"nickname":"小红","relationType":2,"boundAt":1709625600000}])";
// Parents come wrapped in a "list" field and carry "id" rather than "bindingId"; the model still
// exposes that parent as bindingId 12.
const QByteArray parentsJson = R"({"list":[{"id":12,"nickname":"妈妈","createdAt":"2024-03-05T08:00:00"}]})";

// Scripts both list endpoints with one member each; on() answers every later request too, so
// reloads also succeed.
void scriptMembers(FakeService &service)
{
    service.on("GET", childrenPath, ScriptedReply::ok(childrenJson));
    service.on("GET", parentsPath, ScriptedReply::ok(parentsJson));
}

// Every kind a holder passes through after the recorder is made.
template<typename Notifier>
struct KindRecorder
{
    // Connects to Holder::stateChanged, so Notifier must derive from Holder; only changes after
    // construction are recorded, never the starting kind.
    explicit KindRecorder(Notifier &notifier)
    {
        QObject::connect(&notifier, &Holder::stateChanged, &notifier,
                         [this, &notifier] { kinds << int(notifier.kind()); });
    }
    QList<int> kinds;
};

// Parses a recorded body; a body that does not parse becomes a default json::value, so the
// comparison still runs and fails visibly.
json::value bodyOf(const RecordedRequest &request)
{
    return json::parse(request.body).value_or(json::value());
}

} // namespace

class FamilyStateTest : public QObject
{
    Q_OBJECT
private slots:
    void loadsBothListsInTheirOrder()
    {
        TestEnvironment env;
        scriptMembers(env.service());
        FamilyMembersNotifier &members = familyMembersProvider();
        QCOMPARE(members.kind(), FamilyMembersNotifier::Initial);
        // Made after the Initial check, so the recorded list starts at Loading.
        KindRecorder recorder(members);
        await(members.loadMembers());
        QCOMPARE(recorder.kinds, (QList<int>{FamilyMembersNotifier::Loading, FamilyMembersNotifier::Loaded}));
        // The model lists the parents first.
        FamilyMemberListModel *model = members.members();
        QCOMPARE(model->count() - model->parentCount(), 1);
        QCOMPARE(model->at(model->parentCount()).nickname, QStringLiteral("小红"));
        QCOMPARE(model->at(0).bindingId, 12);
        QVERIFY(model->at(0).role == FamilyRole::Parent);
        QCOMPARE(model->count(), 2);
        QCOMPARE(model->data(model->index(0), FamilyMemberListModel::SectionRole).toString(),
                 QStringLiteral("parents"));
        QCOMPARE(model->data(model->index(1), FamilyMemberListModel::NicknameRole).toString(), QStringLiteral("小红"));
        QVERIFY(!members.isEmpty());
    }

    void emptyListsAreLoadedAndEmpty()
    {
        TestEnvironment env;
        // A null children body and a parents object without "list" both count as empty lists, not
        // as errors.
        env.service().on("GET", childrenPath, ScriptedReply::ok("null"));
        env.service().on("GET", parentsPath, ScriptedReply::ok("{}"));
        FamilyMembersNotifier &members = familyMembersProvider();
        await(members.loadMembers());
        QCOMPARE(members.kind(), FamilyMembersNotifier::Loaded);
        QVERIFY(members.isEmpty());
    }

    // The error waits for both requests and carries the first failure to arrive.
    void errorTakesTheFirstFailureAfterBothFinished_data()
    {
        QTest::addColumn<int>("childrenDelay");
        QTest::addColumn<int>("parentsDelay");
        QTest::addColumn<QString>("message");
        // Delays are in ms before scaling; whichever failure arrives first supplies the message,
        // but Error waits until both replies are in.
        QTest::newRow("children first") << 0 << 400 << QStringLiteral("孩子列表失败");
        QTest::newRow("parents first") << 400 << 0 << QStringLiteral("家长列表失败");
    }

    void errorTakesTheFirstFailureAfterBothFinished()
    {
        QFETCH(int, childrenDelay);
        QFETCH(int, parentsDelay);
        QFETCH(QString, message);
        TestEnvironment env;
        env.service().on("GET", childrenPath,
                         ScriptedReply::failure(5001, "孩子列表失败").afterMs(scaledMs(childrenDelay)));
        env.service().on("GET", parentsPath,
                         ScriptedReply::failure(5002, "家长列表失败").afterMs(scaledMs(parentsDelay)));
        FamilyMembersNotifier &members = familyMembersProvider();
        members.reload();
        // Still loading while the slow reply is out: the wait stays below its delay, and both scale.
        QTest::qWait(scaledMs(200));
        QCOMPARE(members.kind(), FamilyMembersNotifier::Loading);
        QTRY_COMPARE(members.kind(), FamilyMembersNotifier::Error);
        QCOMPARE(members.message(), message);
    }

    void oneBadMemberFailsTheList()
    {
        TestEnvironment env;
        // A bindingId given as text rejects the whole list; the model stays empty and the message
        // is a generic bad-data text, not one from the service.
        env.service().on("GET", childrenPath, ScriptedReply::ok(R"([{"bindingId":"11"}])"));
        env.service().on("GET", parentsPath, ScriptedReply::ok("[]"));
        FamilyMembersNotifier &members = familyMembersProvider();
        await(members.loadMembers());
        QCOMPARE(members.kind(), FamilyMembersNotifier::Error);
        QCOMPARE(members.message(), QStringLiteral("服务返回的数据有误，请稍后重试"));
        QCOMPARE(members.members()->count(), 0);
    }

    void unbindReloadsOnlyAfterSuccess()
    {
        TestEnvironment env;
        scriptMembers(env.service());
        // The first unbind gets an ok envelope; the second fails.
        env.service().onSequence("POST", unbindPath,
                                 {ScriptedReply::json(R"({"ok":true})"), ScriptedReply::failure(4003, "不能解绑")});
        FamilyMembersNotifier &members = familyMembersProvider();
        await(members.loadMembers());

        // A successful unbind reloads, so children is fetched a second time; the body carries the
        // bindingId.
        QVERIFY(await(members.unbind(11)));
        QCOMPARE(env.service().countOf(childrenPath), 2);
        QCOMPARE(bodyOf(env.service().requestsTo(unbindPath).at(0)), json::parse(R"({"bindingId":11})").value());

        KindRecorder recorder(members);
        // A failed unbind returns false, changes no state (nothing recorded) and does not reload;
        // id 0 is still sent as given.
        QVERIFY(!await(members.unbind(0)));
        QCOMPARE(recorder.kinds, QList<int>{});
        QCOMPARE(env.service().countOf(childrenPath), 2);
        QCOMPARE(bodyOf(env.service().requestsTo(unbindPath).at(1)), json::parse(R"({"bindingId":0})").value());
    }

    void unbindIsTrueEvenWhenTheReloadFails()
    {
        TestEnvironment env;
        env.service().on("POST", unbindPath, ScriptedReply::json(R"({"ok":true})"));
        env.service().on("GET", childrenPath, ScriptedReply::failure(500, "忙"));
        env.service().on("GET", parentsPath, ScriptedReply::ok("[]"));
        FamilyMembersNotifier &members = familyMembersProvider();
        // The result reflects only the unbind request; the reload that follows fails and leaves
        // the list in Error.
        QVERIFY(await(members.unbind(3)));
        QCOMPARE(members.kind(), FamilyMembersNotifier::Error);
    }

    void generatesAnInviteCode()
    {
        TestEnvironment env;
        env.service().onSequence(
            "POST", invitePath,
            {ScriptedReply::ok(
                 "{\"inviteCode\":\"AB12CD\",\"qrPayload\":\"https://x/bind?c=AB12CD\",\"expiresIn\":600}"),
             ScriptedReply::failure(4001, "邀请码已过期")});
        InviteCodeNotifier &invite = inviteCodeProvider();
        KindRecorder recorder(invite);
        await(invite.generateInviteCode());
        QCOMPARE(recorder.kinds, (QList<int>{InviteCodeNotifier::Loading, InviteCodeNotifier::Loaded}));
        QCOMPARE(invite.code(), QStringLiteral("AB12CD"));
        QCOMPARE(invite.qrPayload(), QStringLiteral("https://x/bind?c=AB12CD"));
        const auto &loaded = std::get<InviteCodeLoaded>(invite.state());
        // At the test clock's now, remainingTime equals expiresIn in milliseconds: 600 s gives
        // 600000.
        QCOMPARE(loaded.code.remainingTime(env.nowMs()), 600000);
        // The invite POST carries neither a body nor a query.
        const RecordedRequest request = env.service().requestsTo(invitePath).first();
        QVERIFY(request.body.isEmpty());
        QVERIFY(request.query.isEmpty());

        await(invite.generateInviteCode());
        // A failed second generation drops the earlier code, so code() becomes empty.
        QCOMPARE(invite.kind(), InviteCodeNotifier::Error);
        QCOMPARE(invite.message(), QStringLiteral("邀请码已过期"));
        QCOMPARE(invite.code(), QString());
    }

    void confirmsABinding()
    {
        TestEnvironment env;
        env.service().onSequence("POST", confirmPath,
                                 {ScriptedReply::ok(R"({"bindingId":13,"nickname":"爸爸","relationType":1})"),
                                  ScriptedReply::failure(4001, "邀请码已过期")});
        BindingConfirmNotifier &confirm = bindingConfirmProvider();
        // Nothing to confirm yet: false, nothing sent, state kept.
        QVERIFY(!await(confirm.confirmBinding()));
        QCOMPARE(confirm.kind(), BindingConfirmNotifier::Initial);
        QCOMPARE(env.service().countOf(confirmPath), 0);

        KindRecorder recorder(confirm);
        // loadBindingInfo contacts no confirm endpoint: the code is readable at once and the state
        // passes through Loading to InfoLoaded.
        confirm.loadBindingInfo(QStringLiteral("AB12CD"));
        QCOMPARE(confirm.code(), QStringLiteral("AB12CD"));
        QVERIFY(await(confirm.confirmBinding()));
        QCOMPARE(recorder.kinds,
                 (QList<int>{BindingConfirmNotifier::Loading, BindingConfirmNotifier::InfoLoaded,
                             BindingConfirmNotifier::Loading, BindingConfirmNotifier::Success}));
        QCOMPARE(confirm.memberNickname(), QStringLiteral("爸爸"));
        QVERIFY(std::get<BindingConfirmSuccess>(confirm.state()).member.role == FamilyRole::Parent);
        QCOMPARE(bodyOf(env.service().requestsTo(confirmPath).at(0)),
                 json::parse(R"({"inviteCode":"AB12CD"})").value());

        // The empty code is sent as it is.
        confirm.loadBindingInfo(QString());
        QVERIFY(!await(confirm.confirmBinding()));
        QCOMPARE(confirm.kind(), BindingConfirmNotifier::Error);
        QCOMPARE(confirm.message(), QStringLiteral("邀请码已过期"));
        QCOMPARE(bodyOf(env.service().requestsTo(confirmPath).at(1)), json::parse(R"({"inviteCode":""})").value());

        // clear returns the holder to Initial after an error.
        confirm.clear();
        QCOMPARE(confirm.kind(), BindingConfirmNotifier::Initial);
    }

    // No learner's family data outlives the sign-out, and a reply that
    // arrives afterwards changes nothing.
    void signOutClearsAllThree()
    {
        TestEnvironment env;
        // With a token stored, the auth holder fetches the current user by itself and reaches
        // Authenticated.
        env.storeToken("tok");
        env.service().on("GET", "/api/v1/users/me",
                         ScriptedReply::ok(R"({"id":1,"nickname":"Alice","vipLevel":"vip","avatarUrl":"/a/1.png"})"));
        env.service().on("POST", "/api/v1/auth/logout", ScriptedReply::json(R"({"ok":true})"));
        scriptMembers(env.service());
        env.service().on("POST", invitePath, ScriptedReply::ok(R"({"inviteCode":"AB12CD"})"));
        AuthNotifier &auth = authProvider();
        QTRY_COMPARE(auth.kind(), AuthNotifier::Authenticated);

        FamilyMembersNotifier &members = familyMembersProvider();
        InviteCodeNotifier &invite = inviteCodeProvider();
        BindingConfirmNotifier &confirm = bindingConfirmProvider();
        await(members.loadMembers());
        await(invite.generateInviteCode());
        confirm.loadBindingInfo(QStringLiteral("AB12CD"));
        // Replaces the children reply with one delayed 300 ms, so the reload below is still in
        // flight during logout.
        env.service().on("GET", childrenPath, ScriptedReply::ok(childrenJson).afterMs(300));
        members.reload();

        // All three holders are back to Initial by the time logout's await returns.
        await(auth.logout());
        QCOMPARE(members.kind(), FamilyMembersNotifier::Initial);
        QCOMPARE(members.members()->count(), 0);
        QCOMPARE(invite.kind(), InviteCodeNotifier::Initial);
        QCOMPARE(confirm.kind(), BindingConfirmNotifier::Initial);
        QTest::qWait(scaledMs(500)); // nothing more: the late members land nowhere
        QCOMPARE(members.kind(), FamilyMembersNotifier::Initial);
    }
};

QTEST_MAIN(FamilyStateTest)
#include "tst_family_state.moc"
