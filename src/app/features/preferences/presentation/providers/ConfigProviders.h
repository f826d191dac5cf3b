#pragma once

#include "core/state/HolderKey.h"
#include "features/preferences/data/ConfigRepository.h"

namespace morvane {

namespace configHolders {
inline constexpr HolderKey configRepository = HolderKey::shared("configRepositoryProvider");
} // namespace configHolders

// The configuration service over the shared client, built at its first read.
ConfigRepository &configRepositoryProvider();

} // namespace morvane
