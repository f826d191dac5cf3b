#pragma once

#include <memory>
#include <variant>

namespace morvane {

// Whether the learner's profile changed since the last sign-in. Neither
// state carries data: the changed user lives in the session.
struct UserProfileInitial
{
};
struct UserProfileLoaded
{
};

using UserProfileState = std::variant<UserProfileInitial, UserProfileLoaded>;
using UserProfileStatePtr = std::shared_ptr<const UserProfileState>;

namespace userprofilestate {
inline const UserProfileStatePtr &initial()
{
    static const UserProfileStatePtr state = std::make_shared<const UserProfileState>(UserProfileInitial{});
    return state;
}
inline const UserProfileStatePtr &loaded()
{
    static const UserProfileStatePtr state = std::make_shared<const UserProfileState>(UserProfileLoaded{});
    return state;
}
} // namespace userprofilestate

} // namespace morvane
