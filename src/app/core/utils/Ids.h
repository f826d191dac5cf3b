#pragma once

#include <QVariant>

#include <optional>

namespace morvane {

// The service's ids are 64-bit. QML holds them as JS numbers, exact up to
// 2^53: past that a number names a neighbour's id, so it is not taken as one.
inline constexpr qint64 largestExactId = qint64(1) << 53;

// An id handed over from QML or a route: an integer, a whole number within
// largestExactId, or decimal text; none for null, undefined and anything else.
std::optional<qint64> idFromVariant(const QVariant &value);

// An id handed over as a JS number. Qt's own conversion to qint64 rounds by
// adding one half, which moves an odd id past 2^52 onto its neighbour; this
// one is exact, and gives 0 (no id) for what is not a whole number within
// largestExactId. QML-facing properties and parameters that take an id are
// therefore double.
qint64 idFromQml(double number);

// The id for QML, or null when none.
QVariant idVariant(const std::optional<qint64> &id);

} // namespace morvane
