pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick
import Morvane

// The app's light and dark themes. The root window sets `isDark`; every
// control reads the current colours below, which fade over 200 ms.
QtObject {
    id: theme

    property bool isDark: false

    readonly property ThemePalette light: ThemePalette {
        isDark: false
        primary: "#2196F3"
        foregroundOnPrimary: "#FFFFFF"
        secondary: "#64B5F6"
        surface: "#FFFFFF"
        foreground: "#DE000000"
        foregroundMuted: "#8A000000"
        hint: "#61000000"
        pageBackground: "#F5F7FA"
        topBarBackground: "#F5F7FA"
        topBarForeground: "#DE000000"
        card: "#FFFFFF"
        fieldFill: "#FFFFFF"
        fieldOutline: "#EEEEEE"
        fieldFocusedOutline: "#2196F3"
        divider: "#EEEEEE"
        railBackground: "#F0F4F8"
        railIcon: "#8A000000"
        railSelectedIcon: "#2196F3"
        snackBarBackground: "#313033"
        snackBarText: "#F4EFF4"
    }

    readonly property ThemePalette dark: ThemePalette {
        isDark: true
        primary: "#64B5F6"
        foregroundOnPrimary: "#002F54"
        secondary: "#FF9800"
        surface: "#1E293B"
        foreground: "#FFFFFF"
        foregroundMuted: "#B3FFFFFF"
        hint: "#80FFFFFF"
        pageBackground: "#0F172A"
        topBarBackground: "#0F172A"
        topBarForeground: "#FFFFFF"
        card: "#1E293B"
        fieldFill: "#1E293B"
        fieldOutline: "#1FFFFFFF"
        fieldFocusedOutline: "#64B5F6"
        divider: "#1FFFFFFF"
        railBackground: "#111827"
        railIcon: "#B3FFFFFF"
        railSelectedIcon: "#FFFFFF"
        snackBarBackground: "#E6E1E5"
        snackBarText: "#313033"
    }

    readonly property ThemePalette palette: isDark ? dark : light
    readonly property int colorAnimationDuration: 200

    property color primary: palette.primary
    property color foregroundOnPrimary: palette.foregroundOnPrimary
    property color secondary: palette.secondary
    property color error: palette.error
    property color surface: palette.surface
    property color foreground: palette.foreground
    property color foregroundMuted: palette.foregroundMuted
    property color hint: palette.hint
    property color pageBackground: palette.pageBackground
    property color topBarBackground: palette.topBarBackground
    property color topBarForeground: palette.topBarForeground
    property color card: palette.card
    property color fieldFill: palette.fieldFill
    property color fieldOutline: palette.fieldOutline
    property color fieldFocusedOutline: palette.fieldFocusedOutline
    property color divider: palette.divider

    Behavior on primary { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on foregroundOnPrimary { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on secondary { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on surface { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on foreground { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on foregroundMuted { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on hint { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on pageBackground { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on topBarBackground { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on topBarForeground { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on card { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on fieldFill { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on fieldOutline { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on fieldFocusedOutline { ColorAnimation { duration: theme.colorAnimationDuration } }
    Behavior on divider { ColorAnimation { duration: theme.colorAnimationDuration } }

    // The code editor's palette; its token colours follow `isDark` in C++
    // with the same roles in both themes.
    readonly property color editorBackground: isDark ? "#111827" : "#FFFFFF"
    readonly property color editorText: isDark ? "#E5E7EB" : "#000000"
    readonly property color editorSelection: isDark ? "#264F78" : "#ADD6FF"
    readonly property color editorSelectedText: isDark ? "#FFFFFF" : "#000000"
    readonly property color editorLineNumber: isDark ? "#6B7280" : "#9E9E9E"

    // Colours that mean the same in both themes.
    readonly property color primaryBlue: "#2196F3"
    readonly property color errorRed: "#E53935"
    readonly property color successGreen: "#4CAF50"
    // Text and marks on a saturated colour (a badge, a filled button, a bar).
    readonly property color onColor: "#FFFFFF"
    // Membership badges.
    readonly property color vipGold: "#F0B826"
    readonly property color svipStart: "#B37CFF"
    readonly property color svipEnd: "#7D42E8"
    // The free level's label: dark grey on light grey.
    readonly property color levelFreeBackground: "#E0E0E0"
    readonly property color levelFreeText: "#616161"
    // Family binding marks and the notice boxes; tints are these at low alpha.
    readonly property color accentPurple: "#7E57C2"
    readonly property color noticeOrange: "#FB8C00"
    // Behind a QR code: scanners need a light ground in either theme.
    readonly property color qrBackground: "#FFFFFF"

    // Set pictures: the placeholder where there is none; pills and chips on
    // the set cards.
    readonly property color picturePlaceholderStart: isDark ? "#263238" : "#E3F2FD"
    readonly property color picturePlaceholderEnd: isDark ? "#37474F" : "#BBDEFB"
    readonly property color picturePlaceholderIcon: "#64B5F6"
    readonly property color recommendedPill: "#FF7043"
    // The store: prices, the discount pill, the soft shadow under cards.
    readonly property color storePrice: isDark ? "#FF8A80" : "#E53935"
    readonly property color storeDealPill: isDark ? "#ECEFF1" : "#263238"
    readonly property color storeDealText: isDark ? "#263238" : "#FFFFFF"
    readonly property color storeShadow: isDark ? "#66000000" : "#1F000000"
    readonly property color onAccent: "#FFFFFF"
    readonly property color neutralTint: isDark ? "#90A4AE" : "#607D8B"
    readonly property color inviteTint: isDark ? "#BCAAA4" : "#8D6E63"

    // The question page. The console under the editor and the terminal are
    // dark in both themes; the pills and boxes follow the theme.
    readonly property color consoleBackground: "#1E1E2E"
    readonly property color consoleField: "#2D2D3F"
    readonly property color consoleText: "#FFFFFF"
    readonly property color consoleMuted: "#9E9E9E"
    readonly property color consoleHint: "#80FFFFFF"
    readonly property color consoleAccent: "#90CAF9"
    readonly property color consoleSelection: "#3D5AFE"
    readonly property color consoleFailure: "#FF8A80"
    readonly property color consoleSuccess: "#B9F6CA"
    readonly property color terminalBackground: "#000000"
    readonly property color starAmber: "#FFB300"
    readonly property color warningOrange: "#FB8C00"
    readonly property color idleGrey: "#9E9E9E"
    readonly property color verdictGreen: "#43A047"
    readonly property color successGreenPressed: "#388E3C"
    readonly property color successGreenDisabled: "#81C784"
    readonly property color primaryPressed: "#1976D2"
    readonly property color primaryDisabled: "#90CAF9"
    readonly property color pointsText: isDark ? "#81C784" : "#2E7D32"
    readonly property color difficultyPill: isDark ? "#33FFB300" : "#FFF8E1"
    readonly property color styleBadgeFill: isDark ? "#3D5C6BC0" : "#E8EAF6"
    readonly property color styleBadgeText: isDark ? "#C5CAE9" : "#3949AB"
    readonly property color tagFill: isDark ? "#1FFFFFFF" : "#F0F4F8"
    readonly property color sampleFill: isDark ? "#263238" : "#F5F5F5"
    readonly property color outline: isDark ? "#33FFFFFF" : "#E0E0E0"
    // Laid over the page under a modal dialog: it dims in both themes.
    readonly property color scrim: isDark ? "#A6000000" : "#99303030"
    readonly property color readingBackground: isDark ? "#0F172A" : "#FFFBF5"
    readonly property color readingAccent: isDark ? "#FFB74D" : "#EF6C00"

    // Ability-map nodes: lit, locked and open marks in fixed colours; their
    // text in a shade of the same hue that stays readable on the card.
    readonly property color abilityLit: successGreen
    readonly property color abilityLocked: idleGrey
    readonly property color abilityOpen: primaryBlue
    readonly property color abilityLitText: isDark ? "#81C784" : "#2E7D32"
    readonly property color abilityLockedText: isDark ? "#BDBDBD" : "#616161"
    readonly property color abilityOpenText: isDark ? "#64B5F6" : "#1565C0"

    // The AI tutor's chat: the reply bubbles, the tutor's avatar and code.
    readonly property color aiAssistantBubble: isDark ? "#374151" : "#F1F3F5"
    readonly property color aiAssistantText: isDark ? "#FFFFFF" : "#DE000000"
    readonly property color aiAvatarBackground: isDark ? "#1E3A5F" : "#E3F2FD"
    readonly property color aiCodeBackground: isDark ? "#33000000" : "#E8E8E8"

    // The home dashboard: set cards tinted by their place, shades that keep
    // white titles legible on pictures, the carousel's arrows.
    readonly property var homeSetTints: ["#FFE0B2", "#B3E5FC", "#E1BEE7", "#C8E6C9", "#FFCDD2", "#F0F4C3"]
    readonly property color homeSetIcon: "#8A000000"
    readonly property color pictureShade: "#A6000000"
    readonly property color pictureShadeClear: "#00000000"
    readonly property color carouselArrow: "#66000000"
    readonly property color bannerStart: "#42A5F5"
    readonly property color bannerEnd: "#1565C0"
    readonly property color dotIdle: isDark ? "#546E7A" : "#BDBDBD"

    // The navigation rail's fixed light look, the same in both themes.
    // Payment status lines and membership plans.
    readonly property color paymentWaiting: isDark ? "#9CA3AF" : "#4B5563"
    readonly property color paymentSuccess: "#07C160"
    readonly property color tierFree: "#9E9E9E"
    readonly property color tierVip: "#FFB300"
    readonly property color tierSvip: "#7C4DFF"
    readonly property color planCardBorder: isDark ? "#3A4150" : "#DDE2EE"

    readonly property color shellRailBackground: "#F0F4F8"
    readonly property color shellText: "#DE000000"
    readonly property color shellIcon: "#8A000000"
    readonly property color shellSubtleText: "#9E9E9E"

    readonly property string fontFamily: "Noto Sans CJK SC"
    readonly property string monoFontFamily: "Noto Sans Mono CJK SC"
    readonly property string iconFontFamily: ThemeSupport.iconFontFamily
    readonly property string outlinedIconFontFamily: ThemeSupport.outlinedIconFontFamily

    readonly property font displayLarge: Qt.font({ family: fontFamily, pixelSize: 32, weight: Font.Bold, letterSpacing: -0.5 })
    readonly property font displayMedium: Qt.font({ family: fontFamily, pixelSize: 28, weight: Font.Bold })
    readonly property font displaySmall: Qt.font({ family: fontFamily, pixelSize: 24, weight: Font.Bold })
    readonly property font headlineLarge: Qt.font({ family: fontFamily, pixelSize: 22, weight: Font.Bold })
    readonly property font headlineMedium: Qt.font({ family: fontFamily, pixelSize: 20, weight: Font.Bold })
    readonly property font headlineSmall: Qt.font({ family: fontFamily, pixelSize: 18, weight: Font.Bold })
    readonly property font titleLarge: Qt.font({ family: fontFamily, pixelSize: 18, weight: Font.Medium })
    readonly property font titleMedium: Qt.font({ family: fontFamily, pixelSize: 16, weight: Font.Medium })
    readonly property font titleSmall: Qt.font({ family: fontFamily, pixelSize: 14, weight: Font.Medium })
    readonly property font bodyLarge: Qt.font({ family: fontFamily, pixelSize: 16, weight: Font.Normal })
    readonly property font bodyMedium: Qt.font({ family: fontFamily, pixelSize: 14, weight: Font.Normal })
    readonly property font bodySmall: Qt.font({ family: fontFamily, pixelSize: 12, weight: Font.Normal })
    readonly property font labelLarge: Qt.font({ family: fontFamily, pixelSize: 14, weight: Font.Medium })
    readonly property font labelMedium: Qt.font({ family: fontFamily, pixelSize: 12, weight: Font.Medium })
    readonly property font labelSmall: Qt.font({ family: fontFamily, pixelSize: 10, weight: Font.Medium })

    function getVipColor(level: string): color {
        return ThemeSupport.getVipColor(level)
    }
}
