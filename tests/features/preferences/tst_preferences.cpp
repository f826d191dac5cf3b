/*
 * Checks how the theme and editor font size holders read, fall back to defaults and save
 * preferences against a scripted service. Each test builds a fresh TestEnvironment and scripts the
 * GET and POST routes before it takes both holders from their providers. Taking each holder issues
 * one load, so a read count of two shows that both loads went out. The tests then watch the
 * holders' values and the bodies of the recorded save requests.
 */
#include "support/TestEnvironment.h"

#include "features/preferences/presentation/providers/PreferenceProviders.h"

#include <QTcpServer>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

class PreferencesTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a reply body with the expected mode and size. Theme text matches in any case,
    // and an unknown word or a number falls back to Light. The size may be a number or numeric
    // text and is clamped to 12..24, so 8 gives 12 and 30 gives 24. Fractions are kept. Unparsable
    // text, nan or a body that is not an object leaves the default 14.
    void loadedValues_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("size");
        QTest::newRow("mixed case dark, text size")
            << QByteArray(R"({"uiTheme":"DaRk","editorFontSize":"16"})") << int(ThemeModeNotifier::Dark) << 16.0;
        QTest::newRow("system, number size")
            << QByteArray(R"({"uiTheme":"system","editorFontSize":16})") << int(ThemeModeNotifier::System) << 16.0;
        QTest::newRow("small size clamped")
            << QByteArray(R"({"uiTheme":"blue","editorFontSize":8})") << int(ThemeModeNotifier::Light) << 12.0;
        QTest::newRow("large size clamped")
            << QByteArray(R"({"editorFontSize":"30"})") << int(ThemeModeNotifier::Light) << 24.0;
        QTest::newRow("number theme, bad size")
            << QByteArray(R"({"uiTheme":1,"editorFontSize":"big"})") << int(ThemeModeNotifier::Light) << 14.0;
        QTest::newRow("non-finite text") << QByteArray(R"({"editorFontSize":"nan"})") << int(ThemeModeNotifier::Light)
                                         << 14.0;
        QTest::newRow("fraction kept") << QByteArray(R"({"editorFontSize":13.6})") << int(ThemeModeNotifier::Light)
                                       << 13.6;
        QTest::newRow("data not object") << QByteArray(R"("x")") << int(ThemeModeNotifier::Light) << 14.0;
    }
    void loadedValues()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, mode);
        QFETCH(double, size);
        TestEnvironment env;
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(data));
        // Taking the holders starts their loads, so the route has to be scripted before this line.
        ThemeModeNotifier &theme = themeModeProvider();
        EditorFontSizeNotifier &font = editorFontSizeProvider();
        QTRY_COMPARE(env.service().countOf("/api/v1/preferences"), 2); // one load each
        QTRY_COMPARE(int(theme.mode()), mode);
        QTRY_COMPARE(font.size(), size);
    }

    void serviceDownGivesDefaults()
    {
        TestEnvironment env;
        // Listening and then closing at once yields a local port with nothing behind it, so both
        // loads are refused instead of left waiting.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        ApiClient::setSharedClientForTesting(
            ApiClient::createClient(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port)));
        ThemeModeNotifier &theme = themeModeProvider();
        EditorFontSizeNotifier &font = editorFontSizeProvider();
        QTest::qWait(scaledMs(200)); // nothing more: the refused loads change nothing
        // Light and 14 are the values a refused load leaves in place.
        QCOMPARE(theme.mode(), ThemeModeNotifier::Light);
        QCOMPARE(font.size(), 14.0);
    }

    void savesOnlyChanges()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok("{}"));
        // Every save answers 500, so the test also shows that a failed save does not roll the
        // chosen value back.
        env.service().on("POST", "/api/v1/preferences/save", ScriptedReply::json("{}", 500));
        ThemeModeNotifier &theme = themeModeProvider();
        EditorFontSizeNotifier &font = editorFontSizeProvider();
        QTRY_COMPARE(env.service().countOf("/api/v1/preferences"), 2);
        QTest::qWait(scaledMs(30)); // nothing more: the empty replies land and change nothing

        theme.setThemeMode(ThemeModeNotifier::Light); // already light: nothing sent
        theme.setThemeMode(ThemeModeNotifier::Dark);
        QCOMPARE(theme.mode(), ThemeModeNotifier::Dark);
        font.setEditorFontSize(13.6);
        QCOMPARE(font.size(), 13.6);
        font.setEditorFontSize(13.6005); // below the threshold
        // 40 is clamped to 24 before it is saved. The next call's 24.0005 lands on that same 24,
        // so it sends nothing.
        font.setEditorFontSize(40);
        QCOMPARE(font.size(), 24.0);
        font.setEditorFontSize(24.0005);
        QTRY_COMPARE(env.service().countOf("/api/v1/preferences/save"), 3);
        QTest::qWait(scaledMs(50)); // nothing more: no fourth save
        const auto saves = env.service().requestsTo("/api/v1/preferences/save");
        QCOMPARE(saves.size(), 3);
        QCOMPARE(saves.at(0).body, QByteArray(R"({"uiTheme":"dark"})"));
        // Sizes go out as whole-number text: 13.6 is sent as "13", while the holder keeps 13.6.
        QCOMPARE(saves.at(1).body, QByteArray(R"({"editorFontSize":"13"})"));
        QCOMPARE(saves.at(2).body, QByteArray(R"({"editorFontSize":"24"})"));
        // The failed saves kept the chosen values.
        QCOMPARE(theme.mode(), ThemeModeNotifier::Dark);
    }

    // The learner picks a value while the preferences are still on their way:
    // the late reply does not take it back, on screen or on the service.
    void choiceBeforeTheLoadIsKept()
    {
        TestEnvironment env;
        // The load answers 300 ms late, after both choices below, so its dark and 20 must be
        // dropped.
        env.service().on("GET", "/api/v1/preferences",
                         ScriptedReply::ok(R"({"uiTheme":"dark","editorFontSize":20})").afterMs(300));
        env.service().on("POST", "/api/v1/preferences/save", ScriptedReply::ok("null"));
        ThemeModeNotifier &theme = themeModeProvider();
        EditorFontSizeNotifier &font = editorFontSizeProvider();
        QTRY_COMPARE(env.service().countOf("/api/v1/preferences"), 2);
        theme.setThemeMode(ThemeModeNotifier::System);
        font.setEditorFontSize(16);
        QTest::qWait(scaledMs(500)); // nothing more: the late load takes nothing back
        QCOMPARE(theme.mode(), ThemeModeNotifier::System);
        QCOMPARE(font.size(), 16.0);
        // Two saves, one per choice; the late load causes none.
        QCOMPARE(env.service().countOf("/api/v1/preferences/save"), 2);
    }

    void preferenceMapHoldsTheEightKeys()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(R"({"defaultLang":"python3","extra":1})"));
        // The repository returns a fixed set of eight keys. Unknown keys such as extra are
        // dropped, and keys the reply lacks come back as null.
        const json::object map = await(preferenceRepositoryProvider().getPreference());
        QCOMPARE(int(map.size()), 8);
        QVERIFY(!map.contains("extra"));
        QVERIFY(map.at("uiTheme").is_null());
        QCOMPARE(json::toQString(map.at("defaultLang").as_string()), QString("python3"));
    }
};

QTEST_GUILESS_MAIN(PreferencesTest)
#include "tst_preferences.moc"
