/*
 * Tests RegionModel, a three-level province, city and district chooser, against the bundled
 * division data and against a small JSON fixture. The model reads a RegionData, either the shared
 * one or one built by fromJson. It exposes a RegionColumn list for each level along with the
 * chosen names and indices. The tests check four things: name matching in select, falling back to
 * first entries, resetting the lower levels when a higher level changes, and clamping of indices.
 * Malformed JSON must produce empty data, and a model over that data stays unselected.
 */
#include "shared/regions/RegionModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;

namespace {

// Each province is [name, cities] and each city is [name, districts]. Names repeat across levels,
// and the first city and first district of each list are the fallbacks the expected rows rely on.
const QByteArray kFixture = R"([
  ["北京市", [["北京市", ["东城区", "西城区"]]]],
  ["广东省", [["广州市", ["越秀区", "天河区"]], ["东莞市", ["南城街道"]]]],
  ["重庆市", [["重庆市", ["万州区"]], ["县", ["城口县", "巫山县"]]]]
])";

// Reads NameRole row by row, so a comparison checks both the names and their order.
QStringList names(const RegionColumn *column)
{
    QStringList out;
    for (int row = 0; row < column->rowCount(); ++row)
        out << column->data(column->index(row), RegionColumn::NameRole).toString();
    return out;
}

// Joins the three chosen names with '/', so a model with nothing chosen gives "//".
QString choice(const RegionModel &model)
{
    return model.province() + u'/' + model.city() + u'/' + model.district();
}

} // namespace

class RegionModelTest : public QObject
{
    Q_OBJECT

private slots:
    void appDivisionsLoad()
    {
        const RegionData &data = RegionData::shared();
        QCOMPARE(data.count(RegionData::Province), 34);
        QCOMPARE(data.count(RegionData::City), 369);
        QCOMPARE(data.count(RegionData::District), 3479);
        // Comparing addresses shows that shared() returns the same instance on every call.
        QCOMPARE(&RegionData::shared(), &data);
        // Every city has districts, or an address there could never be saved.
        for (int city = 0; city < data.count(RegionData::City); ++city)
            QVERIFY2(data.children(RegionData::District, city).count > 0,
                     qPrintable(data.name(RegionData::City, city)));

        RegionModel model;
        // A model built without data finds 深圳市 and 南山区, which are absent from the fixture, so it
        // reads the shared data.
        model.select(u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs);
        QCOMPARE(choice(model), u"广东省/深圳市/南山区"_qs);
    }

    // Each row is malformed in a different way. Data that is valid up to the bad part must still
    // be rejected as a whole.
    void badDataGivesNoDivisions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("[[");
        QTest::newRow("an object") << QByteArray(R"({"province_list":{}})");
        QTest::newRow("a province without cities") << QByteArray(R"([["北京市"]])");
        QTest::newRow("a district that is no text") << QByteArray(R"([["a", [["b", [1]]]]])");
    }

    void badDataGivesNoDivisions()
    {
        QFETCH(QByteArray, json);
        const RegionData data = RegionData::fromJson(json);
        QVERIFY(data.isEmpty());
        // With no entries there is nothing to clamp to, so select and setCityIndex leave every
        // index at -1.
        RegionModel model(&data);
        model.select(u"北京市"_qs, u"北京市"_qs, u"东城区"_qs);
        QCOMPARE(model.provinceIndex(), -1);
        QCOMPARE(choice(model), u"//"_qs);
        model.setCityIndex(2);
        QCOMPARE(model.cityIndex(), -1);
    }

    void selectsByName_data()
    {
        QTest::addColumn<QStringList>("initial");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("cities");
        QTest::addColumn<QStringList>("districts");

        // Each row gives the names passed to select, the expected choice, and the expected city
        // and district lists.
        QTest::newRow("all three known") << QStringList{u"广东省"_qs, u"东莞市"_qs, u"南城街道"_qs}
                                         << u"广东省/东莞市/南城街道"_qs << QStringList{u"广州市"_qs, u"东莞市"_qs}
                                         << QStringList{u"南城街道"_qs};
        QTest::newRow("names with blanks around")
            << QStringList{u" 重庆市 "_qs, u"县\t"_qs, u" 巫山县"_qs} << u"重庆市/县/巫山县"_qs
            << QStringList{u"重庆市"_qs, u"县"_qs} << QStringList{u"城口县"_qs, u"巫山县"_qs};
        // Empty names pick the first entry at every level.
        QTest::newRow("nothing chosen yet") << QStringList{u""_qs, u""_qs, u""_qs} << u"北京市/北京市/东城区"_qs
                                            << QStringList{u"北京市"_qs} << QStringList{u"东城区"_qs, u"西城区"_qs};
        // Once the city misses, the district name is ignored: 天河区 exists in 广州市, yet 越秀区, its
        // first district, is chosen.
        QTest::newRow("unknown city") << QStringList{u"广东省"_qs, u"深圳市"_qs, u"天河区"_qs}
                                      << u"广东省/广州市/越秀区"_qs << QStringList{u"广州市"_qs, u"东莞市"_qs}
                                      << QStringList{u"越秀区"_qs, u"天河区"_qs};
        // A district name only matches inside the chosen city.
        QTest::newRow("district of another city")
            << QStringList{u"广东省"_qs, u"广州市"_qs, u"南城街道"_qs} << u"广东省/广州市/越秀区"_qs
            << QStringList{u"广州市"_qs, u"东莞市"_qs} << QStringList{u"越秀区"_qs, u"天河区"_qs};
        // A miss at the top falls back to the first entry at every level, even though the later
        // names exist elsewhere.
        QTest::newRow("unknown province")
            << QStringList{u"火星"_qs, u"广州市"_qs, u"天河区"_qs} << u"北京市/北京市/东城区"_qs
            << QStringList{u"北京市"_qs} << QStringList{u"东城区"_qs, u"西城区"_qs};
    }

    void selectsByName()
    {
        QFETCH(QStringList, initial);
        QFETCH(QString, chosen);
        QFETCH(QStringList, cities);
        QFETCH(QStringList, districts);

        // The data is declared before the model, so it is destroyed after the model.
        const RegionData data = RegionData::fromJson(kFixture);
        RegionModel model(&data);
        model.select(initial.at(0), initial.at(1), initial.at(2));
        QCOMPARE(choice(model), chosen);
        // The province list does not depend on the selection.
        QCOMPARE(names(model.provinces()), (QStringList{u"北京市"_qs, u"广东省"_qs, u"重庆市"_qs}));
        QCOMPARE(names(model.cities()), cities);
        QCOMPARE(names(model.districts()), districts);
    }

    void choosingALevelRestartsTheLevelsBelow()
    {
        const RegionData data = RegionData::fromJson(kFixture);
        RegionModel model(&data);
        model.select(u"重庆市"_qs, u"县"_qs, u"巫山县"_qs);
        // The spies are attached after the first select, so they count only the changes below.
        QSignalSpy changed(&model, &RegionModel::choiceChanged);
        QSignalSpy citiesCount(model.cities(), &RegionColumn::countChanged);

        // 重庆市 to 广东省 resets the city and the district to index 0 and emits choiceChanged once.
        // countChanged stays silent because both provinces have two cities.
        model.setProvinceIndex(1);
        QCOMPARE(choice(model), u"广东省/广州市/越秀区"_qs);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(citiesCount.size(), 0); // two cities before and after

        model.setDistrictIndex(1);
        QCOMPARE(choice(model), u"广东省/广州市/天河区"_qs);
        // A new city resets the district to 0, even though the district was 天河区 at index 1.
        model.setCityIndex(1);
        QCOMPARE(choice(model), u"广东省/东莞市/南城街道"_qs);
        QCOMPARE(names(model.districts()), QStringList{u"南城街道"_qs});

        // Past the ends: the nearest entry; the same one again changes nothing.
        model.setDistrictIndex(5);
        // 东莞市 has one district, so 5 clamps to index 0.
        QCOMPARE(model.districtIndex(), 0);
        model.setProvinceIndex(-3);
        QCOMPARE(choice(model), u"北京市/北京市/东城区"_qs);
        changed.clear();
        // Index 0 is already chosen after the clamp of -3, so there is no change and no signal.
        model.setProvinceIndex(0);
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_GUILESS_MAIN(RegionModelTest)
#include "tst_region_model.moc"
