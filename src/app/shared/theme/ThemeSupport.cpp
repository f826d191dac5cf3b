#include "shared/theme/ThemeSupport.h"

#include "shared/theme/AppTheme.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

namespace morvane {

namespace {

const QString iconFamily = QStringLiteral("Material Icons");
const QString iconFontFile
    = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

} // namespace

ThemeSupport::ThemeSupport(QObject *parent) : QObject(parent), m_systemDark(paletteIsDark())
{
    iconFontFamily();
    // The platform theme changing (or a test setting a palette) changes the
    // application palette.
    QGuiApplication::instance()->installEventFilter(this);
}

bool ThemeSupport::paletteIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool ThemeSupport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QGuiApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = paletteIsDark();
        if (dark != m_systemDark) {
            m_systemDark = dark;
            emit systemDarkChanged();
        }
    }
    return QObject::eventFilter(watched, event);
}

QColor ThemeSupport::getVipColor(const QString &level)
{
    return AppTheme::getVipColor(level);
}

QString ThemeSupport::iconFontFamily()
{
    static const QString family = [] {
        if (QFontDatabase::hasFamily(iconFamily))
            return iconFamily;
        const int id = QFontDatabase::addApplicationFont(iconFontFile);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? iconFamily : families.first();
    }();
    return family;
}

} // namespace morvane
