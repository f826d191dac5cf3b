#include "support/qml/QmlTestSetup.h"

#include "app/AppEngine.h"
#include "core/network/ApiClient.h"
#include "core/state/RootScope.h"
#include "support/qml/QmlFakeAudio.h"
#include "support/qml/QmlFakeService.h"

namespace morvane::test {

void QmlTestSetup::applicationAvailable()
{
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    AppEngine::configureEngine(*engine);
    registerQmlFakeService();
    registerQmlFakeAudio();
}

// Every page is gone by now: the holders, then the client, end while the
// application object still exists.
void QmlTestSetup::cleanupTestCase()
{
    RootScope::reset();
    ApiClient::releaseSharedClient();
}

} // namespace morvane::test
