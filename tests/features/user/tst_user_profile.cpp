/*
 * Tests the user feature against a scripted HTTP service, covering the repository's request bodies
 * and reply reading, and the profile notifier's state across saves, avatar uploads and sign-in
 * changes. Each test builds its own TestEnvironment and scripts replies by method and path. It
 * then drives the repository or notifier through the providers, awaits the result and checks the
 * recorded requests. The notifier's kind reaches Loaded only after a save or avatar change
 * succeeds, and sign-out sends it back to Initial. Avatar tests write real files into a temporary
 * directory because the upload reads the picture from disk.
 */
#include "features/user/AccountFixtures.h"

#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/user/presentation/providers/UserProviders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Writes the bytes under `name` in `dir` and returns the full path; a file that cannot be opened
// aborts the whole run through qFatal, so no test goes on without its fixture.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the fixture");
    file.write(bytes);
    return path;
}

} // namespace

class UserProfileTest : public QObject
{
    Q_OBJECT
private slots:
    void profileAndPasswordBodies()
    {
        TestEnvironment env;
        env.service().on("POST", "/api/v1/users/profile", ScriptedReply::ok(accountUserJson));
        env.service().on("POST", "/api/v1/users/password", ScriptedReply::ok("null"));
        UserRepository &repository = userRepositoryProvider();
        const User user = await(repository.updateProfile("小明", ""));
        QCOMPARE(user.nickname(), QString("小明"));
        // Both fields are sent even when the signature is empty, so an empty string reaches the
        // body rather than being dropped.
        QCOMPARE(jsonBodyOf(env.service().requestsTo("/api/v1/users/profile").at(0)),
                 (QJsonObject{{"nickname", "小明"}, {"signature", ""}}));

        // The new password is the first argument and the old one the second; surrounding spaces
        // and a one-space old password reach the body unchanged, so nothing is trimmed before
        // sending.
        await(repository.changePassword(" new-pw1 ", " "));
        const RecordedRequest request = env.service().requestsTo("/api/v1/users/password").at(0);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(jsonBodyOf(request), (QJsonObject{{"oldPassword", " "}, {"newPassword", " new-pw1 "}}));
    }

    void profileNeedsAnObject()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(R"("not a user")"));
        // A `data` that is a JSON string rather than an object makes getProfile fail with the
        // reader's type error instead of yielding a User.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(userRepositoryProvider().getProfile()));
    }

    void avatarIsOneFilePart()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        // The length 23 is the 8-byte PNG signature plus the 15 bytes of "-picture-bytes-", given
        // explicitly so every control byte is kept.
        const QByteArray picture("\x89PNG\r\n\x1a\n-picture-bytes-", 23);
        // A space and non-ASCII characters in the name check that the filename parameter carries
        // them as raw UTF-8, as built in `head` below.
        const QString path = writeFile(dir, "头像 1.png", picture);
        env.service().on("POST", "/api/v1/avatar/upload", ScriptedReply::ok(R"({"url":"avatars/n.png"})"));
        const auto address = await(userRepositoryProvider().uploadAvatar(path));
        QCOMPARE(address, std::optional<QString>("avatars/n.png"));

        const RecordedRequest request = env.service().requestsTo("/api/v1/avatar/upload").at(0);
        const QByteArray type = request.header("Content-Type");
        QVERIFY2(type.startsWith("multipart/form-data; boundary="), type);
        // The body's delimiter is two dashes plus the text after the header's '='; for example,
        // boundary=abc gives --abc.
        const QByteArray boundary = "--" + type.mid(type.indexOf('=') + 1);
        // One part, then the closing boundary.
        QCOMPARE(request.body.count(boundary), 2);
        QVERIFY(request.body.endsWith(boundary + "--\r\n"));
        const QByteArray head = "Content-Disposition: form-data; name=\"file\"; filename=\""
            + QString("头像 1.png").toUtf8() + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
        QVERIFY(request.body.contains(head + picture + "\r\n"));
        // No JSON part or header appears anywhere in the multipart body.
        QVERIFY(!request.body.contains("application/json"));
    }

    void avatarAddressRule_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // "<none>" or "<type error>"
        QTest::newRow("url") << QByteArray(R"({"data":{"url":"u","path":"p"}})") << "u";
        QTest::newRow("null url, path") << QByteArray(R"({"data":{"url":null,"path":"p"}})") << "p";
        QTest::newRow("src only") << QByteArray(R"({"data":{"src":"s"}})") << "s";
        // An empty url is still a string, so it wins over path and comes back as an empty address
        // instead of falling through.
        QTest::newRow("empty url still counts") << QByteArray(R"({"data":{"url":"","path":"p"}})") << "";
        // A text `data` is taken as the address itself.
        QTest::newRow("data text") << QByteArray(R"({"data":"avatars/n.jpg"})") << "avatars/n.jpg";
        QTest::newRow("empty object") << QByteArray(R"({"data":{}})") << "<none>";
        QTest::newRow("no data") << QByteArray(R"({"ok":true})") << "<none>";
        QTest::newRow("null data") << QByteArray(R"({"data":null})") << "<none>";
        QTest::newRow("number data") << QByteArray(R"({"data":5})") << "<none>";
        QTest::newRow("list data") << QByteArray(R"({"data":["u"]})") << "<none>";
        QTest::newRow("url a number") << QByteArray(R"({"data":{"url":5,"path":"p"}})") << "<type error>";
        QTest::newRow("path checked once url is null")
            << QByteArray(R"({"data":{"url":null,"path":[]}})") << "<type error>";
        // Once url is a string the reader stops, so a path of the wrong type is never looked at;
        // only a null url lets path be checked.
        QTest::newRow("text url hides a bad path") << QByteArray(R"({"data":{"url":"u","path":1}})") << "u";
    }
    void avatarAddressRule()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // Every row's body is valid JSON, so dereferencing the parse result holds; the reader gets
        // the whole envelope and finds `data` itself.
        const json::value parsed = *json::parse(body);
        if (expected == "<type error>") {
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, UserRepository::readAvatarAddress(parsed));
            return;
        }
        const auto address = UserRepository::readAvatarAddress(parsed);
        QCOMPARE(address, expected == "<none>" ? std::nullopt : std::optional<QString>(expected));
    }

    void avatarChangeReadsTheProfileAgain_data()
    {
        QTest::addColumn<QByteArray>("uploadReply");
        QTest::addColumn<bool>("meReadFails");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("profileReads");
        // Rows give the whole reply through ScriptedReply::json, so a refusal with ok false can be
        // scripted; profileReads counts GETs of /users/me, made only after an address was read.
        QTest::newRow("address") << QByteArray(R"({"ok":true,"data":{"path":"avatars/n.jpg"}})") << false << true << 1;
        QTest::newRow("empty text is an address") << QByteArray(R"({"ok":true,"data":""})") << false << true << 1;
        QTest::newRow("no address") << QByteArray(R"({"ok":true,"data":{}})") << false << false << 0;
        // A url of the wrong type ends as false with no re-read, not as an exception out of the
        // notifier.
        QTest::newRow("url a number") << QByteArray(R"({"ok":true,"data":{"url":5}})") << false << false << 0;
        QTest::newRow("refused") << QByteArray(R"({"ok":false,"code":413,"msg":"图片太大"})") << false << false << 0;
        // The upload succeeds but the re-read answers 500: one read is made, yet the result is
        // false and nothing changes.
        QTest::newRow("re-read fails") << QByteArray(R"({"ok":true,"data":"x"})") << true << false << 1;
    }
    void avatarChangeReadsTheProfileAgain()
    {
        QFETCH(QByteArray, uploadReply);
        QFETCH(bool, meReadFails);
        QFETCH(bool, result);
        QFETCH(int, profileReads);
        TestEnvironment env;
        signInLearner(env);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "a.jpg", "jpeg");
        env.service().on("POST", "/api/v1/avatar/upload", ScriptedReply::json(uploadReply));
        if (meReadFails)
            env.service().on("GET", "/api/v1/users/me", ScriptedReply::failure(500, QStringLiteral("忙"), 500));
        else
            env.service().on(
                "GET", "/api/v1/users/me",
                ScriptedReply::ok(R"({"id":7,"nickname":"小明","avatarUrl":"avatars/new.jpg","vipLevel":"VIP"})"));
        // The signed-in user before the change, compared whole on failing rows to show nothing was
        // written.
        const User before = authProvider().user();
        UserProfileNotifier &profile = userProfileProvider();

        QCOMPARE(await(profile.uploadAndUpdateAvatar(path)), result);
        QCOMPARE(env.service().countOf("/api/v1/users/me"), profileReads);
        QCOMPARE(profile.kind(), result ? UserProfileNotifier::Loaded : UserProfileNotifier::Initial);
        if (result)
            QVERIFY(authProvider().user().avatarUrlText().endsWith("/avatars/new.jpg"));
        else
            QCOMPARE(authProvider().user(), before);
    }

    void missingPictureFailsWithoutARequest()
    {
        TestEnvironment env;
        signInLearner(env);
        // The missing file is caught before any upload request goes out.
        QCOMPARE(await(userProfileProvider().uploadAndUpdateAvatar("/nonexistent/a.jpg")), false);
        QCOMPARE(env.service().countOf("/api/v1/avatar/upload"), 0);
    }

    void refusedProfileSaveKeepsTheSession()
    {
        TestEnvironment env;
        signInLearner(env);
        // A failure reply makes the notifier return false instead of throwing, leaving the session
        // user and its own kind untouched.
        env.service().on("POST", "/api/v1/users/profile", ScriptedReply::failure(1001, "昵称不可用"));
        QCOMPARE(await(userProfileProvider().updateProfile("新名字", "新签名")), false);
        QCOMPARE(authProvider().user().nickname(), QString("小明"));
        QCOMPARE(authProvider().user().signatureText(), QString("hi"));
        QCOMPARE(userProfileProvider().kind(), UserProfileNotifier::Initial);

        env.service().on("POST", "/api/v1/users/profile",
                         ScriptedReply::ok(R"({"id":7,"nickname":"新名字","signature":"新签名","vipLevel":"VIP"})"));
        QCOMPARE(await(userProfileProvider().updateProfile("新名字", "新签名")), true);
        QCOMPARE(authProvider().user().nickname(), QString("新名字"));
        QCOMPARE(userProfileProvider().kind(), UserProfileNotifier::Loaded);
    }

    // Signed out while the save was on its way: the save stood, the session
    // stays signed out and the state is not touched.
    void saveFinishingAfterSignOut()
    {
        TestEnvironment env;
        signInLearner(env);
        env.service().on("POST", "/api/v1/auth/logout", ScriptedReply::ok("null"));
        // The 300 ms delay keeps the save in flight while the logout completes first.
        env.service().on("POST", "/api/v1/users/profile", ScriptedReply::ok(accountUserJson).afterMs(300));
        UserProfileNotifier &profile = userProfileProvider();
        // The save is started here but awaited only after sign-out.
        auto saving = profile.updateProfile("小明", "");
        await(authProvider().logout());
        QCOMPARE(await(std::move(saving)), true);
        QCOMPARE(authProvider().kind(), AuthNotifier::Unauthenticated);
        QCOMPARE(profile.kind(), UserProfileNotifier::Initial);
    }

    void signOutResetsAndSignInKeeps()
    {
        TestEnvironment env;
        signInLearner(env);
        env.service().on("POST", "/api/v1/users/profile", ScriptedReply::ok(accountUserJson));
        env.service().on("POST", "/api/v1/auth/logout", ScriptedReply::ok("null"));
        UserProfileNotifier &profile = userProfileProvider();
        QVERIFY(await(profile.updateProfile("小明", "hi")));
        QCOMPARE(profile.kind(), UserProfileNotifier::Loaded);

        await(authProvider().logout());
        QCOMPARE(profile.kind(), UserProfileNotifier::Initial);
        // A save while signed out still succeeds and sets Loaded again.
        QVERIFY(await(profile.updateProfile("小明", "hi")));
        QCOMPARE(profile.kind(), UserProfileNotifier::Loaded);
        signInLearner(env);
        // Signing in does not reset the notifier; only sign-out does.
        QCOMPARE(profile.kind(), UserProfileNotifier::Loaded);
    }
};

// QTEST_MAIN supplies main() and runs each private slot; the moc include provides the Q_OBJECT
// code for a class declared in a .cpp file.
QTEST_MAIN(UserProfileTest)
#include "tst_user_profile.moc"
