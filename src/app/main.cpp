#include "main.h"

#include "app/AppEngine.h"
#include "core/network/ApiClient.h"
#include "core/state/RootScope.h"

#include <QGuiApplication>

namespace morvane {

int main(int argc, char *argv[])
{
    AppEngine::prepareApplication();
    QGuiApplication app(argc, argv);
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

} // namespace morvane
