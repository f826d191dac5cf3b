#pragma once

#include <QByteArray>
#include <QString>

namespace morvane::buildinfo {

// What the build fixed (the CMake settings of the same names). One configured
// source holds them, so a new origin or build number recompiles only it.
QString serviceOrigin();
// The host that serves relative resource paths, as configured.
QString resourceHost();
// The X-Platform request header's value.
QByteArray platformTag();
QString appVersion();
int appBuild();

} // namespace morvane::buildinfo
