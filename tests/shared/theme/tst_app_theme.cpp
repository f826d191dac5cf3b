/*
 * Checks that AppTheme::getVipColor maps a membership level to a colour: "svip" and "vip" match in
 * any letter case, and every other text gets the same colour as "FREE".
 */
#include "shared/theme/AppTheme.h"

#include <QTest>

using morvane::AppTheme;

class AppThemeTest : public QObject
{
    Q_OBJECT
private slots:
    void givesTheColourOfAMembershipLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("svip") << "svip" << QRgb(0xFF7C4DFF);
        QTest::newRow("SVIP") << "SVIP" << QRgb(0xFF7C4DFF);
        QTest::newRow("sViP") << "sViP" << QRgb(0xFF7C4DFF);
        QTest::newRow("vip") << "vip" << QRgb(0xFFFFB300);
        QTest::newRow("Vip") << "Vip" << QRgb(0xFFFFB300);
        QTest::newRow("FREE") << "FREE" << QRgb(0xFF9E9E9E);
        QTest::newRow("empty") << "" << QRgb(0xFF9E9E9E);
        QTest::newRow("other word") << "gold" << QRgb(0xFF9E9E9E);
        // The service's text is compared as it is, spaces included.
        QTest::newRow("padded") << " vip" << QRgb(0xFF9E9E9E);
        // A word that only starts with a level falls back too, so the level must be the whole
        // text, not a prefix.
        QTest::newRow("prefix") << "svip2" << QRgb(0xFF9E9E9E);
    }

    void givesTheColourOfAMembershipLevel()
    {
        QFETCH(QString, level);
        QFETCH(QRgb, color);
        QCOMPARE(AppTheme::getVipColor(level).rgba(), color);
    }
};

QTEST_APPLESS_MAIN(AppThemeTest)
#include "tst_app_theme.moc"
