/*
 * Checks the display helpers for question sets. These are the title-based priority rank and its
 * recommended flag, the stable priority sort built on that rank, and the difficulty labels and
 * colours. No service or model is involved; each case calls a static QSetDisplay function
 * directly.
 */
#include "features/qset/presentation/utils/QSetDisplay.h"

#include <QTest>

// Inside the namespace, QSet is the question set, not Qt's container.
namespace morvane {

namespace {

// Only the id and title vary; the other fields are fixed.
QSet named(int id, const QString &title)
{
    return QSet(id, title, std::nullopt, std::nullopt, 1, 0, 1, false, false, std::nullopt);
}

} // namespace

class QSetDisplayTest : public QObject
{
    Q_OBJECT
private slots:
    void priorityRank_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rank");
        // Blanks are dropped and case is ignored before matching. The Python rows rank 0, the C
        // rows 1, and any other title 999.
        QTest::newRow("PYTHON with a blank") << "PYTHON 基础语法" << 0;
        QTest::newRow("python basics inside") << "少儿Python基础语法训练" << 0;
        QTest::newRow("C with blanks") << "C 语言 语法入门" << 1;
        QTest::newRow("c language apart") << "c语言：从语法入门" << 1;
        QTest::newRow("syntax without c") << "Java 语法入门" << 999;
        QTest::newRow("python only") << "Python 进阶" << 999;
        // Only U+0020 is removed.
        QTest::newRow("ideographic blank") << "C\u3000语言语法入门" << 999;
    }
    void priorityRank()
    {
        QFETCH(QString, title);
        QFETCH(int, rank);
        QCOMPARE(QSetDisplay::priorityRank(title), rank);
        // A title is recommended exactly when its rank is 0 or 1.
        QCOMPARE(QSetDisplay::isPriorityRecommended(title), rank < 2);
    }

    void prioritySortIsStable()
    {
        const QList<QSet> listed{named(1, "图形化编程"), named(2, "C语言语法入门"), named(3, "算法"),
                                 named(4, "Python 基础语法")};
        QList<int> ids;
        for (const QSet &qset : QSetDisplay::prioritySorted(listed))
            ids << qset.id();
        // Ranked sets come first in rank order, 4 and then 2, while the unranked 1 and 3 keep
        // their listed order.
        QCOMPARE(ids, QList<int>({4, 2, 1, 3}));
    }

    void difficultyLabels()
    {
        const QStringList labels{"未知", "入门", "简单", "中等", "困难", "挑战", "未知"};
        for (int difficulty = 0; difficulty <= 6; ++difficulty)
            QCOMPARE(QSetDisplay::difficultyLabel(difficulty), labels.at(difficulty));
        // Difficulties outside 1..5 share the unknown label, and -1 and 6 share a colour.
        QCOMPARE(QSetDisplay::difficultyColor(-1), QSetDisplay::difficultyColor(6));
        QVERIFY(QSetDisplay::difficultyColor(1) != QSetDisplay::difficultyColor(5));
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::QSetDisplayTest)
#include "tst_qset_display.moc"
