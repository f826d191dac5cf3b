/*
 * Drives AuthNotifier through a TestEnvironment that scripts replies from a fake service, stores
 * tokens and moves the clock. Each test makes a fresh environment, reads the notifier from
 * authProvider and waits for its startup check to settle. It then calls login, logout, code
 * sending or password reset, and checks the kinds the notifier passes through, the requests the
 * service recorded and what stays in credential storage. The current user, isLoggedIn and
 * user-stats providers are checked where the notifier feeds them.
 */
#include "support/TestEnvironment.h"

#include "core/state/RootScope.h"
#include "features/auth/presentation/providers/AuthProviders.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// The user the scripted service returns for a profile request or inside a login reply.
const QByteArray userJson = R"({"id":1,"nickname":"Alice","vipLevel":"vip","avatarUrl":"/a/1.png"})";

// Every kind the notifier passed through, starting with the current one.
struct KindRecorder
{
    // The current kind is recorded first, then one entry per stateChanged, so repeated identical
    // kinds stay in order. The notifier is the connection's context object, so the connection ends
    // with it.
    explicit KindRecorder(AuthNotifier &notifier)
    {
        kinds << notifier.kind();
        QObject::connect(&notifier, &Holder::stateChanged, &notifier, [this, &notifier] { kinds << notifier.kind(); });
    }
    QList<AuthNotifier::Kind> kinds;
};

} // namespace

class AuthNotifierTest : public QObject
{
    Q_OBJECT
private slots:
    void startWithoutTokenMakesNoRequest()
    {
        TestEnvironment env;
        AuthNotifier &auth = authProvider();
        // Waits for the tokenless startup check to settle before recording begins.
        QTRY_COMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        KindRecorder recorder(auth);
        await(auth.checkAuthStatus());
        // A manual check still passes through Loading and back, yet sends no profile request.
        QCOMPARE(recorder.kinds,
                 (QList<AuthNotifier::Kind>{AuthNotifier::Unauthenticated, AuthNotifier::Loading,
                                            AuthNotifier::Unauthenticated}));
        QCOMPARE(env.service().countOf("/api/v1/users/me"), 0);
    }

    void startWithExpiredTokenClearsIt()
    {
        TestEnvironment env;
        env.storeToken("old");
        // One millisecond past the token lifetime, so the stored token is already expired at
        // startup.
        env.setNowMs(env.nowMs() + SecureStorage::tokenLifetimeMs + 1);
        AuthNotifier &auth = authProvider();
        QTRY_COMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        QCOMPARE(env.service().countOf("/api/v1/users/me"), 0);
        // The expired token is removed from storage, not just ignored.
        QVERIFY(!env.credentials().peek("jwt_token"));
    }

    void startWithValidToken_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("tokenKept");
        // Only replies that reject the token, an HTTP 401 or a 401 inside the reply envelope,
        // remove it. A closed connection or an unreadable user leaves it stored.
        QTest::newRow("user") << "user" << int(AuthNotifier::Authenticated) << true;
        QTest::newRow("http 401") << "401" << int(AuthNotifier::Unauthenticated) << false;
        QTest::newRow("envelope 401") << "env401" << int(AuthNotifier::Unauthenticated) << false;
        QTest::newRow("service down") << "down" << int(AuthNotifier::Unauthenticated) << true;
        // An id sent as text makes the user unreadable.
        QTest::newRow("malformed user") << "bad" << int(AuthNotifier::Unauthenticated) << true;
    }
    void startWithValidToken()
    {
        QFETCH(QString, reply);
        QFETCH(int, kind);
        QFETCH(bool, tokenKept);
        TestEnvironment env;
        env.storeToken("tok");
        if (reply == "user")
            env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(userJson));
        else if (reply == "401")
            env.service().on("GET", "/api/v1/users/me", ScriptedReply::json("{}", 401));
        else if (reply == "env401")
            env.service().on("GET", "/api/v1/users/me", ScriptedReply::failure(401, "expired"));
        else if (reply == "down")
            env.service().on("GET", "/api/v1/users/me", ScriptedReply::closed());
        else
            env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(R"({"id":"1"})"));
        AuthNotifier &auth = authProvider();
        QTRY_COMPARE(int(auth.kind()), kind);
        QCOMPARE(env.credentials().peek("jwt_token").has_value(), tokenKept);
        // The profile request carries the stored token in the Jwt header.
        QCOMPARE(env.service().requestsTo("/api/v1/users/me").first().header("Jwt"), QByteArray("tok"));
        if (reply == "user") {
            QCOMPARE(currentUserProvider().user()->nickname(), QString("Alice"));
            QCOMPARE(isLoggedInProvider().get(), true);
        }
    }

    void wrongPasswordThenClearError()
    {
        TestEnvironment env;
        AuthNotifier &auth = authProvider();
        QTRY_COMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        env.service().on("POST", "/api/v1/auth/login", ScriptedReply::failure(1001, "密码错误"));
        KindRecorder recorder(auth);
        auth.login("alice", "p+w");
        QTRY_COMPARE(auth.kind(), AuthNotifier::Error);
        QCOMPARE(auth.errorMessage(), QString("密码错误"));
        // A second identical failure notifies again.
        auth.login("alice", "p+w");
        // A second Error entry shows that stateChanged fires even when the kind and the message
        // repeat.
        QTRY_COMPARE(recorder.kinds.count(AuthNotifier::Error), 2);
        auth.clearError();
        QCOMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        // Only the first three recorded kinds are compared: the starting kind, Loading, then
        // Error.
        QCOMPARE(
            recorder.kinds.mid(0, 3),
            (QList<AuthNotifier::Kind>{AuthNotifier::Unauthenticated, AuthNotifier::Loading, AuthNotifier::Error}));
        const auto login = env.service().requestsTo("/api/v1/auth/login").first();
        // The plus sign survives form encoding: decoded, it reads back as p+w, not as a space.
        QCOMPARE(login.formFields().queryItemValue("password", QUrl::FullyDecoded), QString("p+w"));
        QCOMPARE(login.formFields().queryItemValue("account", QUrl::FullyDecoded), QString("alice"));
    }

    void successfulLoginCapturesTokenAndLoadsStats()
    {
        TestEnvironment env;
        AuthNotifier &auth = authProvider();
        auto &stats = userStatsProvider();
        QTRY_COMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        // current() holds an optional snapshot inside an optional. Flattening it with value_or
        // shows that nothing has been loaded yet.
        QVERIFY(!stats.current().value_or(std::nullopt));
        env.service().on("POST", "/api/v1/auth/login",
                         ScriptedReply::ok(R"({"user":)" + userJson + "}").withHeader("Jwt", "tok1"));
        env.service().on("GET", "/api/v1/users/stats", ScriptedReply::ok(R"({"score":"120","streakDays":3})"));
        auth.login("alice", "pw");
        QTRY_COMPARE(auth.kind(), AuthNotifier::Authenticated);
        QCOMPARE(env.credentials().peek("jwt_token"), std::optional<QString>("tok1"));
        QTRY_VERIFY(stats.current().has_value() && stats.current()->has_value());
        QCOMPARE((*stats.current())->score, 120);

        // updateUser notifies and reloads the statistics.
        const int statsCalls = env.service().countOf("/api/v1/users/stats");
        QSignalSpy userChanged(&currentUserProvider(), &Holder::stateChanged);
        // Passing back the same user still counts as a change: one notification and one more stats
        // request.
        auth.updateUser(auth.user());
        QCOMPARE(userChanged.count(), 1);
        QTRY_COMPARE(env.service().countOf("/api/v1/users/stats"), statsCalls + 1);
    }

    // A judgement changes the figures while a read of them is under way:
    // the reload is answered by a request sent after it, with the new score.
    void figuresReloadSendsAfterTheChange()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(userJson));
        // The first stats read is held for a scaled 1500 ms, while the second answers at once with
        // 20.
        env.service().onSequence(
            "GET", "/api/v1/users/stats",
            {ScriptedReply::ok(R"({"score":10})").afterMs(scaledMs(1500)), ScriptedReply::ok(R"({"score":20})")});
        auto &stats = userStatsProvider();
        QTRY_COMPARE(env.service().countOf("/api/v1/users/stats"), 1);
        // The first read is still waiting when the reload is asked for.
        QVERIFY(stats.loading());
        reloadUserStats();
        QTRY_VERIFY(stats.current().has_value() && stats.current()->has_value());
        // The first value held is 20, after exactly two requests: the reload sent a request of its
        // own rather than taking the answer already in flight.
        QCOMPARE((*stats.current())->score, 20);
        QCOMPARE(env.service().countOf("/api/v1/users/stats"), 2);
    }

    void updateUserOnlyWhileSignedIn()
    {
        TestEnvironment env;
        AuthNotifier &auth = authProvider();
        QTRY_COMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        QSignalSpy spy(&auth, &Holder::stateChanged);
        // While signed out, updateUser and clearError both leave the state alone and emit nothing.
        auth.updateUser(User(1, "x", {}, {}, VipLevel::Free, {}, false, false));
        auth.clearError(); // not in error: nothing
        QCOMPARE(spy.count(), 0);
    }

    void signOutWithoutNetwork()
    {
        TestEnvironment env;
        env.storeToken("tok");
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(userJson));
        AuthNotifier &auth = authProvider();
        QTRY_COMPARE(auth.kind(), AuthNotifier::Authenticated);
        QStringList invalidated;
        // Holders marked as a learner's are rebuilt, in the session's order.
        struct Probe : Holder
        {
            // Each probe appends its name to this shared list whenever build runs.
            QStringList *log;
            QString name;
            void build() override { *log << name; }
        };
        // read creates each learner-scoped holder once through RootScope, which runs build a first
        // time.
        for (const HolderKey &key :
             {HolderKey::learner("qsetListProvider", 7), HolderKey::learner("aiQuotaProvider", 0)}) {
            RootScope::instance().read<Probe>(key, [&, key] {
                auto probe = std::make_unique<Probe>();
                probe->log = &invalidated;
                probe->name = key.toString();
                return probe;
            });
        }
        // Drops the entries from the first build, so only rebuilds are counted.
        invalidated.clear();
        env.service().on("POST", "/api/v1/auth/logout", ScriptedReply::closed());
        bool failed = false;
        try {
            await(auth.logout());
        } catch (const RequestError &error) {
            // The closed connection surfaces as a RequestError with code -999. logout still
            // rejects, yet sign-out completes locally.
            failed = error.apiException().code() == -999;
        }
        QVERIFY(failed);
        QCOMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        QVERIFY(!env.credentials().peek("jwt_token"));
        // The rebuilds run in the reverse of the order the holders were created in here.
        QCOMPARE(invalidated, (QStringList{"aiQuotaProvider", "qsetListProvider"}));
        // The sign-out call itself still carried the token.
        QCOMPARE(env.service().requestsTo("/api/v1/auth/logout").first().header("Jwt"), QByteArray("tok"));
        QVERIFY(!currentUserProvider().hasUser());
    }

    void codesAndReset()
    {
        TestEnvironment env;
        AuthNotifier &auth = authProvider();
        QTRY_COMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        env.service().onSequence("POST", "/api/v1/auth/sms/send",
                                 {ScriptedReply::ok(R"({"cooldown":45})"), ScriptedReply::json(R"({"ok":true})"),
                                  ScriptedReply::ok(R"({"cooldown":"60"})"), ScriptedReply::failure(9, "太频繁")});
        QCOMPARE(await(auth.sendSmsCode("13800000000")), 45);
        // A reply with no cooldown field gives 60.
        QCOMPARE(await(auth.sendSmsCode("13800000000")), 60);
        QCOMPARE(await(auth.sendSmsCode("13800000000")), 0); // a text cooldown breaks the reply
        // A reply that cannot be read puts the notifier in Error.
        QCOMPARE(auth.kind(), AuthNotifier::Error);
        QCOMPARE(await(auth.sendSmsCode("13800000000")), 0);
        QCOMPARE(auth.errorMessage(), QString("太频繁"));
        // The body is compact JSON, with the scene fixed to register.
        QCOMPARE(env.service().requestsTo("/api/v1/auth/sms/send").first().body,
                 QByteArray(R"({"phone":"13800000000","scene":"register"})"));

        env.service().on("POST", "/api/v1/auth/password/send-code", ScriptedReply::ok(R"({"cooldown":30})"));
        // An email identifier is trimmed and lowercased, while the sms identifier below is only
        // trimmed and keeps its letters.
        QCOMPARE(await(auth.sendPasswordResetCode("email", "  Kid@Example.COM ")), 30);
        QCOMPARE(await(auth.sendPasswordResetCode("sms", " 138ABC ")), 30);
        const auto codes = env.service().requestsTo("/api/v1/auth/password/send-code");
        QCOMPARE(codes.at(0).body, QByteArray(R"({"channel":"email","identifier":"kid@example.com"})"));
        QCOMPARE(codes.at(1).body, QByteArray(R"({"channel":"sms","identifier":"138ABC"})"));

        env.service().onSequence("POST", "/api/v1/auth/password/reset",
                                 {ScriptedReply::json(R"({"ok":true})"), ScriptedReply::failure(3, "验证码错误")});
        // resetPassword resolves true on success, and false on refusal with the service's message
        // kept.
        QVERIFY(await(auth.resetPassword("sms", "138", "1234", "new")));
        QVERIFY(!await(auth.resetPassword("sms", "138", "0000", "new")));
        QCOMPARE(auth.errorMessage(), QString("验证码错误"));
    }

    void statsReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("score");
        QTest::newRow("integer") << QByteArray(R"({"data":{"score":7}})") << qint64(7);
        // A fractional score is cut toward zero.
        QTest::newRow("fraction cut") << QByteArray(R"({"data":{"score":7.9}})") << qint64(7);
        QTest::newRow("text") << QByteArray(R"({"data":{"score":"120"}})") << qint64(120);
        // Missing data, data that is not an object, or a score text that is not a number each read
        // as 0.
        QTest::newRow("no data") << QByteArray(R"({"ok":true})") << qint64(0);
        QTest::newRow("data not object") << QByteArray(R"({"data":[1]})") << qint64(0);
        QTest::newRow("bad text") << QByteArray(R"({"data":{"score":"x"}})") << qint64(0);
    }
    void statsReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, score);
        // fromBody takes the whole envelope and reads the score under data. The parsed value is
        // dereferenced, so each body here must be valid JSON.
        QCOMPARE(UserStatsSnapshot::fromBody(*json::parse(body)).score, score);
    }
};

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(AuthNotifierTest)
#include "tst_auth_notifier.moc"
