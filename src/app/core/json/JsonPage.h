#pragma once

#include "core/json/Json.h"

#include <algorithm>
#include <span>

namespace morvane::json {

// The elements of one page of a list the client asked for with `pageSize`:
// a service that sends more is cut there, and paging goes on as its own
// fields say. Where they are absent, counts are those of the whole `list`
// (what the service sent), and a cut always leaves more to ask for.
inline std::span<const value> pageOf(const array &list, qint64 pageSize)
{
    const auto size = std::size_t(std::clamp<qint64>(pageSize, 0, qint64(list.size())));
    return {list.data(), size};
}

} // namespace morvane::json
