#pragma once

#include "features/auth/data/models/User.h"

#include <QString>

#include <memory>
#include <variant>

namespace morvane {

struct AuthInitial
{
};
struct AuthLoading
{
};
struct AuthUnauthenticated
{
};
struct AuthAuthenticated
{
    User user;
};
struct AuthError
{
    QString message;
};

// Who is signed in. The data-less variants are shared constants, so setting
// one again notifies nobody; every Authenticated and Error is a new object.
using AuthState = std::variant<AuthInitial, AuthLoading, AuthAuthenticated, AuthUnauthenticated, AuthError>;
using AuthStatePtr = std::shared_ptr<const AuthState>;

namespace authstate {
const AuthStatePtr &initial();
const AuthStatePtr &loading();
const AuthStatePtr &unauthenticated();
AuthStatePtr authenticated(User user);
AuthStatePtr error(QString message);
} // namespace authstate

} // namespace morvane
