/*
 * Checks layoutMasonry, which puts each item at the bottom of the currently shortest column, and
 * checks how it handles ties, empty input and nonsense input.
 */
#include "shared/widgets/MasonryView.h"

#include <QTest>

#include <cmath>

namespace morvane {

class MasonryViewTest : public QObject
{
    Q_OBJECT
private slots:
    void masonryFillsTheShortestColumn()
    {
        // Columns 100 wide with 10 between them.
        const MasonryLayout layout = layoutMasonry({100, 50, 70, 30, 10}, 3, 320, 10);
        QList<int> columns;
        QList<double> ys;
        for (const auto &placement : layout.placements) {
            columns << placement.column;
            ys << placement.y;
        }
        // Trace: items 0 to 2 open columns 0 to 2, whose bottoms are then 110, 60 and 80 with the
        // gap. Item 3 goes to column 1 at y 60, and item 4 goes to column 2 at y 80. The tallest
        // column then ends at 100.
        QCOMPARE(columns, QList<int>({0, 1, 2, 1, 2}));
        QCOMPARE(ys, QList<double>({0, 0, 0, 60, 80}));
        // The third column starts at 2 × (100 + 10) = 220.
        QCOMPARE(layout.placements.at(2).x, 220.0);
        QCOMPARE(layout.height, 100.0);

        // Equal heights take the leftmost column; bad input does not crash.
        QCOMPARE(layoutMasonry({10, 10}, 2, 100, 0).placements.at(1).column, 1);
        QCOMPARE(layoutMasonry({std::nan(""), -5}, 0, std::nan(""), -1).height, 0.0);
        QVERIFY(layoutMasonry({}, 4, 100, 8).placements.isEmpty());
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::MasonryViewTest)
#include "tst_masonry_view.moc"
