/*
 * Tests the settings page state and ConfigRepository against a scripted service in
 * TestEnvironment. It covers how the last-version config is read field by field, how other config
 * endpoints filter what they reply, how the version tile picks its subtitle and tap action, and
 * how preference loads and saves report through MessageService. Each test builds its own
 * TestEnvironment and registers replies on env.service() before the page needs them, then waits
 * with QTRY_COMPARE while the event loop runs. URL opening is swapped for a recording opener
 * through UrlLauncher::setOpenerForTests and reset to an empty opener before any assertion.
 */
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "core/utils/UrlLauncher.h"
#include "features/preferences/data/ConfigRepository.h"
#include "features/preferences/presentation/providers/PreferenceProviders.h"
#include "features/settings/presentation/pages/SettingsPageState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Turns an endpoint such as "/config/lastversion" into the full path that the scripted service is
// keyed on, through TestEnvironment::apiPath.
QString api(const char *path)
{
    return TestEnvironment::apiPath(QString::fromLatin1(path));
}

// A version document; its upgrade link is given apart (no "//" in raw
// strings: moc takes them for comments).
QByteArray versionJson(QJsonObject fields, const QString &upgradeUrl)
{
    // insert overwrites any upgradeUrl already present in fields, and Compact gives the one-line
    // JSON that is used as the reply body.
    fields.insert("upgradeUrl", upgradeUrl);
    return QJsonDocument(fields).toJson(QJsonDocument::Compact);
}

// Collects the first argument of each captured requested signal as text, in emit order, so a test
// can compare every shown message as one list; an empty spy gives an empty list.
QStringList shownTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const auto &call : spy)
        texts << call.at(0).toString();
    return texts;
}

// The version tile after the service answered `config`.
struct VersionPage
{
    // Declared before page so it is built first and destroyed last: the page is torn down while
    // the environment it talks to still exists.
    TestEnvironment env;
    std::unique_ptr<SettingsPageState> page;

    // The route is registered before the page is created so its version request is answered by
    // config; QTRY_COMPARE spins the event loop until the state is VersionLoaded, or fails the
    // test on timeout.
    explicit VersionPage(const QByteArray &config)
    {
        env.service().on("GET", api("/config/lastversion"), ScriptedReply::ok(config));
        page = std::make_unique<SettingsPageState>();
        QTRY_COMPARE(page->versionState(), SettingsPageState::VersionLoaded);
    }
};

} // namespace

class SettingsPageTest : public QObject
{
    Q_OBJECT
private slots:
    // enabled is taken only from a JSON true, so "true" and 1 give false. versionCode comes from a
    // whole number or a string of digits ("131" gives 131). A fraction, 130.0 with its decimal
    // point, a letter, or data that is not an object all give the default 0.
    void versionReadingRules_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("versionCode");
        QTest::newRow("all there") << QByteArray(R"({"enabled":true,"versionCode":131,"latestVersion":" 1.1 "})")
                                   << true << 131;
        QTest::newRow("enabled as text") << QByteArray(R"({"enabled":"true"})") << false << 0;
        QTest::newRow("enabled as 1") << QByteArray(R"({"enabled":1})") << false << 0;
        QTest::newRow("code as digits") << QByteArray(R"({"versionCode":"131"})") << false << 131;
        QTest::newRow("code with a fraction") << QByteArray(R"({"versionCode":131.5})") << false << 0;
        QTest::newRow("code written 130.0") << QByteArray(R"({"versionCode":130.0})") << false << 0;
        QTest::newRow("code with a letter") << QByteArray(R"({"versionCode":"13a"})") << false << 0;
        QTest::newRow("data not an object") << QByteArray(R"([1,2])") << false << 0;
    }

    void versionReadingRules()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, enabled);
        QFETCH(int, versionCode);
        // fromJson takes a pointer to the parsed value; for "[1,2]" the value is an array and both
        // fields keep their defaults.
        const auto parsed = json::parse(data);
        const LastVersionConfig config = LastVersionConfig::fromJson(&*parsed);
        QCOMPARE(config.enabled, enabled);
        QCOMPARE(config.versionCode, versionCode);
    }

    // A lastversion reply whose latestVersion is a number makes getLastVersion throw, which await
    // passes on as std::exception.
    void configReadsOfTheService()
    {
        TestEnvironment env;
        ConfigRepository repository(env.client());
        env.service().on("GET", api("/config/lastversion"), ScriptedReply::ok(R"({"latestVersion":130})"));
        QVERIFY_THROWS_EXCEPTION(std::exception, await(repository.getLastVersion()));

        env.service().on("GET", api("/config/ai_quick_questions"),
                         ScriptedReply::ok(R"({"questions":["a","",42," "]})"));
        // Empty strings are dropped, while a whitespace-only " " is kept and the number 42 becomes
        // "42"; a reply that is a bare string throws.
        QCOMPARE(await(repository.getAiQuickQuestions()), (QStringList{"a", "42", " "}));
        env.service().on("GET", api("/config/ai_quick_questions"), ScriptedReply::ok("\"list\""));
        QVERIFY_THROWS_EXCEPTION(std::exception, await(repository.getAiQuickQuestions()));

        // A blank imageUrl gives an empty QString, and so does a reply that carries no imageUrl at
        // all.
        env.service().on("GET", api("/config/wechat_kefu_qrcode"), ScriptedReply::ok(R"({"imageUrl":"  "})"));
        QCOMPARE(await(repository.getWechatKefuQrcode()), QString());
        env.service().on("GET", api("/config/wechat_kefu_qrcode"), ScriptedReply::json(R"({"ok":true})"));
        QCOMPARE(await(repository.getWechatKefuQrcode()), QString());

        // The service's key order stays; unreadable prices are 0.
        env.service().on(
            "GET", api("/config/membershipprice"),
            ScriptedReply::ok(R"({"vip":{"year":{"price":168},"month":{"price":"19.9","save":null},"odd":5,"inf":)"
                              R"({"price":"inf"}},"svip":[]})"));
        // "odd":5 is not an object yet still makes a plan, so there are 4 plans. The text "19.9"
        // reads as 19.9, a null save reads as 0, the text "inf" reads as 0 rather than infinity,
        // and svip as an array gives no plans.
        const MembershipPrice price = await(repository.getMembershipPrice());
        QCOMPARE(price.vip.plans.size(), 4);
        QCOMPARE(price.vip.plans[0].first, QStringLiteral("year"));
        QCOMPARE(price.vip.plan("month")->price, 19.9);
        QCOMPARE(price.vip.plan("month")->save, 0.0);
        QCOMPARE(price.vip.plan("odd")->price, 0.0);
        QCOMPARE(price.vip.plan("inf")->price, 0.0);
        QVERIFY(price.svip.plans.isEmpty());

        // free keeps "a" and turns 1 into "1" but drops "". vip given as a string and svip left
        // absent both give empty lists.
        env.service().on("GET", api("/config/membershipcontent"),
                         ScriptedReply::ok(R"({"free":["a","",1],"vip":"x"})"));
        const MembershipContent content = await(repository.getMembershipContent());
        QCOMPARE(content.free, (QStringList{"a", "1"}));
        QVERIFY(content.vip.isEmpty());
        QVERIFY(content.svip.isEmpty());
    }

    // Sizes below and above the offered range clamp to 12 and 24, and an exact offered size is
    // kept. Rows that land midway between two choices expect the smaller one, as the 12.5 row
    // states.
    void closestFontSize_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("choice");
        QTest::newRow("17") << 17.0 << 16;
        QTest::newRow("19") << 19.0 << 18;
        QTest::newRow("11") << 11.0 << 12;
        QTest::newRow("30") << 30.0 << 24;
        QTest::newRow("tie goes to the smaller") << 12.5 << 12;
        QTest::newRow("exact") << 20.0 << 20;
    }

    void closestFontSize()
    {
        QFETCH(double, size);
        QFETCH(int, choice);
        QCOMPARE(SettingsPageState::closestEditorFontSize(size), choice);
    }

    // canUpgrade needs enabled and a versionCode above the running build, which is 130 as the
    // subtitle shows. An empty subtitle cell means the subtitle is not checked. An empty
    // tapMessage means the tap opens the link and shows nothing. A disabled upgrade shows its own
    // subtitle, yet tapping still says the app is up to date. file: and javascript: links still
    // count as upgradable, but the tap refuses them with an invalid-address message and opens
    // nothing.
    void versionTile_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("canUpgrade");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("tapMessage");
        QTest::newRow("same build") << versionJson({{"enabled", true}, {"versionCode", 130}}, "https://x.cn/d") << false
                                    << "当前已是最新版本"
                                    << "当前已是最新版本";
        // The subtitle joins the current version with its code, the latest version with its code,
        // and then upgradeNote, with newlines between them.
        QTest::newRow("newer build") << versionJson(
            {{"enabled", true}, {"versionCode", 131}, {"latestVersion", "1.1"}, {"upgradeNote", "更快"}},
            "https://x.cn/d") << true << "当前版本 1.0.3 (130)\n最新版本 1.1 (131)\n更快"
                                     << "";
        QTest::newRow("not open") << versionJson({{"enabled", false}, {"versionCode", 200}}, "https://x.cn/d") << false
                                  << "当前未开放升级"
                                  << "当前已是最新版本";
        QTest::newRow("file address") << versionJson({{"enabled", true}, {"versionCode", 131}}, "file:///etc/passwd")
                                      << true << ""
                                      << "升级地址无效";
        QTest::newRow("script address") << versionJson({{"enabled", true}, {"versionCode", 131}}, "javascript:alert(1)")
                                        << true << ""
                                        << "升级地址无效";
    }

    void versionTile()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, canUpgrade);
        QFETCH(QString, subtitle);
        QFETCH(QString, tapMessage);
        VersionPage version(config);
        SettingsPageState &page = *version.page;
        QCOMPARE(page.canUpgrade(), canUpgrade);
        if (!subtitle.isEmpty())
            QCOMPARE(page.versionSubtitle(), subtitle);
        QList<QUrl> opened;
        // The opener records each URL and reports success, so no real browser starts. It is reset
        // to {} before the comparisons: the lambda captures the local opened list, and a failing
        // QCOMPARE returns before any later reset would run.
        UrlLauncher::setOpenerForTests([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        page.tapVersionTile();
        UrlLauncher::setOpenerForTests({});
        QCOMPARE(shownTexts(messages), tapMessage.isEmpty() ? QStringList() : QStringList{tapMessage});
        // Exactly one URL is opened when no message is expected, and none otherwise.
        QCOMPARE(opened.size(), tapMessage.isEmpty() ? 1 : 0);
    }

    // An opener returning false is turned into the "cannot open upgrade link" message;
    // openUpgradeUrl is called directly here instead of through the tile.
    void aBrowserThatRefusesIsSaid()
    {
        VersionPage version(versionJson({{"enabled", true}, {"versionCode", 131}}, "https://x.cn/d"));
        UrlLauncher::setOpenerForTests([](const QUrl &) { return false; });
        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        version.page->openUpgradeUrl();
        UrlLauncher::setOpenerForTests({});
        QCOMPARE(shownTexts(messages), QStringList{"无法打开升级链接"});
    }

    void aFailedCheckIsRetriedByATap()
    {
        TestEnvironment env;
        // The first request gets a 500 failure and the second succeeds; versionCode 1 is below the
        // running build, so it later reads as up to date.
        env.service().onSequence("GET", api("/config/lastversion"),
                                 {ScriptedReply::failure(500, QStringLiteral("忙"), 500),
                                  ScriptedReply::ok(R"({"enabled":true,"versionCode":1})")});
        SettingsPageState page;
        // Right after construction, before any reply, the subtitle already says the check is in
        // progress.
        QCOMPARE(page.versionSubtitle(), QStringLiteral("正在检查更新..."));
        QTRY_COMPARE(page.versionState(), SettingsPageState::VersionFailed);
        QCOMPARE(page.versionSubtitle(), QStringLiteral("检查更新失败，点击重试"));
        page.tapVersionTile();
        // In the failed state a tap restarts the check at once: the state is VersionLoading
        // immediately, without waiting for the event loop.
        QCOMPARE(page.versionState(), SettingsPageState::VersionLoading);
        QTRY_COMPARE(page.versionState(), SettingsPageState::VersionLoaded);
        QCOMPARE(page.versionSubtitle(), QStringLiteral("当前已是最新版本"));
    }

    // uiTheme "DARK" maps to ThemeModeNotifier::Dark. The language list keeps the first entry for
    // a repeated id "python3" and drops the later one, so 2 remain, named as first given.
    // selectedLanguage is the index of defaultLang in that list, so "cpp" is 1.
    void preferencesAndSaves()
    {
        TestEnvironment env;
        env.service().on("GET", api("/preferences"), ScriptedReply::ok(R"({"uiTheme":"DARK","defaultLang":"cpp"})"));
        env.service().on("GET", api("/runs/languages"),
                         ScriptedReply::ok(R"({"languages":[{"id":"python3","name":"Python 3"},)"
                                           R"({"id":"cpp","name":"C++"},{"id":"python3","name":"Python again"}]})"));
        env.service().on("POST", api("/preferences/save"), ScriptedReply::json(R"({"ok":true})"));
        SettingsPageState page;
        QTRY_COMPARE(page.themeMode(), int(ThemeModeNotifier::Dark));
        QTRY_COMPARE(page.languages().size(), 2);
        QCOMPARE(page.languages().at(0).toMap().value("name").toString(), QStringLiteral("Python 3"));
        QCOMPARE(page.selectedLanguage(), 1);

        QSignalSpy messages(&MessageService::instance(), &MessageService::requested);
        page.saveDefaultLang(QStringLiteral("python3"));
        // The selection moves to python3 (index 0) as soon as saveDefaultLang is called, while the
        // confirmation message only appears after the save reply.
        QCOMPARE(page.selectedLanguage(), 0);
        QTRY_COMPARE(shownTexts(messages), QStringList{"默认编程语言已保存"});
        const auto saved = env.service().requestsTo(api("/preferences/save"));
        // The last save request's body holds only the changed field, defaultLang.
        QCOMPARE(QJsonDocument::fromJson(saved.last().body).object(), (QJsonObject{{"defaultLang", "python3"}}));

        page.saveEditorFontSize(18);
        QCOMPARE(page.fontSizeChoice(), 18);
        page.saveThemeMode(ThemeModeNotifier::System);
        QCOMPARE(themeModeProvider().mode(), ThemeModeNotifier::System);
        // mid(1) skips the language message already shown; the font-size and theme saves each add
        // one message, in call order, and the theme also updates themeModeProvider.
        QCOMPARE(shownTexts(messages).mid(1), (QStringList{"编辑器字体大小已更新", "主题设置已更新"}));

        // A failed save says nothing and keeps the choice.
        messages.clear();
        // ScriptedReply::closed ends the save without an answer; a fixed wait follows because the
        // absence of a message cannot be polled with QTRY, and scaledMs scales that wait.
        env.service().on("POST", api("/preferences/save"), ScriptedReply::closed());
        page.saveDefaultLang(QStringLiteral("cpp"));
        QTest::qWait(scaledMs(100)); // nothing more: the failed save says nothing
        QVERIFY(!shownTexts(messages).contains(QStringLiteral("默认编程语言已保存")));
        QCOMPARE(page.defaultLang(), QStringLiteral("cpp"));
    }

    // A reply whose theme is not text fails to read: the language it also
    // carries is not taken either.
    void anUnreadablePreferenceReplyChangesNothing()
    {
        TestEnvironment env;
        env.service().on("GET", api("/preferences"), ScriptedReply::ok(R"({"defaultLang":"cpp","uiTheme":7})"));
        SettingsPageState page;
        QSignalSpy changed(&page, &SettingsPageState::preferencesChanged);
        // Waits until at least one preferences request has reached the service, then allows a
        // fixed time for its reply to be handled; the expected values are the defaults, an empty
        // defaultLang and Light.
        QTRY_VERIFY(env.service().countOf(api("/preferences")) > 0);
        QTest::qWait(scaledMs(100)); // nothing more: the unreadable reply changes nothing
        QCOMPARE(changed.size(), 0);
        QCOMPARE(page.defaultLang(), QString());
        QCOMPARE(page.themeMode(), int(ThemeModeNotifier::Light));
    }

    void wechatQrDialog()
    {
        TestEnvironment env;
        SettingsPageState page;
        QSignalSpy dialogs(&page, &SettingsPageState::wechatQrReady);
        // The three taps are answered in order. A blank imageUrl still emits wechatQrReady, with
        // an empty string. The relative "q/k.png" arrives resolved to an address ending in
        // "/q/k.png". A closed connection emits nothing.
        env.service().onSequence("GET", api("/config/wechat_kefu_qrcode"),
                                 {ScriptedReply::ok(R"({"imageUrl":""})"),
                                  ScriptedReply::ok(R"({"imageUrl":"q/k.png"})"), ScriptedReply::closed()});
        page.showWechatKfUrl();
        QTRY_COMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.at(0).at(0).toString(), QString());
        page.showWechatKfUrl();
        QTRY_COMPARE(dialogs.size(), 2);
        QVERIFY(dialogs.at(1).at(0).toString().endsWith(QStringLiteral("/q/k.png")));
        page.showWechatKfUrl();
        QTest::qWait(scaledMs(100)); // nothing more: the dropped reply opens no dialog
        QCOMPARE(dialogs.size(), 2);
    }
};

// Runs with a QCoreApplication and no GUI; the moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(SettingsPageTest)
#include "tst_settings_page.moc"
