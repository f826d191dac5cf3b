#pragma once

#include <QString>

namespace morvane {

// What a holder keeps: data anyone may see, or one learner's data, which
// sign-out clears.
enum class HolderData { Shared, Learner };

// A holder's name and mark, declared once as a constant next to its feature,
// so a misspelt name does not compile.
struct HolderKey
{
    // Sign-out clears learner holders by this order, then by name; the
    // session's own list takes the first places.
    static constexpr int laterSignOut = 100;

    const char *name;
    HolderData data = HolderData::Shared;
    int signOutOrder = laterSignOut;

    static constexpr HolderKey shared(const char *name) { return {name, HolderData::Shared, laterSignOut}; }
    static constexpr HolderKey learner(const char *name, int order = laterSignOut)
    {
        return {name, HolderData::Learner, order};
    }

    QString toString() const { return QString::fromLatin1(name); }
};

} // namespace morvane
