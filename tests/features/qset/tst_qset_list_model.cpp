/*
 * Checks how QSetListModel keeps its rows. reset sorts sets by priority rank, and append inserts
 * later pages in place with rowsInserted instead of a reset. setCurrent reports dataChanged only
 * for the rows whose current flag flips. In the first test, QAbstractItemModelTester watches the
 * model and fails the test on any inconsistent signal.
 */
#include "features/qset/presentation/providers/QSetListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Inside the namespace, QSet is the question set, not Qt's container.
namespace morvane {

namespace {

QSet named(int id, const QString &title, bool current = false)
{
    return QSet(id, title, std::nullopt, std::nullopt, 1, 0, 1, false, current, std::nullopt);
}

// Reads ids through data() with QSetIdRole, so the role mapping is exercised too.
QList<int> idsOf(const QSetListModel &model)
{
    QList<int> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row), QSetListModel::QSetIdRole).toInt();
    return ids;
}

} // namespace

class QSetListModelTest : public QObject
{
    Q_OBJECT
private slots:
    // A later page goes in by rank without a reset: a recommended set moves
    // up, the others follow every loaded set of their rank.
    void furtherPagesInsertByRank()
    {
        QSetListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.reset({named(1, "图形化编程"), named(2, "Python 基础语法"), named(3, "算法")});
        QCOMPARE(idsOf(model), QList<int>({2, 1, 3}));
        QVERIFY(model.data(model.index(0), QSetListModel::RecommendedRole).toBool());
        QVERIFY(!model.data(model.index(1), QSetListModel::RecommendedRole).toBool());

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        model.append({named(4, "C语言语法入门"), named(5, "进阶"), named(6, "python基础语法 二"), named(7, "图形")});
        // Set 6 (rank 0) lands after 2 at row 1 and set 4 (rank 1) at row 2, while 5 and 7 go to
        // the end in rows 5 and 6. This matches the three insert ranges below.
        QCOMPARE(idsOf(model), QList<int>({2, 6, 4, 1, 3, 5, 7}));
        QCOMPARE(resets.count(), 0);
        QList<QPair<int, int>> ranges;
        for (const auto &arguments : inserts)
            ranges << qMakePair(arguments.at(1).toInt(), arguments.at(2).toInt());
        QCOMPARE(ranges, (QList<QPair<int, int>>{{1, 1}, {2, 2}, {5, 6}}));
        QCOMPARE(model.roleNames().value(QSetListModel::QSetIdRole), QByteArray("qsetId"));
    }

    void markingTheCurrentSetReportsOnlyTheRowsThatChange()
    {
        QSetListModel model;
        model.reset({named(1, "a"), named(2, "b", true), named(3, "c")});
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // Set 2 loses the flag and set 3 gains it. That makes two changes, each for IsCurrentRole
        // only, and row 0 is untouched.
        model.setCurrent(3);
        QCOMPARE(changes.count(), 2);
        for (const auto &arguments : changes) {
            QCOMPARE(arguments.at(2).value<QList<int>>(), QList<int>({QSetListModel::IsCurrentRole}));
            QVERIFY(arguments.at(0).toModelIndex().row() != 0);
        }
        QVERIFY(!model.at(1).isCurrent());
        QVERIFY(model.at(2).isCurrent());
        // Marking the same set again reports no change.
        model.setCurrent(3);
        QCOMPARE(changes.count(), 2);
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::QSetListModelTest)
#include "tst_qset_list_model.moc"
