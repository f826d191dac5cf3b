/*
 * Turns ids that arrive as QVariants or JS numbers into an exact qint64, and anything that would
 * not name exactly one id into none; idVariant turns an optional id back into a value for QML.
 */
#include "core/utils/Ids.h"

#include <cmath>
#include <limits>

namespace morvane {

std::optional<qint64> idFromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULongLong:
        // An unsigned value above the qint64 maximum would wrap negative, so it counts as no id.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.toLongLong();
    case QMetaType::QString: {
        const qint64 number = value.toString().toLongLong(&ok, 10);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    default:
        break;
    }
    const double number = value.toDouble(&ok);
    if (!ok || std::trunc(number) != number || std::fabs(number) > double(largestExactId))
        return std::nullopt;
    return qint64(number);
}

qint64 idFromQml(double number)
{
    return idFromVariant(number).value_or(0);
}

QVariant idVariant(const std::optional<qint64> &id)
{
    return id ? QVariant(*id) : QVariant::fromValue(nullptr);
}

} // namespace morvane
