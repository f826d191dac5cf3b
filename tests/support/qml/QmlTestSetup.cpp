#include "support/qml/QmlTestSetup.h"

#include "app/AppEngine.h"
#include "support/qml/QmlFakeService.h"

namespace morvane::test {

void QmlTestSetup::applicationAvailable()
{
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    AppEngine::configureEngine(*engine);
    registerQmlFakeService();
}

void QmlTestSetup::cleanupTestCase()
{
}

} // namespace morvane::test
