/*
 * Starts the real app engine against scripted service replies for each theme row, waits for the
 * dashboard, then checks that the window, the user summary card, the brand title and an article
 * title are dark or light to match the row. The application palette is set for each row before the
 * engine loads and is put back to the default at the end.
 */
#include "support/TestEnvironment.h"
#include "support/WindowSearch.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"
#include "features/preferences/presentation/providers/PreferenceProviders.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Splits colours at the middle of QColor's 0 to 255 HSL lightness range: lightness 127 counts as
// dark, 128 as light.
bool isDark(const QColor &color)
{
    return color.lightness() < 128;
}

} // namespace

// The dashboard in the root window as the app opens it, in each theme
// mode: its ground, cards and text follow the window's theme.
class HomeWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // The light and dark rows set the platform scheme opposite to the chosen theme, so they pass
    // only if an explicit theme wins over the platform; the system rows pass only if the platform
    // scheme is followed.
    void themes_data()
    {
        QTest::addColumn<QByteArray>("uiTheme");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << QByteArray("light") << true << false;
        QTest::newRow("dark") << QByteArray("dark") << false << true;
        QTest::newRow("system, light platform") << QByteArray("system") << false << false;
        QTest::newRow("system, dark platform") << QByteArray("system") << true << true;
    }
    void themes()
    {
        QFETCH(QByteArray, uiTheme);
        QFETCH(bool, platformDark);
        QFETCH(bool, dark);
        // Set before the environment and engine are built, so it is already in place when the app
        // first loads.
        QGuiApplication::setPalette(schemePalette(platformDark));
        TestEnvironment env;
        env.storeToken("tok");
        // The row's theme name goes into the preferences reply, for example {"uiTheme":"system"}.
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(R"({"uiTheme":")" + uiTheme + R"("})"));
        env.service().on("GET", "/api/v1/users/me", ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
        env.service().on(
            "GET", "/api/v1/qsets",
            ScriptedReply::ok(R"({"list":[{"id":1,"title":"Python 入门"}],"total":1,"page":1,"hasNext":false})"));
        env.service().on("GET", "/api/v1/lastnews", ScriptedReply::ok(R"([{"id":3,"title":"春季赛"}])"));
        env.service().on("GET", "/api/v1/users/stats", ScriptedReply::ok(R"({"streakDays":2,"todaySolved":1})"));
        AppEngine engine;
        QVERIFY(engine.load());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QTRY_COMPARE(appRouterProvider().currentLocation(), QString("/"));
        // The window's dark flag must agree with the row before any colour is read.
        QTRY_COMPARE(window->property("dark").toBool(), dark);
        QQuickItem *summary = nullptr;
        // The assignment sits in double parentheses so the retried check both waits for the card
        // and keeps the pointer for the colour checks below.
        QTRY_VERIFY((summary = findVisible(window->contentItem(), "userSummaryCard")));
        QQuickItem *title = findVisible(window->contentItem(), "brandTitle");
        QQuickItem *article = findVisible(window->contentItem(), "articleTitle");
        QVERIFY(title && article);
        // The colours fade for 200 ms.
        QTRY_COMPARE(isDark(summary->property("color").value<QColor>()), dark);
        QTRY_COMPARE(isDark(title->property("color").value<QColor>()), !dark);
        // Checked once, without retrying, because the retried checks above have already waited out
        // the fade.
        QCOMPARE(isDark(article->property("color").value<QColor>()), !dark);
        QCOMPARE(isDark(window->color()), dark);
        // Restores the default palette so the next row starts without the scheme set here.
        QGuiApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(HomeWindowTest)
#include "tst_home_window.moc"
