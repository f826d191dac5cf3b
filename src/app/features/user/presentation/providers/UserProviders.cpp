/*
 * Holds the learner's profile state and turns account calls into true or false for the pages. Each
 * notifier call catches every failure and yields false, so the pages only choose a message.
 * Successful profile and avatar changes go through adopt, which marks the state loaded and hands
 * the new user to the session. The notifier is created once in the root scope and resets itself
 * when the session goes from signed in to signed out.
 */
#include "features/user/presentation/providers/UserProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "features/auth/presentation/providers/AuthProviders.h"

namespace morvane {

UserProfileNotifier::UserProfileNotifier(UserRepository &repository)
    : m_repository(repository)
{
}

void UserProfileNotifier::adopt(const User &user)
{
    // State first, then the session's user, which the edit page compares its fields against.
    m_state.set(userprofilestate::loaded());
    authProvider().updateUser(user);
}

QCoro::Task<bool> UserProfileNotifier::updateProfile(QString nickname, QString signature)
{
    // Taken before the first await; adopt below runs only when the ticket still holds afterwards.
    const Ticket ticket = this->ticket();
    UserRepository &repository = m_repository;
    try {
        const User user = co_await repository.updateProfile(nickname, signature);
        // After a sign-out meanwhile the save stood on the service, but the
        // session stays signed out and the state stays as reset.
        if (ticket)
            adopt(user);
        co_return true;
    } catch (...) {
        // Any failure, from network to parsing, becomes false; its message is not kept.
        co_return false;
    }
}

QCoro::Task<bool> UserProfileNotifier::changePassword(QString newPassword, QString oldPassword)
{
    UserRepository &repository = m_repository;
    try {
        // Touches neither state nor session, so no ticket is needed.
        co_await repository.changePassword(newPassword, oldPassword);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> UserProfileNotifier::uploadAndUpdateAvatar(QString path)
{
    const Ticket ticket = this->ticket();
    UserRepository &repository = m_repository;
    try {
        // The address only says whether the upload took; the new one comes
        // with the profile read again.
        if (!co_await repository.uploadAvatar(path))
            co_return false;
        // Runs only after an upload that gave an address; a failed re-read still makes the whole
        // call false.
        const User user = co_await repository.updateAvatar();
        if (ticket)
            adopt(user);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

UserRepository &userRepositoryProvider()
{
    return readRepository<UserRepository>(userHolders::repository);
}

UserProfileNotifier &userProfileProvider()
{
    // The factory runs on the first read only; later reads get the same notifier.
    return RootScope::instance().read<UserProfileNotifier>(userHolders::profile, [] {
        auto notifier = std::make_unique<UserProfileNotifier>(userRepositoryProvider());
        Derived<bool> &loggedIn = isLoggedInProvider();
        // The notifier is the connection context, so the connection ends with it.
        QObject::connect(&loggedIn, &Holder::stateChanged, notifier.get(),
                         [target = notifier.get(), &loggedIn, was = loggedIn.get()]() mutable {
                             const bool now = loggedIn.get();
                             if (was && !now)
                                 target->reset();
                             was = now;
                         });
        return notifier;
    });
}

UserProviders *UserProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<UserProviders>();
}
UserProfileNotifier *UserProviders::userProfileProvider() const
{
    return keptByCpp(morvane::userProfileProvider());
}

} // namespace morvane
