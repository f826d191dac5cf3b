/*
 * Converts between yuan doubles and whole fen and writes fen for display; formatMoney rounds to
 * the nearest fen first, so 12.499 becomes 1250 fen and shows as "12.50".
 */
#include "core/utils/Money.h"

#include <cmath>
#include <cstdlib>

namespace morvane {

qint64 toFen(double yuan)
{
    // Far beyond any price, and still exact in a double.
    constexpr double limit = 1e13;
    if (!std::isfinite(yuan) || std::fabs(yuan) > limit)
        return 0;
    return std::llround(yuan * 100);
}

double fenToYuan(qint64 fen)
{
    return double(fen) / 100;
}

QString formatFen(qint64 fen)
{
    // Splitting the magnitude keeps the sign out of both parts: -40 fen gives whole 0 and cents
    // 40, so "-0.40".
    const qint64 whole = std::llabs(fen) / 100;
    const qint64 cents = std::llabs(fen) % 100;
    QString text = fen < 0 ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (cents != 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    return text;
}

QString formatMoney(double yuan)
{
    return formatFen(toFen(yuan));
}

} // namespace morvane
