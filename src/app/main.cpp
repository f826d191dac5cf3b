#include "main.h"

#include "app/AppEngine.h"

#include <QGuiApplication>

namespace morvane {

int main(int argc, char *argv[])
{
    AppEngine::prepareApplication();
    QGuiApplication app(argc, argv);
    AppEngine engine;
    if (!engine.load())
        return 1;
    return QGuiApplication::exec();
}

} // namespace morvane
