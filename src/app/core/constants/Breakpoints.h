#pragma once

namespace morvane::breakpoints {

// Window widths in logical pixels where the layout changes class.
inline constexpr double tabletMinWidth = 768;
inline constexpr double desktopMinWidth = 1200;

inline constexpr int mobileGridColumns = 2;
inline constexpr int tabletGridColumns = 3;
inline constexpr int desktopGridColumns = 4;

} // namespace morvane::breakpoints
