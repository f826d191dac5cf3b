#include "main.h"

#include <QGuiApplication>
#include <QIcon>

#ifdef MORVANE_MACOS_BUNDLE
namespace morvane {
void declareSecureRestorableState();
}
#endif

// The Morvane program: the application, the desktop's platform services in
// their order, then the app in its one window; closing it quits.
int main(int argc, char *argv[])
{
    morvane::prepareApplication();
    QGuiApplication app(argc, argv);
    // The window's own icon, and the desktop entry it belongs to, so the
    // taskbar shows it whether or not the entry is installed.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/host/morvane.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("morvane"));
#ifdef MORVANE_MACOS_BUNDLE
    morvane::declareSecureRestorableState();
#endif
    morvane::registerDesktopServices();
    return morvane::runApp();
}
