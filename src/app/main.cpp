/*
 * Splits startup into steps a host can call separately, with main running them in order: prepare
 * before the application object exists, register services after it, then run.
 */
#include "main.h"

#include "app/AppEngine.h"
#include "app/DesktopServices.h"
#include "core/network/ApiClient.h"
#include "core/state/RootScope.h"

#include <QGuiApplication>

namespace morvane {

void prepareApplication()
{
    AppEngine::prepareApplication();
}

void registerDesktopServices()
{
    registerDesktopServices(PlatformServices::instance());
}

int runApp()
{
    useRegisteredServices(PlatformServices::instance());
    // Stays 1 when the root window fails to load, and the event loop is then never entered.
    int status = 1;
    {
        AppEngine engine;
        if (engine.load())
            status = QGuiApplication::exec();
    }
    // Holders, then the client, go before the application object they live on.
    RootScope::reset();
    ApiClient::releaseSharedClient();
    return status;
}

int main(int argc, char *argv[])
{
    prepareApplication();
    QGuiApplication app(argc, argv);
    registerDesktopServices();
    return runApp();
}

} // namespace morvane
