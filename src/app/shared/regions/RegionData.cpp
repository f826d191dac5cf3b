/*
 * Reads the division tree from JSON into three flat entry lists, one per level. Each entry points
 * into one shared name text and at a consecutive run of entries in the next level. fromJson
 * appends each province, then its cities, then their districts, so the children of one parent
 * always sit side by side. shared() parses the resource once. name, children and find read back
 * through these offsets, and children gives the range that find searches.
 */
#include "shared/regions/RegionData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace morvane {

namespace {
Q_LOGGING_CATEGORY(lcRegions, "Regions")

const QString kResource = QStringLiteral(":/Morvane/assets/regions/divisions.json");
} // namespace

const RegionData &RegionData::shared()
{
    // Built on the first call and kept for the program's life; a missing or malformed resource
    // leaves empty data.
    static const RegionData data = [] {
        QFile file(kResource);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcRegions) << "Division data missing";
            return RegionData{};
        }
        RegionData read = fromJson(file.readAll());
        if (read.isEmpty())
            qCWarning(lcRegions) << "Division data unreadable";
        return read;
    }();
    return data;
}

RegionData RegionData::fromJson(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Any malformed part returns empty data rather than the entries read so far.
    if (!doc.isArray())
        return {};
    RegionData data;
    // A pair is [name, children]; a district is a plain name.
    const auto pair = [](const QJsonValue &value, QString *name, QJsonArray *children) {
        const QJsonArray array = value.toArray();
        if (array.size() != 2 || !array.at(0).isString() || !array.at(1).isArray())
            return false;
        *name = array.at(0).toString();
        *children = array.at(1).toArray();
        return true;
    };
    for (const QJsonValue &provinceValue : doc.array()) {
        QString provinceName;
        QJsonArray cities;
        if (!pair(provinceValue, &provinceName, &cities))
            return {};
        // firstChild is the current city count because this province's cities are appended next.
        // After two provinces with 3 and 5 cities, the third province's cities start at 8.
        data.m_levels[Province].append({data.addName(provinceName), int(provinceName.size()),
                                        int(data.m_levels[City].size()), int(cities.size())});
        for (const QJsonValue &cityValue : cities) {
            QString cityName;
            QJsonArray districts;
            if (!pair(cityValue, &cityName, &districts))
                return {};
            data.m_levels[City].append({data.addName(cityName), int(cityName.size()),
                                        int(data.m_levels[District].size()), int(districts.size())});
            for (const QJsonValue &districtValue : districts) {
                if (!districtValue.isString())
                    return {};
                const QString districtName = districtValue.toString();
                // Districts have no children, so their range is empty.
                data.m_levels[District].append({data.addName(districtName), int(districtName.size()), 0, 0});
            }
        }
    }
    // Drops spare capacity, since nothing more is appended.
    data.m_names.squeeze();
    for (auto &level : data.m_levels)
        level.squeeze();
    return data;
}

int RegionData::addName(const QString &name)
{
    const int offset = int(m_names.size());
    m_names.append(name);
    return offset;
}

QString RegionData::name(Level level, int index) const
{
    const QList<Entry> &entries = m_levels[level];
    if (index < 0 || index >= entries.size())
        return {};
    const Entry &entry = entries.at(index);
    return m_names.mid(entry.nameOffset, entry.nameLength);
}

RegionData::Range RegionData::children(Level level, int parentIndex) const
{
    // Provinces have no parent, so parentIndex is ignored and the whole level is returned.
    if (level == Province)
        return {0, count(Province)};
    // level - 1 is the parent level: City reads provinces, District reads cities.
    const QList<Entry> &parents = m_levels[level - 1];
    if (parentIndex < 0 || parentIndex >= parents.size())
        return {};
    const Entry &parent = parents.at(parentIndex);
    return {parent.firstChild, parent.childCount};
}

int RegionData::find(Level level, Range range, const QString &name) const
{
    // Only the searched name is trimmed; stored names are compared as read.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    const QList<Entry> &entries = m_levels[level];
    // The result is relative to range.first, not a level index: in a range starting at 8, a match
    // at entry 10 returns 2.
    for (int i = 0; i < range.count; ++i) {
        const Entry &entry = entries.at(range.first + i);
        // Compares a view into the shared text, exactly and case-sensitively, without copying each
        // name.
        if (QStringView(m_names).mid(entry.nameOffset, entry.nameLength) == wanted)
            return i;
    }
    return -1;
}

} // namespace morvane
