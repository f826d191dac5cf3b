#pragma once

#include <QByteArray>

#include <functional>

namespace morvane {

// Environment settings this process makes for its own drawing. Each is set
// only where the user has not set it, and is taken away while another program
// starts: a program opened from here inherits the environment, and what suits
// our one window (pictures kept only as textures, say) can break its windows.
class OwnEnvironment
{
public:
    static void setDefault(const char *name, const QByteArray &value);
    // Runs `start` without our own settings, then puts them back.
    static bool without(const std::function<bool()> &start);
};

} // namespace morvane
