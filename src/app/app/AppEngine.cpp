#include "app/AppEngine.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>

namespace morvane {

AppEngine::AppEngine()
{
    configureEngine(*this);
}

void AppEngine::prepareApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Morvane"));
    QGuiApplication::setOrganizationName(QStringLiteral("Morvane"));
    QGuiApplication::setApplicationVersion(QStringLiteral(MORVANE_APP_VERSION));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Without an explicit family, Han text falls back to Japanese glyph shapes.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

void AppEngine::configureEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
}

bool AppEngine::load()
{
    QQmlApplicationEngine::load(QUrl(QStringLiteral("qrc:/Morvane/app/TavlixApp.qml")));
    return !rootObjects().isEmpty();
}

} // namespace morvane
