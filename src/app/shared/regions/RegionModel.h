#pragma once

#include "shared/regions/RegionData.h"

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// One level's entries under the current choice of the level above; rows are
// read from the shared divisions and hold nothing of their own.
class RegionColumn : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a region model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1 };

    RegionColumn(RegionData::Level level, QObject *parent);

    void show(const RegionData *data, RegionData::Range range);
    int count() const { return m_range.count; }
    RegionData::Range range() const { return m_range; }
    QString nameAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    const RegionData *m_data = nullptr;
    RegionData::Level m_level;
    RegionData::Range m_range;
};

// The choice of a province, one of its cities and one of that city's
// districts. Choosing on one level starts the levels below at their first
// entry. The divisions are read on the first `select`.
class RegionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::RegionColumn *provinces READ provinces CONSTANT)
    Q_PROPERTY(morvane::RegionColumn *cities READ cities CONSTANT)
    Q_PROPERTY(morvane::RegionColumn *districts READ districts CONSTANT)
    Q_PROPERTY(int provinceIndex READ provinceIndex WRITE setProvinceIndex NOTIFY choiceChanged)
    Q_PROPERTY(int cityIndex READ cityIndex WRITE setCityIndex NOTIFY choiceChanged)
    Q_PROPERTY(int districtIndex READ districtIndex WRITE setDistrictIndex NOTIFY choiceChanged)
    Q_PROPERTY(QString province READ province NOTIFY choiceChanged)
    Q_PROPERTY(QString city READ city NOTIFY choiceChanged)
    Q_PROPERTY(QString district READ district NOTIFY choiceChanged)
public:
    explicit RegionModel(QObject *parent = nullptr);
    // For tests: other divisions than the app's.
    RegionModel(const RegionData *data, QObject *parent = nullptr);

    // Chooses by name, level by level; from the first name that is empty or
    // not found under the level above, each level takes its first entry.
    Q_INVOKABLE void select(const QString &province, const QString &city, const QString &district);

    RegionColumn *provinces() { return &m_provinces; }
    RegionColumn *cities() { return &m_cities; }
    RegionColumn *districts() { return &m_districts; }
    int provinceIndex() const { return m_provinceIndex; }
    int cityIndex() const { return m_cityIndex; }
    int districtIndex() const { return m_districtIndex; }
    void setProvinceIndex(int index);
    void setCityIndex(int index);
    void setDistrictIndex(int index);
    QString province() const { return m_provinces.nameAt(m_provinceIndex); }
    QString city() const { return m_cities.nameAt(m_cityIndex); }
    QString district() const { return m_districts.nameAt(m_districtIndex); }

signals:
    void choiceChanged();

private:
    const RegionData &regions();
    // Each sets its level's index and the levels below; nothing is emitted.
    void chooseProvince(int index, const QString &city, const QString &district);
    void chooseCity(int index, const QString &district);
    void chooseDistrict(int index);

    const RegionData *m_data = nullptr;
    RegionColumn m_provinces{RegionData::Province, this};
    RegionColumn m_cities{RegionData::City, this};
    RegionColumn m_districts{RegionData::District, this};
    int m_provinceIndex = -1;
    int m_cityIndex = -1;
    int m_districtIndex = -1;
};

} // namespace morvane
