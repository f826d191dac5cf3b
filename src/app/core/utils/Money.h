#pragma once

#include <QString>
#include <QtGlobal>

namespace morvane {

// The service speaks yuan as JSON numbers; the client counts what it adds up
// in whole fen, so 0.1 + 0.2 + 0.7 is 1 and not 1.0000000000000002.

// The nearest fen, halves away from zero; 0 for a value that is not a finite
// amount of money.
qint64 toFen(double yuan);
double fenToYuan(qint64 fen);

// Without decimals when whole (12), else with two (12.50, -0.40).
QString formatFen(qint64 fen);
// A price shown for a purchase is the amount charged: never rounded to yuan.
QString formatMoney(double yuan);

} // namespace morvane
