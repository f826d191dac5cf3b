/*
 * Gives the one configuration repository kept under its shared holder key, made on first use.
 */
#include "features/preferences/presentation/providers/ConfigProviders.h"

#include "core/state/RepositoryHolder.h"

namespace morvane {

ConfigRepository &configRepositoryProvider()
{
    return readRepository<ConfigRepository>(configHolders::configRepository);
}

} // namespace morvane
