/*
 * Loads the app's own engine against a scripted service and checks how the root window picks light
 * or dark. The uiTheme preference sets the mode, and "system" follows the application palette both
 * at start and while it changes. The window's dark property and its background colour must agree.
 * Each theme test sets the palette before the engine loads and puts back a default QPalette at its
 * end, so the next one starts from the platform's own. A last test follows the privacy link while
 * signed out and comes back.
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

// Waits until a visible item with that object name is under the window's content, then left-clicks
// its centre in scene coordinates.
void click(QQuickWindow *window, const QString &name)
{
    QQuickItem *item = nullptr;
    // The extra parentheses make the assignment itself the checked value, so the check retries
    // until the search returns an item rather than null.
    QTRY_VERIFY((item = findVisible(window->contentItem(), name)));
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

} // namespace

// The root window as the app opens it, on the offscreen platform (whose
// palette is a light one) and under a dark platform palette.
class RootWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the stored preference, whether the platform palette is dark, and whether the
    // window must end dark. "system" takes the platform's side; "dark" and "light" override it.
    void themeModes_data()
    {
        QTest::addColumn<QByteArray>("uiTheme");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system on a light platform") << QByteArray("system") << false << false;
        QTest::newRow("system on a dark platform") << QByteArray("system") << true << true;
        QTest::newRow("dark on a light platform") << QByteArray("dark") << false << true;
        QTest::newRow("light on a dark platform") << QByteArray("light") << true << false;
    }
    void themeModes()
    {
        QFETCH(QByteArray, uiTheme);
        QFETCH(bool, platformDark);
        QFETCH(bool, dark);
        // Set before the engine loads, so the app's first look at the palette already sees this
        // one.
        QGuiApplication::setPalette(schemePalette(platformDark));
        TestEnvironment env;
        // The body is built from the row, e.g. {"uiTheme":"dark"}.
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(R"({"uiTheme":")" + uiTheme + R"("})"));
        AppEngine engine;
        QVERIFY(engine.load());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        // The same text as a JSON string, so fromPreference maps it just as it maps the service's
        // value, e.g. "dark" to the dark mode.
        const json::value preference = json::fromQString(QString::fromLatin1(uiTheme));
        QTRY_COMPARE(themeModeProvider().mode(), ThemeModeNotifier::fromPreference(&preference));
        QTRY_COMPARE(window->property("dark").toBool(), dark);
        // Lightness runs from 0 to 255; under 128 counts as a dark background.
        QTRY_COMPARE(window->color().lightness() < 128, dark);
        QGuiApplication::setPalette(QPalette());
    }

    // The platform switching its scheme while the app runs in system mode.
    void followsThePlatformWhileRunning()
    {
        QGuiApplication::setPalette(schemePalette(false));
        TestEnvironment env;
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(R"({"uiTheme":"system"})"));
        AppEngine engine;
        QVERIFY(engine.load());
        QObject *window = engine.rootObjects().first();
        QTRY_COMPARE(themeModeProvider().mode(), ThemeModeNotifier::System);
        // Starts light, so each palette change below has to flip the flag.
        QCOMPARE(window->property("dark").toBool(), false);
        QGuiApplication::setPalette(schemePalette(true));
        QTRY_COMPARE(window->property("dark").toBool(), true);
        QGuiApplication::setPalette(schemePalette(false));
        QTRY_COMPARE(window->property("dark").toBool(), false);
        QGuiApplication::setPalette(QPalette());
    }

    // The privacy agreement, read signed out, leads back to the sign-in.
    void privacyAgreementSignedOutLeadsBack()
    {
        // No token is stored, so start-up ends on the sign-in page.
        TestEnvironment env;
        AppEngine engine;
        QVERIFY(engine.load());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        AppRouter &router = appRouterProvider();
        QTRY_COMPARE(router.currentLocation(), QString("/login"));
        click(window, "privacyLinkArea");
        QTRY_VERIFY(findVisible(window->contentItem(), "newsDetailPage"));
        click(window, "backButton");
        // Back leaves only the sign-in on the stack, not a second copy pushed over it.
        QTRY_COMPARE(router.stack(), QStringList{"/login"});
    }
};

QTEST_MAIN(RootWindowTest)
#include "tst_root_window.moc"
