/*
 * Holds one process-wide list of host services, each type-erased under a name and kept in
 * registration order; add drops an earlier entry of that name first.
 */
#include "core/platform/PlatformServices.h"

#include <algorithm>

namespace morvane {

MissingPlatformImplementation::MissingPlatformImplementation(const QString &name)
    : std::runtime_error("No platform implementation of " + name.toStdString())
    , m_service(name)
{
}

PlatformServices &PlatformServices::instance()
{
    static PlatformServices services;
    return services;
}

bool PlatformServices::has(const QString &name) const
{
    return std::any_of(m_services.begin(), m_services.end(), [&](const Entry &entry) { return entry.name == name; });
}

QStringList PlatformServices::names() const
{
    QStringList all;
    for (const Entry &entry : m_services)
        all.append(entry.name);
    return all;
}

void PlatformServices::remove(const QString &name)
{
    // Removes every entry with the name, so a re-added service moves to the end of names().
    std::erase_if(m_services, [&](const Entry &entry) { return entry.name == name; });
}

} // namespace morvane
