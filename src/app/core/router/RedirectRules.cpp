/*
 * Decides, from the session phase and a location's path, whether to send the learner to splash,
 * sign-in or home, and which paths need no session.
 */
#include "core/router/RedirectRules.h"

#include "core/router/RouteTable.h"

namespace morvane {

namespace {

const QString kSplash = QStringLiteral("/splash");
const QString kLogin = QStringLiteral("/login");
const QString kHome = QStringLiteral("/");

} // namespace

bool isSignInLocation(const QString &location)
{
    const QString path = locationPath(location);
    return path == u"/login" || path == u"/register" || path == u"/forgot-password";
}

bool isPublicLocation(const QString &location)
{
    const QString path = locationPath(location);
    // The slash matters: "/newsletter" is not below "/news".
    return isSignInLocation(path) || path == u"/news" || path == u"/notices" || path.startsWith(u"/news/")
        || path.startsWith(u"/notices/");
}

// Every target is itself a stopping point: "/login" is public, "/" passes when signed in,
// "/splash" stays while loading. Example: Unauthenticated on "/profile" goes to "/login" in one
// hop.
std::optional<QString> redirectFor(AuthPhase phase, const QString &location)
{
    const QString path = locationPath(location);
    switch (phase) {
    case AuthPhase::Initial:
    case AuthPhase::Loading:
        if (path == kSplash || isSignInLocation(path))
            return std::nullopt;
        return kSplash;
    case AuthPhase::Authenticated:
        if (path == kSplash || isSignInLocation(path))
            return kHome;
        return std::nullopt;
    case AuthPhase::Unauthenticated:
    case AuthPhase::Error:
        if (isPublicLocation(path))
            return std::nullopt;
        return kLogin;
    }
    // Reached only for a phase value outside the enum; the location then stays.
    return std::nullopt;
}

} // namespace morvane
