#include "shared/theme/ThemeSupport.h"

#include "shared/theme/AppTheme.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QResource>

namespace morvane {

namespace {

// The icon fonts ship inside the app as plain TrueType/OpenType, stored
// uncompressed: a WOFF costs FreeType an inflate of every table at start-up,
// again in every thread that draws with it. They are registered from the
// resource's bytes in place; a file name would be read into a copy.
QString loadFont(const QString &file, const QString &fallbackFamily)
{
    const QResource resource(file);
    const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
        : resource.uncompressedData();
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? fallbackFamily : families.first();
}

} // namespace

ThemeSupport::ThemeSupport(QObject *parent)
    : QObject(parent)
    , m_systemDark(paletteIsDark())
{
    iconFontFamily();
    outlinedIconFontFamily();
    // The platform theme changing (or a test setting a palette) changes the
    // application palette.
    QGuiApplication::instance()->installEventFilter(this);
}

QString ThemeSupport::loadBrandFont(const QString &appDir, const QString &family)
{
    const QString file =
        QDir(appDir).absoluteFilePath(QStringLiteral("../share/morvane/fonts/NotoSansCJK-Regular.ttc"));
    // Registering the 20 MB collection costs start-up tens of milliseconds;
    // a system that has the family (the same file on Debian) needs none.
    if (!QFileInfo::exists(file) || QFontDatabase::hasFamily(family) || QFontDatabase::addApplicationFont(file) < 0)
        return {};
    return QDir::cleanPath(file);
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
    static const QString family =
        loadFont(QStringLiteral(":/Morvane/assets/fonts/material-icons.ttf"), QStringLiteral("Material Icons"));
    return family;
}

QString ThemeSupport::outlinedIconFontFamily()
{
    static const QString family = loadFont(QStringLiteral(":/Morvane/assets/fonts/material-icons-outlined.otf"),
                                           QStringLiteral("Material Icons Outlined"));
    return family;
}

} // namespace morvane
