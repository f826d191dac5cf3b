#pragma once

#include "core/json/Json.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// An award of the service, with the learner's ownership. Read strictly: a
// value of another kind fails the whole reply.
class Badge
{
    Q_GADGET
    QML_VALUE_TYPE(badge)
    Q_PROPERTY(qint64 id READ idValue CONSTANT)
    Q_PROPERTY(QString name READ nameValue CONSTANT)
    Q_PROPERTY(QString description READ descriptionText CONSTANT)
    Q_PROPERTY(QString iconUrl READ iconUrlText CONSTANT)
    Q_PROPERTY(bool owned READ ownedValue CONSTANT)
    // A number, or null when absent.
    Q_PROPERTY(QVariant progress READ progressValue CONSTANT)
    Q_PROPERTY(QVariant target READ targetValue CONSTANT)
public:
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    std::optional<QString> iconUrl; // absolute on the resource host
    bool owned = false;
    std::optional<qint64> progress;
    std::optional<qint64> target;

    static Badge fromJson(const json::value &value);

    qint64 idValue() const { return id; }
    QString nameValue() const { return name; }
    QString descriptionText() const { return description.value_or(QString()); }
    QString iconUrlText() const { return iconUrl.value_or(QString()); }
    bool ownedValue() const { return owned; }
    QVariant progressValue() const { return progress ? QVariant(*progress) : QVariant::fromValue(nullptr); }
    QVariant targetValue() const { return target ? QVariant(*target) : QVariant::fromValue(nullptr); }

    // The tooltip of a card: the trimmed description, or "暂无徽章介绍".
    QString tooltipText() const;
    // progress ÷ target kept within 0 to 1; a target of 0 is full unless
    // the progress is below 0.
    static double progressRatio(qint64 progress, qint64 target);

    bool operator==(const Badge &) const = default;
};

struct BadgeStats
{
    qint64 total = 0;
    qint64 owned = 0;

    static BadgeStats fromJson(const json::object &o);
    bool operator==(const BadgeStats &) const = default;
};

} // namespace morvane

Q_DECLARE_METATYPE(morvane::Badge)
