#pragma once

#include "core/state/HolderKey.h"
#include "core/state/LoadNotifier.h"
#include "features/user/data/UserRepository.h"
#include "features/user/domain/UserProfileState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

namespace userHolders {
inline constexpr HolderKey repository = HolderKey::shared("userRepositoryProvider");
inline constexpr HolderKey profile = HolderKey::learner("userProfileProvider");
} // namespace userHolders

// Saves the learner's profile, password and avatar and hands every changed
// user to the session. Its operations never throw: a failure is `false`,
// and the calling page says what went wrong.
class UserProfileNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it as UserProviders.userProfileProvider")
public:
    explicit UserProfileNotifier(UserRepository &repository);

    const UserProfileStatePtr &state() const { return m_state.ptr(); }
    // Initial until a change has been saved, then Loaded.
    Kind kind() const override { return m_state->index() == 0 ? Initial : Loaded; }

    QCoro::Task<bool> updateProfile(QString nickname, QString signature);
    QCoro::Task<bool> changePassword(QString newPassword, QString oldPassword);
    // Uploads, then reads the profile again; no second request when the
    // upload gives no address.
    QCoro::Task<bool> uploadAndUpdateAvatar(QString path);
    // Back to Initial; work still running lands nowhere.
    Q_INVOKABLE void reset() { invalidate(); }

protected:
    void build() override { m_state.set(userprofilestate::initial()); }

private:
    // A changed user: the state becomes Loaded and the session takes it.
    void adopt(const User &user);

    UserRepository &m_repository;
    StateCell<UserProfileState> m_state{this, userprofilestate::initial()};
};

UserRepository &userRepositoryProvider();
// Kept for the scope's life; back to Initial whenever the learner signs out.
UserProfileNotifier &userProfileProvider();

// The account holders for QML.
class UserProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::UserProfileNotifier *userProfileProvider READ userProfileProvider CONSTANT)
public:
    using QObject::QObject;
    static UserProviders *create(QQmlEngine *, QJSEngine *);

    UserProfileNotifier *userProfileProvider() const;
};

} // namespace morvane
