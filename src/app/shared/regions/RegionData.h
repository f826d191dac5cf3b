#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

namespace morvane {

// The administrative divisions (province, city, district) as three flat
// levels. Every entry names its children as a range of the next level, and all
// names share one text, so a row costs a few integers and no allocation.
class RegionData
{
public:
    enum Level { Province = 0, City = 1, District = 2 };

    struct Range
    {
        int first = 0;
        int count = 0;
    };

    // The app's divisions, read from its resource on first use and kept.
    static const RegionData &shared();

    // [[province, [[city, [district, ...]], ...]], ...]; anything else gives
    // no divisions at all.
    static RegionData fromJson(const QByteArray &json);

    bool isEmpty() const { return m_levels[Province].isEmpty(); }
    int count(Level level) const { return int(m_levels[level].size()); }
    QString name(Level level, int index) const;
    // The provinces for Province, else the children of one entry of the level above.
    Range children(Level level, int parentIndex) const;
    // The index within range of the entry with this name, or -1.
    int find(Level level, Range range, const QString &name) const;

private:
    struct Entry
    {
        int nameOffset = 0;
        int nameLength = 0;
        int firstChild = 0;
        int childCount = 0;
    };

    int addName(const QString &name);

    QString m_names;
    std::array<QList<Entry>, 3> m_levels;
};

} // namespace morvane
