/*
 * Exercises the account page states (profile editing with avatar upload, password change and
 * feedback) against the scripted service, mostly after signing in the fixture learner. Messages
 * records every snack bar that MessageService is asked for as "kind:text", so tests compare
 * exactly what would be shown. TestCropper, installed by CropperScope, replaces the registered
 * ImageCropper with one that crops, cancels or throws, and the scope clears the registration when
 * it ends. Tests drive the pages through their public slots and async methods, wait with QTRY or
 * await, and then check the recorded requests, their JSON bodies and the router's location.
 */
#include "features/user/AccountFixtures.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouter.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/feedback/presentation/pages/FeedbackPageState.h"
#include "features/user/presentation/pages/ChangePasswordPageState.h"
#include "features/user/presentation/pages/EditProfilePageState.h"
#include "features/user/presentation/utils/ImageCropper.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Every snack bar asked for, as "kind:text".
struct Messages
{
    // Starts recording at construction, so only messages requested after this point count.
    Messages()
    {
        QObject::connect(&MessageService::instance(), &MessageService::requested, &context,
                         [this](const QString &text, MessageService::Kind kind, int) {
                             // The kind value indexes this table directly, so the order plain,
                             // error, success must follow MessageService::Kind's values.
                             static const char *names[] = {"plain", "error", "success"};
                             shown << QString::fromLatin1(names[kind]) + QLatin1Char(':') + text;
                         });
    }
    // The receiver of the connection; when it is destroyed with the Messages object, recording
    // stops.
    QObject context;
    QStringList shown;
};

// A cropper that does what the test says; a crop writes a JPEG of the
// picture's centre square beside it.
class TestCropper : public ImageCropper
{
public:
    enum Mode { Crop, Cancel, Fail };
    explicit TestCropper(Mode mode)
        : m_mode(mode)
    {
    }
    // Settings are recorded before the mode is checked, so cancelled and failing crops can still
    // be inspected; a crop cuts the centre square and saves it beside the source in the requested
    // format and quality.
    QCoro::Task<std::optional<QString>> crop(QString sourcePath, CropSettings settings) override
    {
        received = settings;
        if (m_mode == Fail)
            throw std::runtime_error("cropper crashed");
        if (m_mode == Cancel)
            co_return std::nullopt;
        const QImage picture(sourcePath);
        // For the 60 by 40 test picture the side is 40, taken from x 10 and y 0.
        const int side = qMin(picture.width(), picture.height());
        const QString out = sourcePath + QStringLiteral(".cropped.jpg");
        picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side)
            .save(out, settings.format.constData(), settings.quality);
        co_return out;
    }
    std::optional<CropSettings> received;

private:
    Mode m_mode;
};

// Registers the cropper for the scope's lifetime and then unregisters it, so no cropper leaks into
// the next test; an empty pointer leaves no cropper registered.
struct CropperScope
{
    explicit CropperScope(std::shared_ptr<ImageCropper> cropper) { ImageCropper::setRegistered(std::move(cropper)); }
    ~CropperScope() { ImageCropper::setRegistered(nullptr); }
};

// Reads the upload's file name from the multipart body: the text between filename=" (10
// characters) and the next quote.
QByteArray fileNameOf(const RecordedRequest &upload)
{
    const qsizetype at = upload.body.indexOf("filename=\"") + 10;
    return upload.body.mid(at, upload.body.indexOf('"', at) - at);
}

} // namespace

class AccountPagesTest : public QObject
{
    Q_OBJECT
private slots:
    // A crop uploads the cropped file; a cancel or a throwing cropper falls back to the picked
    // file with the same success message; without a cropper the picked file goes up and a plain
    // notice follows; a refused upload shows only the error.
    void avatarBranches_data()
    {
        QTest::addColumn<QString>("cropper"); // "crop", "cancel", "fail" or "none"
        QTest::addColumn<bool>("uploadOk");
        QTest::addColumn<QByteArray>("uploadedName");
        QTest::addColumn<QStringList>("messages");
        const QStringList ok{"success:头像更新成功"};
        QTest::newRow("cropped") << "crop" << true << QByteArray("pick.png.cropped.jpg") << ok;
        QTest::newRow("crop cancelled") << "cancel" << true << QByteArray("pick.png") << ok;
        QTest::newRow("cropper error") << "fail" << true << QByteArray("pick.png") << ok;
        QTest::newRow("no cropper") << "none" << true << QByteArray("pick.png")
                                    << QStringList{"success:头像更新成功",
                                                   "plain:当前平台暂不支持裁剪，已使用原图上传"};
        QTest::newRow("no cropper, refused")
            << "none" << false << QByteArray("pick.png") << QStringList{"error:头像更新失败"};
    }
    void avatarBranches()
    {
        QFETCH(QString, cropper);
        QFETCH(bool, uploadOk);
        QFETCH(QByteArray, uploadedName);
        QFETCH(QStringList, messages);
        TestEnvironment env;
        signInLearner(env);
        QTemporaryDir dir;
        const QString picked = dir.filePath("pick.png");
        // Not square, so a crop really changes the picture.
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(picked));
        env.service().on("POST", "/api/v1/avatar/upload",
                         uploadOk ? ScriptedReply::ok(R"({"url":"avatars/n.jpg"})")
                                  : ScriptedReply::failure(413, "图片太大"));
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(accountUserJson));
        std::shared_ptr<TestCropper> test;
        if (cropper != "none")
            test = std::make_shared<TestCropper>(cropper == "crop"         ? TestCropper::Crop
                                                     : cropper == "cancel" ? TestCropper::Cancel
                                                                           : TestCropper::Fail);
        // In the "none" row the pointer is empty, so no cropper is registered.
        CropperScope scope(test);
        Messages shown;
        EditProfilePageState page;
        page.uploadPickedAvatar(QUrl::fromLocalFile(picked));
        // The whole list is compared, so a message beyond the expected ones fails the row.
        QTRY_COMPARE(shown.shown, messages);

        const RecordedRequest upload = env.service().requestsTo("/api/v1/avatar/upload").at(0);
        QCOMPARE(fileNameOf(upload), uploadedName);
        if (cropper == "crop")
            QVERIFY(upload.body.contains("\r\n\r\n\xFF\xD8\xFF"));
        if (test) {
            // The settings the page asks for: its title, the five aspect presets in this order,
            // jpg at quality 90 and no size limit.
            const CropSettings settings = *test->received;
            QCOMPARE(settings.title, QString("裁剪头像"));
            using A = CropSettings::Aspect;
            QCOMPARE(settings.aspectPresets,
                     (QList<A>{A::Original, A::Square, A::Ratio3x2, A::Ratio4x3, A::Ratio16x9}));
            QCOMPARE(settings.format, QByteArray("jpg"));
            QCOMPARE(settings.quality, 90);
            QVERIFY(!settings.maxWidth && !settings.maxHeight);
        }
    }

    // The picker opens in Pictures, or at home without one; never in the
    // folder the program was started from.
    void avatarPickerFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        // Both variables point into the temporary home, so neither the real home nor the real
        // account's configuration can decide where Pictures is.
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        QCOMPARE(EditProfilePageState::pictureFolder(), QUrl::fromLocalFile(home.path()));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
        QCOMPARE(EditProfilePageState::pictureFolder(), QUrl::fromLocalFile(home.path() + "/Pictures"));
        qputenv("HOME", oldHome);
        // isNull tells an unset variable from an empty one, so an unset variable is unset again
        // rather than left set to empty.
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    void resultsAfterThePageClosedShowNothing()
    {
        TestEnvironment env;
        signInLearner(env);
        QTemporaryDir dir;
        const QString picked = dir.filePath("a.png");
        QImage(8, 8, QImage::Format_RGB32).save(picked);
        // The upload answers after 200 ms, well after the page below is destroyed.
        env.service().on("POST", "/api/v1/avatar/upload", ScriptedReply::ok(R"("avatars/n.png")").afterMs(200));
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(accountUserJson));
        Messages shown;
        auto page = std::make_unique<EditProfilePageState>();
        page->uploadPickedAvatar(QUrl::fromLocalFile(picked));
        page.reset();
        // The request to the user endpoint still arrives after the page is gone; the short wait
        // then lets any late message show up before the check.
        QTRY_COMPARE(env.service().countOf("/api/v1/users/me"), 1);
        QTest::qWait(scaledMs(50)); // nothing more: the late upload shows nothing
        QVERIFY(shown.shown.isEmpty());
    }

    void nicknameValidation_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("message");
        // The nickname is trimmed before it is measured, so blanks alone count as empty and " 明 "
        // is one character.
        QTest::newRow("empty") << ""
                               << "请输入昵称";
        QTest::newRow("blanks only") << "   "
                                     << "请输入昵称";
        QTest::newRow("one character in blanks") << " 明 "
                                                 << "昵称至少2个字符";
        QTest::newRow("two characters") << "小明"
                                        << "";
        // Counted in UTF-16 units: one emoji is two.
        QTest::newRow("one emoji") << "😀"
                                   << "";
    }
    void nicknameValidation()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, message);
        QCOMPARE(EditProfilePageState::validateNickname(nickname), message);
    }

    // Twenty emoji with skin-tone modifiers are accepted while one more character is refused, and
    // a refused offer leaves the nickname unchanged; a signature takes 100 characters but not 101.
    void fieldLimitsCountWhatTheLearnerSees()
    {
        TestEnvironment env;
        EditProfilePageState page;
        const QString twentyEmoji = QString("👍🏽").repeated(20); // 80 UTF-16 units
        QVERIFY(page.offerNickname(twentyEmoji));
        QVERIFY(!page.offerNickname(twentyEmoji + "a"));
        QCOMPARE(page.nickname(), twentyEmoji);
        QVERIFY(page.offerSignature(QString(100, 'x')));
        QVERIFY(!page.offerSignature(QString(101, 'x')));
    }

    void changeDetectionAndTrimmedSave()
    {
        TestEnvironment env;
        signInLearner(env);
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        // The edit page is pushed over /me, so a successful save has a place to return to.
        router.go("/me");
        router.push("/me/edit");
        EditProfilePageState page;
        page.setRouter(&router);
        // Completing the component fills the fields from the signed-in learner.
        page.componentComplete();
        QCOMPARE(page.nickname(), QString("小明"));
        QVERIFY(!page.changed());
        page.offerNickname("小明 ");
        // Changes are judged on the untrimmed text, while an empty signature differs from the
        // learner's "hi".
        QVERIFY(page.changed()); // a trailing blank is a change
        page.offerNickname("小明");
        QVERIFY(!page.changed());
        page.offerSignature("");
        QVERIFY(page.changed());

        env.service().on("POST", "/api/v1/users/profile", ScriptedReply::failure(1001, "昵称不可用"));
        Messages shown;
        page.offerNickname("  小明同学 ");
        await(page.saveProfileAsync());
        QCOMPARE(shown.shown, QStringList{"error:资料更新失败，请稍后重试"});
        // The saved nickname is trimmed, and the emptied signature is sent as an empty string
        // rather than left out.
        QCOMPARE(jsonBodyOf(env.service().requestsTo("/api/v1/users/profile").at(0)),
                 (QJsonObject{{"nickname", "小明同学"}, {"signature", ""}}));
        // A failed save stays on the edit page and clears the saving flag.
        QCOMPARE(router.currentLocation(), QString("/me/edit"));
        QVERIFY(!page.saving());

        env.service().on("POST", "/api/v1/users/profile",
                         ScriptedReply::ok(R"({"id":7,"nickname":"小明同学","vipLevel":"VIP"})"));
        await(page.saveProfileAsync());
        QCOMPARE(shown.shown.last(), QString("success:资料更新成功"));
        // A successful save returns to /me and updates the signed-in user.
        QCOMPARE(router.currentLocation(), QString("/me"));
        QCOMPARE(authProvider().user().nickname(), QString("小明同学"));
    }

    // An invalid nickname is reported on the field and nothing is sent.
    void invalidNicknameSendsNothing()
    {
        TestEnvironment env;
        signInLearner(env);
        EditProfilePageState page;
        page.componentComplete();
        page.offerNickname(" 明 ");
        await(page.saveProfileAsync());
        QCOMPARE(page.nicknameError(), QString("昵称至少2个字符"));
        QCOMPARE(env.service().countOf("/api/v1/users/profile"), 0);
    }

    // Length is checked before characters: 6 to 20 are allowed, and only letters, digits and
    // certain punctuation may appear.
    void newPasswordRules_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "请输入新密码";
        QTest::newRow("five") << "abc12"
                              << "密码至少6位";
        QTest::newRow("twenty-one") << QString(21, 'a') << "密码最多20位";
        QTest::newRow("six") << "abc123"
                             << "";
        QTest::newRow("twenty") << QString(20, 'a') << "";
        QTest::newRow("hyphen equals brackets") << "a-b=c[d]1"
                                                << "";
        // Twenty-two characters, so the length message comes first.
        QTest::newRow("every special") << "!@#$%^&*()_+-={};:,./?"
                                       << "密码最多20位";
        QTest::newRow("specials") << "!@#$%^&*()_+-={}"
                                  << "";
        QTest::newRow("blank") << "abc 123"
                               << "密码只能包含字母、数字和常用特殊字符";
        QTest::newRow("tilde") << "abc~123"
                               << "密码只能包含字母、数字和常用特殊字符";
        QTest::newRow("backslash") << "abc\\123"
                                   << "密码只能包含字母、数字和常用特殊字符";
        QTest::newRow("non-ascii") << "密码abc123"
                                   << "密码只能包含字母、数字和常用特殊字符";
        // A plain "$" would let a final line break through.
        QTest::newRow("trailing line break") << "abcdef\n"
                                             << "密码只能包含字母、数字和常用特殊字符";
        // "a b" is both too short and contains a blank; the length message wins.
        QTest::newRow("too short wins over characters") << "a b"
                                                        << "密码至少6位";
    }
    void newPasswordRules()
    {
        QFETCH(QString, password);
        QFETCH(QString, message);
        QCOMPARE(ChangePasswordPageState::validateNewPassword(password), message);
    }

    void passwordSubmission()
    {
        TestEnvironment env;
        signInLearner(env);
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.go("/me/password");
        ChangePasswordPageState page;
        page.setRouter(&router);

        // Every empty field says so at once; nothing is sent.
        page.changePassword();
        QCOMPARE(page.oldPasswordError(), QString("请输入原密码"));
        QCOMPARE(page.newPasswordError(), QString("请输入新密码"));
        QCOMPARE(page.confirmPasswordError(), QString("请确认新密码"));

        // The fields are Qt properties, set here as the page's form would set them.
        page.setProperty("oldPassword", " ");
        page.setProperty("newPassword", "abc123");
        page.setProperty("confirmPassword", "abc123 ");
        page.changePassword();
        // A blank old password counts as given, while the confirmation with a trailing blank does
        // not match, so nothing is sent.
        QCOMPARE(page.oldPasswordError(), QString());
        QCOMPARE(page.confirmPasswordError(), QString("两次输入的密码不一致"));
        QCOMPARE(env.service().countOf("/api/v1/users/password"), 0);

        env.service().on("POST", "/api/v1/users/password", ScriptedReply::failure(1002, "原密码错误").afterMs(100));
        Messages shown;
        page.setProperty("confirmPassword", "abc123");
        page.changePassword();
        // The refusal arrives after 100 ms, so the page is still submitting when the second call
        // comes.
        QVERIFY(page.submitting());
        page.changePassword(); // ignored while the first runs
        QTRY_VERIFY(!page.submitting());
        QCOMPARE(env.service().countOf("/api/v1/users/password"), 1);
        QCOMPARE(shown.shown, QStringList{"error:密码修改失败，请检查原密码是否正确"});
        // The old password goes untrimmed and the confirmation is not sent.
        QCOMPARE(jsonBodyOf(env.service().requestsTo("/api/v1/users/password").at(0)),
                 (QJsonObject{{"oldPassword", " "}, {"newPassword", "abc123"}}));

        // A change ends the session, as its tip says, and the login page follows.
        AppRouter &app = appRouterProvider();
        app.go("/me/password");
        env.service().on("POST", "/api/v1/users/password", ScriptedReply::ok("null"));
        env.service().on("POST", "/api/v1/auth/logout", ScriptedReply::ok("null"));
        await(page.changePasswordAsync());
        QCOMPARE(shown.shown.last(), QString("success:密码修改成功"));
        // A successful change logs out: one logout request, the provider becomes unauthenticated,
        // and the app router ends on /login.
        QTRY_COMPARE(authProvider().kind(), AuthNotifier::Unauthenticated);
        QCOMPARE(env.service().countOf("/api/v1/auth/logout"), 1);
        QTRY_COMPARE(app.currentLocation(), QString("/login"));
    }

    void feedback()
    {
        TestEnvironment env;
        signInLearner(env);
        FeedbackPageState page;
        Messages shown;

        // A blank title or blank content sends nothing and shows nothing.
        page.setTitle("   ");
        page.setContent("内容");
        await(page.submitAsync());
        page.setTitle("建议");
        page.setContent(" \n");
        await(page.submitAsync());
        QCOMPARE(env.service().countOf("/api/v1/feedback"), 0);
        QVERIFY(shown.shown.isEmpty());

        env.service().on("POST", "/api/v1/feedback", ScriptedReply::failure(1500, QStringLiteral("服务繁忙")));
        page.setTitle(" 建议 ");
        page.setContent("多一些题目\n");
        await(page.submitAsync());
        QCOMPARE(shown.shown.size(), 1);
        QVERIFY(shown.shown.at(0).startsWith("error:反馈提交失败："));
        // A failed submission keeps the fields as typed for another try.
        QCOMPARE(page.title(), QString(" 建议 ")); // kept for another try
        QVERIFY(!page.submitting());

        env.service().on("POST", "/api/v1/feedback", ScriptedReply::ok("null").afterMs(100));
        page.submit();
        page.submit(); // ignored while the first runs
        QTRY_VERIFY(!page.submitting());
        // Two in all: the failed one above and the first of these two.
        QCOMPARE(env.service().countOf("/api/v1/feedback"), 2);
        // Title and content are trimmed in the body, and success clears both fields.
        QCOMPARE(jsonBodyOf(env.service().requestsTo("/api/v1/feedback").last()),
                 (QJsonObject{{"title", "建议"}, {"content", "多一些题目"}}));
        QCOMPARE(shown.shown.last(), QString("plain:反馈已提交"));
        QVERIFY(page.title().isEmpty() && page.content().isEmpty());
    }
};

QTEST_MAIN(AccountPagesTest)
#include "tst_account_pages.moc"
