#include "shared/widgets/VipAvatarPainter.h"

#include <QTest>

using morvane::VipAvatarPainter;

class VipAvatarPainterTest : public QObject {
    Q_OBJECT
private slots:
    void takesTheFirstWholeCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("empty") << QString() << "U";
        QTest::newRow("lower case") << "alice"
                                    << "A";
        QTest::newRow("Han") << QStringLiteral("小明") << QStringLiteral("小");
        // A surrogate pair and an emoji with a modifier stay whole.
        QTest::newRow("astral") << QStringLiteral("\U0001D4D0bc") << QStringLiteral("\U0001D4D0");
        QTest::newRow("emoji") << QStringLiteral("\U0001F44B\U0001F3FDhi")
                               << QStringLiteral("\U0001F44B\U0001F3FD");
        QTest::newRow("combining accent") << QStringLiteral("e\u0301mile") << QStringLiteral("E\u0301");
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QString(QChar(0xD83D));
    }

    void takesTheFirstWholeCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(VipAvatarPainter::initialOf(name), initial);
    }

    void readsTheLevelTextInAnyCase_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<qreal>("ring");
        QTest::newRow("svip") << "svip" << qreal(3.2);
        QTest::newRow("SVIP") << "SVIP" << qreal(3.2);
        QTest::newRow("vip") << "Vip" << qreal(2.6);
        QTest::newRow("padded") << " vip" << qreal(0);
        QTest::newRow("free") << "free" << qreal(0);
        QTest::newRow("unknown") << "gold" << qreal(0);
        QTest::newRow("empty") << "" << qreal(0);
    }

    void readsTheLevelTextInAnyCase()
    {
        QFETCH(QString, level);
        QFETCH(qreal, ring);
        VipAvatarPainter painter;
        painter.setRadius(20);
        painter.setLevel(level);
        QCOMPARE(painter.ringWidth(), ring);
        QCOMPARE(painter.side(), 2 * (20 + ring));
    }
};

QTEST_MAIN(VipAvatarPainterTest)
#include "tst_vip_avatar_painter.moc"
