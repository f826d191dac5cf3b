/*
 * Opens the app against scripted replies for each theme row, goes from the dashboard to the
 * learning path, and measures text contrast on every node card in the one ability group. Node card
 * colours may be translucent, so each is blended over the group card's colour before the name and
 * status text colours are compared with it. The comparison uses the relative-luminance contrast
 * ratio, which must reach 4.5. The palette is reset only after the scoped environment and engine
 * have been destroyed.
 */
#include "support/TestEnvironment.h"
#include "support/WindowSearch.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>

using namespace morvane;
using namespace morvane::test;

namespace {

// Blends top over below by top's alpha and returns an opaque colour; for example white at alpha
// 0.5 over black gives mid grey (0.5, 0.5, 0.5). The alpha of below plays no part.
QColor over(const QColor &top, const QColor &below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

double luminance(const QColor &c)
{
    // Linearises one sRGB channel in the range 0 to 1: values up to 0.03928 scale linearly, larger
    // ones follow the 2.4 power curve.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // Weights the linear channels, green most and blue least, giving 0 for black and 1 for white.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &text, const QColor &ground)
{
    const double a = luminance(text) + 0.05;
    const double b = luminance(ground) + 0.05;
    // Divides the lighter side by the darker, so argument order does not matter; the result runs
    // from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05).
    return std::max(a, b) / std::min(a, b);
}

QColor colourOf(QQuickItem *item, const char *property = "color")
{
    // An item without the named property yields an invalid QColor.
    return item->property(property).value<QColor>();
}

} // namespace

// The ability map in the window as the app opens it, in each theme: every
// node's text reads against its card.
class AbilityMapWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void themes_data()
    {
        QTest::addColumn<QByteArray>("uiTheme");
        QTest::addColumn<bool>("platformDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << QByteArray("light") << true << false;
        QTest::newRow("dark") << QByteArray("dark") << false << true;
        // The rows cover both explicit themes and one case of following a dark platform.
        QTest::newRow("system, dark platform") << QByteArray("system") << true << true;
    }
    void themes()
    {
        QFETCH(QByteArray, uiTheme);
        QFETCH(bool, platformDark);
        QFETCH(bool, dark);
        QGuiApplication::setPalette(schemePalette(platformDark));
        {
            TestEnvironment env;
            env.storeToken("tok");
            env.service().on("GET", "/api/v1/users/me",
                             ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
            env.service().on("GET", "/api/v1/preferences", ScriptedReply::ok(R"({"uiTheme":")" + uiTheme + R"("})"));
            env.service().on("GET", "/api/v1/learningpath/paths",
                             ScriptedReply::ok(R"([{"id":1,"code":"core","name":"核心"}])"));
            // One ability with three nodes, one completed, one locked and one at 30 percent, so
            // text is measured in each node state.
            env.service().on("GET", "/api/v1/learningpath/map", ScriptedReply::ok(R"({"code":"core","name":"核心",
                "abilities":[{"id":1,"name":"组","nodes":[{"id":1,"name":"亮","completed":true},
                {"id":2,"name":"锁","locked":true},{"id":3,"name":"开","progress_percent":30}]}]})"));
            env.service().on("GET", "/api/v1/learningpath/binds", ScriptedReply::ok(R"({"list":[]})"));
            AppEngine engine;
            QVERIFY(engine.load());
            auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
            AppRouter &router = appRouterProvider();
            QTRY_COMPARE(router.currentLocation(), QString("/"));
            // Navigation starts only once the dashboard is current.
            router.go(QStringLiteral("/learning-path"));
            QTRY_COMPARE(window->property("dark").toBool(), dark);
            QQuickItem *group = nullptr;
            QTRY_VERIFY((group = findVisible(window->contentItem(), "groupCard1")));
            QTRY_VERIFY(findVisible(group, "nodeCard3"));
            QTRY_VERIFY(themeColoursSettled(engine)); // the theme's colours fade in
            const QColor groundColour = colourOf(group);
            // The group card itself must follow the theme before it serves as the ground.
            QCOMPARE(groundColour.lightness() < 128, dark);
            for (const char *name : {"nodeCard1", "nodeCard2", "nodeCard3"}) {
                QQuickItem *card = findVisible(group, name);
                QVERIFY(card);
                // The card colour is composited over the group ground so a translucent card is
                // measured as it is shown.
                const QColor ground = over(colourOf(card), groundColour);
                for (const char *text : {"nodeName", "nodeStatus"}) {
                    const double ratio = contrast(colourOf(findVisible(card, text)), ground);
                    // On failure the message names the card, the text item and the ratio, for
                    // example "nodeCard2 nodeStatus: 3.1".
                    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 %2: %3").arg(name, text).arg(ratio)));
                }
            }
        }
        QGuiApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(AbilityMapWindowTest)
#include "tst_ability_map_window.moc"
