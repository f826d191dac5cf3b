#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/HolderKey.h"
#include "features/auth/data/AuthRepository.h"
#include "features/auth/domain/AuthState.h"

#include <QCoro/QCoroQmlTask>
#include <QVariant>

class QQmlEngine;
class QJSEngine;

namespace morvane {

namespace authHolders {
inline constexpr HolderKey authRepository = HolderKey::shared("authRepositoryProvider");
inline constexpr HolderKey auth = HolderKey::shared("authProvider");
inline constexpr HolderKey currentUser = HolderKey::shared("currentUserProvider");
inline constexpr HolderKey isLoggedIn = HolderKey::shared("isLoggedInProvider");
// Fourth of the session's own sign-out list.
inline constexpr HolderKey userStats = HolderKey::learner("userStatsProvider", 3);
} // namespace authHolders

// The one writer of the session state.
class AuthNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it as AuthProviders.authProvider")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(morvane::User user READ user NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
public:
    enum Kind { Initial, Loading, Authenticated, Unauthenticated, Error };
    Q_ENUM(Kind)

    explicit AuthNotifier(AuthRepository &repository);

    const AuthStatePtr &state() const { return m_state.ptr(); }
    Kind kind() const;
    User user() const;
    QString errorMessage() const;
    bool busy() const { return kind() == Loading; }

    QCoro::Task<void> checkAuthStatus();
    Q_INVOKABLE void login(const QString &account, const QString &password);
    Q_INVOKABLE void registerUser(const QString &phone, const QString &username, const QString &password,
                                  const QString &smsCode);
    QCoro::Task<void> loginAsync(QString account, QString password);
    QCoro::Task<void> registerAsync(QString phone, QString username, QString password, QString smsCode);
    QCoro::Task<int> sendSmsCode(QString phone);
    QCoro::Task<int> sendPasswordResetCode(QString channel, QString identifier);
    QCoro::Task<bool> resetPassword(QString channel, QString identifier, QString code, QString newPassword);
    // Always ends signed out; a failure of the call is passed on afterwards.
    QCoro::Task<void> logout();
    void updateUser(const User &user);
    Q_INVOKABLE void clearError();
    void clearUserCache();

    // For QML: the results arrive through the returned task's then().
    Q_INVOKABLE QCoro::QmlTask requestPasswordResetCode(const QString &channel, const QString &identifier);
    // Signs out; `signOutFailed` carries the failure's message after the state is already signed out.
    Q_INVOKABLE void signOut();

signals:
    void signOutFailed(const QString &message);

protected:
    void build() override;

private:
    void set(const AuthStatePtr &next) { m_state.set(next); }

    AuthRepository &m_repository;
    StateCell<AuthState> m_state{this, authstate::initial()};
};

// The points total shown by the navigation rail.
struct UserStatsSnapshot
{
    qint64 score = 0;
    static UserStatsSnapshot fromBody(const json::value &body);
    bool operator==(const UserStatsSnapshot &) const = default;
};

// The signed-in user: follows every change of the session state.
class CurrentUserHolder : public DerivedHolder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it as AuthProviders.currentUserProvider")
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY stateChanged)
    Q_PROPERTY(morvane::User user READ userValue NOTIFY stateChanged)
public:
    explicit CurrentUserHolder(AuthNotifier &auth);

    // None unless signed in; a new value for every new session state that carries a user.
    const User *user() const;
    bool hasUser() const { return user() != nullptr; }
    User userValue() const { return user() ? *user() : User(); }
    QVariant variantValue() const override;
    void recompute() override;

protected:
    void build() override;

private:
    AuthNotifier &m_auth;
    AuthStatePtr m_source; // the Authenticated state the user came from, or null
};

AuthRepository &authRepositoryProvider();
AuthNotifier &authProvider();
CurrentUserHolder &currentUserProvider();
Derived<bool> &isLoggedInProvider();
AsyncValue<std::optional<UserStatsSnapshot>> &userStatsProvider();
// The learner's figures have changed (a judgement): the rail reads them
// again with a request sent from now on, never one already under way.
void reloadUserStats();

// The session's holders for QML.
class AuthProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::AuthNotifier *authProvider READ authProvider CONSTANT)
    Q_PROPERTY(morvane::CurrentUserHolder *currentUserProvider READ currentUserProvider CONSTANT)
    Q_PROPERTY(morvane::DerivedHolder *isLoggedInProvider READ isLoggedInProvider CONSTANT)
    Q_PROPERTY(morvane::AsyncHolder *userStatsProvider READ userStatsProvider CONSTANT)
public:
    using QObject::QObject;
    static AuthProviders *create(QQmlEngine *, QJSEngine *);

    AuthNotifier *authProvider() const;
    CurrentUserHolder *currentUserProvider() const;
    DerivedHolder *isLoggedInProvider() const;
    AsyncHolder *userStatsProvider() const;
};

} // namespace morvane
