/*
 * Maps a width to a device type by comparing it with the breakpoint minimums, widest first; every
 * other query here goes through deviceType, so the three checks and the column count agree for any
 * width.
 */
#include "core/utils/Responsive.h"

#include "core/constants/Breakpoints.h"

namespace morvane {

Responsive::DeviceType Responsive::deviceType(qreal width)
{
    // A NaN width (no window yet) falls through to mobile, the smallest layout.
    if (width >= breakpoints::desktopMinWidth)
        return DeviceType::Desktop;
    if (width >= breakpoints::tabletMinWidth)
        return DeviceType::Tablet;
    return DeviceType::Mobile;
}

bool Responsive::isMobile(qreal width)
{
    return deviceType(width) == DeviceType::Mobile;
}

bool Responsive::isTablet(qreal width)
{
    return deviceType(width) == DeviceType::Tablet;
}

bool Responsive::isDesktop(qreal width)
{
    return deviceType(width) == DeviceType::Desktop;
}

int Responsive::gridColumns(qreal width)
{
    // Mobile breaks out so that the return after the switch also serves any value outside the
    // enum.
    switch (deviceType(width)) {
    case DeviceType::Desktop:
        return breakpoints::desktopGridColumns;
    case DeviceType::Tablet:
        return breakpoints::tabletGridColumns;
    case DeviceType::Mobile:
        break;
    }
    return breakpoints::mobileGridColumns;
}

} // namespace morvane
