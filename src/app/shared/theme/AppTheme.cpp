/*
 * Maps a level string, compared without regard to case, to one of three fixed colours; any other
 * text, empty included, gets the free colour.
 */
#include "shared/theme/AppTheme.h"

namespace morvane {

QColor AppTheme::getVipColor(const QString &level)
{
    const QString upper = level.toUpper();
    if (upper == QLatin1String("SVIP"))
        return QColor::fromRgba(svipColor);
    if (upper == QLatin1String("VIP"))
        return QColor::fromRgba(vipColor);
    return QColor::fromRgba(freeColor);
}

} // namespace morvane
