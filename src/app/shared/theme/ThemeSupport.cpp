#include "shared/theme/ThemeSupport.h"

#include "shared/theme/AppTheme.h"

#include <QFontDatabase>

namespace morvane {

namespace {

const QString iconFamily = QStringLiteral("Material Icons");
const QString iconFontFile
    = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

} // namespace

ThemeSupport::ThemeSupport(QObject *parent) : QObject(parent)
{
    iconFontFamily();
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
