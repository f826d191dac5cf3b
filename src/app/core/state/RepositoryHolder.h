#pragma once

#include "core/network/ApiClient.h"
#include "core/state/RootScope.h"

namespace morvane {

// A repository over the shared client, kept as a plain holder of the root
// scope like every other provider.
template<typename Repository>
struct RepositoryHolder : Holder
{
    Repository repository{ApiClient::sharedClient()};
};

template<typename Repository>
Repository &readRepository(const HolderKey &key)
{
    using H = RepositoryHolder<Repository>;
    return RootScope::instance().read<H>(key, [] { return std::make_unique<H>(); }).repository;
}

} // namespace morvane
