#include "support/TestEnvironment.h"

#include "app/AppEngine.h"
#include "features/settings/presentation/providers/PreferenceProviders.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

QPalette schemePalette(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    return palette;
}

} // namespace

// The root window as the app opens it, on the offscreen platform (whose
// palette is a light one) and under a dark platform palette.
class RootWindowTest : public QObject
{
    Q_OBJECT
private slots:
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
        QGuiApplication::setPalette(schemePalette(platformDark));
        TestEnvironment env;
        env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(R"({"uiTheme":")" + uiTheme + R"("})"));
        AppEngine engine;
        QVERIFY(engine.load());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        const json::value preference = json::fromQString(QString::fromLatin1(uiTheme));
        QTRY_COMPARE(themeModeProvider().mode(), ThemeModeNotifier::fromPreference(&preference));
        QTRY_COMPARE(window->property("dark").toBool(), dark);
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
        QCOMPARE(window->property("dark").toBool(), false);
        QGuiApplication::setPalette(schemePalette(true));
        QTRY_COMPARE(window->property("dark").toBool(), true);
        QGuiApplication::setPalette(schemePalette(false));
        QTRY_COMPARE(window->property("dark").toBool(), false);
        QGuiApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(RootWindowTest)
#include "tst_root_window.moc"
