#include "support/qml/QmlTestSetup.h"

#include "app/AppEngine.h"

namespace morvane::test {

void QmlTestSetup::applicationAvailable()
{
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    AppEngine::configureEngine(*engine);
}

void QmlTestSetup::cleanupTestCase()
{
}

} // namespace morvane::test
