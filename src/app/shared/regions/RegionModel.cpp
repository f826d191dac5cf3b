/*
 * Keeps a three-level choice of province, city and district over region data, with one
 * RegionColumn list model per level showing a contiguous range of that level's entries. Each
 * choose step sets its level's clamped index, asks the data for the children of the chosen entry,
 * shows them in the column below and passes on to the next level. A change on one level therefore
 * refreshes every level beneath it, and the public setters and select then emit choiceChanged
 * once. An index is -1 only while its column is empty.
 */
#include "shared/regions/RegionModel.h"

#include <algorithm>

namespace morvane {

namespace {
// The row within a column of `count` rows, or -1 for an empty column.
int clampRow(int row, int count)
{
    if (count == 0)
        return -1;
    // For example, row 7 of 5 rows gives 4, and row -3 gives 0.
    return std::clamp(row, 0, count - 1);
}
} // namespace

RegionColumn::RegionColumn(RegionData::Level level, QObject *parent)
    : QAbstractListModel(parent)
    , m_level(level)
{
}

void RegionColumn::show(const RegionData *data, RegionData::Range range)
{
    // Skipping an identical data pointer and range avoids a needless model reset for the views.
    if (data == m_data && range.first == m_range.first && range.count == m_range.count)
        return;
    // Compared before m_range is overwritten, so the old count is still at hand.
    const bool countChanges = range.count != m_range.count;
    beginResetModel();
    m_data = data;
    m_range = range;
    endResetModel();
    // Emitted after endResetModel, so a listener reading count already sees the new range.
    if (countChanges)
        emit countChanged();
}

QString RegionColumn::nameAt(int row) const
{
    if (!m_data || row < 0 || row >= m_range.count)
        return {};
    // Rows are offsets into the level's entries: row 2 of a range starting at 40 reads entry 42.
    return m_data->name(m_level, m_range.first + row);
}

int RegionColumn::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : m_range.count;
}

QVariant RegionColumn::data(const QModelIndex &index, int role) const
{
    if (role != NameRole || !index.isValid())
        return {};
    return nameAt(index.row());
}

QHash<int, QByteArray> RegionColumn::roleNames() const
{
    return {{NameRole, "name"}};
}

RegionModel::RegionModel(QObject *parent)
    : QObject(parent)
{
}

RegionModel::RegionModel(const RegionData *data, QObject *parent)
    : QObject(parent)
    , m_data(data)
{
}

const RegionData &RegionModel::regions()
{
    // Loaded on first use unless the constructor was given other data.
    if (!m_data)
        m_data = &RegionData::shared();
    return *m_data;
}

void RegionModel::select(const QString &province, const QString &city, const QString &district)
{
    const RegionData &data = regions();
    // The whole province range is asked for as the children of 0.
    const RegionData::Range all = data.children(RegionData::Province, 0);
    m_provinces.show(&data, all);
    const int found = data.find(RegionData::Province, all, province);
    // An unknown province falls back to row 0 and drops the city and district names, so they
    // cannot match under another province: found -1 gives chooseProvince(0, "", "").
    chooseProvince(std::max(found, 0), found < 0 ? QString() : city, found < 0 ? QString() : district);
    // Emitted once, after all three levels are settled.
    emit choiceChanged();
}

void RegionModel::setProvinceIndex(int index)
{
    // Clamped before the comparison, so a write that clamps to the current row emits nothing.
    index = clampRow(index, m_provinces.count());
    if (index == m_provinceIndex)
        return;
    // The cities and districts restart at their first entries.
    chooseProvince(index, {}, {});
    emit choiceChanged();
}

void RegionModel::setCityIndex(int index)
{
    index = clampRow(index, m_cities.count());
    if (index == m_cityIndex)
        return;
    chooseCity(index, {});
    emit choiceChanged();
}

void RegionModel::setDistrictIndex(int index)
{
    index = clampRow(index, m_districts.count());
    if (index == m_districtIndex)
        return;
    chooseDistrict(index);
    emit choiceChanged();
}

void RegionModel::chooseProvince(int index, const QString &city, const QString &district)
{
    const RegionData &data = regions();
    m_provinceIndex = clampRow(index, m_provinces.count());
    // With no province the cities get an empty range, so the lower indexes also end at -1.
    const RegionData::Range cities = m_provinceIndex < 0
        ? RegionData::Range{}
        : data.children(RegionData::City, m_provinces.range().first + m_provinceIndex);
    m_cities.show(&data, cities);
    const int found = data.find(RegionData::City, cities, city);
    chooseCity(std::max(found, 0), found < 0 ? QString() : district);
}

void RegionModel::chooseCity(int index, const QString &district)
{
    const RegionData &data = regions();
    m_cityIndex = clampRow(index, m_cities.count());
    const RegionData::Range districts = m_cityIndex < 0
        ? RegionData::Range{}
        : data.children(RegionData::District, m_cities.range().first + m_cityIndex);
    m_districts.show(&data, districts);
    // A district that is not found takes row 0, which becomes -1 if the city has no districts.
    chooseDistrict(std::max(data.find(RegionData::District, districts, district), 0));
}

void RegionModel::chooseDistrict(int index)
{
    m_districtIndex = clampRow(index, m_districts.count());
}

} // namespace morvane
