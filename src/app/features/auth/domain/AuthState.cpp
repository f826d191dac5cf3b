/*
 * Builds the session states. Each of the three data-less states is made once, on the first call,
 * in a function-local static and returned by reference, so every later call yields the same
 * pointer. Authenticated and error states allocate a new object on each call.
 */
#include "features/auth/domain/AuthState.h"

namespace morvane::authstate {

const AuthStatePtr &initial()
{
    static const AuthStatePtr state = std::make_shared<const AuthState>(AuthInitial{});
    return state;
}

const AuthStatePtr &loading()
{
    static const AuthStatePtr state = std::make_shared<const AuthState>(AuthLoading{});
    return state;
}

const AuthStatePtr &unauthenticated()
{
    static const AuthStatePtr state = std::make_shared<const AuthState>(AuthUnauthenticated{});
    return state;
}

AuthStatePtr authenticated(User user)
{
    return std::make_shared<const AuthState>(AuthAuthenticated{std::move(user)});
}

AuthStatePtr error(QString message)
{
    return std::make_shared<const AuthState>(AuthError{std::move(message)});
}

} // namespace morvane::authstate
