#pragma once

#include <QColor>
#include <QString>

namespace morvane {

// Colours that carry meaning across the app, for C++ painters and tests. The
// full light and dark palettes live in the QML `AppTheme` singleton.
class AppTheme
{
public:
    static constexpr QRgb primaryBlue = 0xFF2196F3;
    static constexpr QRgb errorRed = 0xFFE53935;
    static constexpr QRgb svipColor = 0xFF7C4DFF;
    static constexpr QRgb vipColor = 0xFFFFB300;
    static constexpr QRgb freeColor = 0xFF9E9E9E;

    // Takes the service's level text ("svip", "VIP", …), not a parsed level.
    static QColor getVipColor(const QString &level);
};

} // namespace morvane
