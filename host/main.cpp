#include "main.h"

#include <QGuiApplication>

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
#ifdef MORVANE_MACOS_BUNDLE
    morvane::declareSecureRestorableState();
#endif
    morvane::registerDesktopServices();
    return morvane::runApp();
}
