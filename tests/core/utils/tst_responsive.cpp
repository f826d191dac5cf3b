/*
 * Checks the width breakpoints of Responsive. Below 768 is mobile with 2 grid columns, 768 up to
 * just under 1200 is tablet with 3, and 1200 or more is desktop with 4. Each row also checks that
 * only the matching one of the three predicates is true.
 */
#include "core/utils/Responsive.h"

#include <QTest>

#include <limits>

using morvane::DeviceType;
using morvane::Responsive;

class ResponsiveTest : public QObject
{
    Q_OBJECT
private slots:
    void classifiesWidthsAtTheBreakpoints_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<DeviceType>("type");
        QTest::addColumn<int>("columns");
        QTest::newRow("zero") << qreal(0) << DeviceType::Mobile << 2;
        QTest::newRow("767") << qreal(767) << DeviceType::Mobile << 2;
        // Fractional widths just under a breakpoint stay in the lower class, so 767.5 is still
        // mobile and 1199.9 is still tablet.
        QTest::newRow("767.5") << qreal(767.5) << DeviceType::Mobile << 2;
        QTest::newRow("768") << qreal(768) << DeviceType::Tablet << 3;
        QTest::newRow("1199") << qreal(1199) << DeviceType::Tablet << 3;
        QTest::newRow("1199.9") << qreal(1199.9) << DeviceType::Tablet << 3;
        QTest::newRow("1200") << qreal(1200) << DeviceType::Desktop << 4;
        QTest::newRow("3840") << qreal(3840) << DeviceType::Desktop << 4;
        // Negative and NaN widths are both expected to fall to mobile, the lowest class.
        QTest::newRow("negative") << qreal(-1) << DeviceType::Mobile << 2;
        QTest::newRow("nan") << std::numeric_limits<qreal>::quiet_NaN() << DeviceType::Mobile << 2;
    }

    void classifiesWidthsAtTheBreakpoints()
    {
        QFETCH(qreal, width);
        QFETCH(DeviceType, type);
        QFETCH(int, columns);
        QCOMPARE(Responsive::deviceType(width), type);
        QCOMPARE(Responsive::gridColumns(width), columns);
        QCOMPARE(Responsive::isMobile(width), type == DeviceType::Mobile);
        QCOMPARE(Responsive::isTablet(width), type == DeviceType::Tablet);
        QCOMPARE(Responsive::isDesktop(width), type == DeviceType::Desktop);
    }
};

// Runs without any application object, since the checks need neither an event loop nor a GUI.
QTEST_APPLESS_MAIN(ResponsiveTest)
#include "tst_responsive.moc"
