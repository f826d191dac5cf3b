/*
 * Implements the session notifier and the holders derived from it. AuthNotifier keeps one
 * AuthState pointer. Each operation takes a ticket, moves to loading if it changes the session,
 * awaits the repository and sets its result only while the ticket still tests true.
 * CurrentUserHolder tracks the notifier's authenticated state, and the login flag and user stats
 * are built on it. Each holder is created in the root scope on its first read, and AuthProviders
 * exposes them to QML.
 */
#include "features/auth/presentation/providers/AuthProviders.h"

#include "core/network/Logging.h"
#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "features/auth/data/UserStatsRequest.h"

namespace morvane {

namespace {

} // namespace

AuthNotifier::AuthNotifier(AuthRepository &repository)
    : m_repository(repository)
{
}

void AuthNotifier::build()
{
    set(authstate::initial());
    // Starts the status check right after the initial state; the returned task is not awaited.
    checkAuthStatus();
}

AuthNotifier::Kind AuthNotifier::kind() const
{
    // Relies on Kind listing its values in the variant's order: Initial, Loading, Authenticated,
    // Unauthenticated, Error.
    return Kind(m_state->index());
}

User AuthNotifier::user() const
{
    // Returns an empty User when the session is not authenticated.
    if (const auto *authenticated = std::get_if<AuthAuthenticated>(&m_state.get()))
        return authenticated->user;
    return {};
}

QString AuthNotifier::errorMessage() const
{
    if (const auto *error = std::get_if<AuthError>(&m_state.get()))
        return error->message;
    return {};
}

QCoro::Task<void> AuthNotifier::checkAuthStatus()
{
    const Ticket ticket = this->ticket();
    set(authstate::loading());
    // Defaults to unauthenticated, so either no user or any failure ends there.
    AuthStatePtr next = authstate::unauthenticated();
    try {
        if (auto user = co_await m_repository.getCurrentUser())
            next = authstate::authenticated(std::move(*user));
    } catch (...) {
        // Never shown: the next start tries again with the token it kept.
    }
    // If the ticket no longer tests true, the result is dropped and the current state stays.
    if (ticket)
        set(next);
}

QCoro::Task<void> AuthNotifier::loginAsync(QString account, QString password)
{
    const Ticket ticket = this->ticket();
    set(authstate::loading());
    AuthStatePtr next;
    try {
        // A failure becomes an Error state whose message is taken from the exception; the pages
        // show and clear it.
        next = authstate::authenticated(co_await m_repository.login(account, password));
    } catch (...) {
        next = authstate::error(morvane::errorMessage(std::current_exception()));
    }
    if (ticket)
        set(next);
}

QCoro::Task<void> AuthNotifier::registerAsync(QString phone, QString username, QString password, QString smsCode)
{
    const Ticket ticket = this->ticket();
    set(authstate::loading());
    AuthStatePtr next;
    try {
        next = authstate::authenticated(co_await m_repository.registerUser(phone, username, password, smsCode));
    } catch (...) {
        // Only when the outcome is known does the message come from the failure itself; otherwise
        // a fixed text sends the user to sign in.
        const std::exception_ptr failure = std::current_exception();
        // No answer: the account may exist, and registering again would be
        // refused; signing in tells.
        next = authstate::error(outcomeUnknown(failure)
                                    ? QStringLiteral("网络异常，注册可能已经成功，请返回登录页用该手机号登录")
                                    : morvane::errorMessage(failure));
    }
    if (ticket)
        set(next);
}

void AuthNotifier::login(const QString &account, const QString &password)
{
    // Fire and forget: the result arrives only as a state change.
    loginAsync(account, password);
}

void AuthNotifier::registerUser(const QString &phone, const QString &username, const QString &password,
                                const QString &smsCode)
{
    registerAsync(phone, username, password, smsCode);
}

QCoro::Task<int> AuthNotifier::sendSmsCode(QString phone)
{
    // Unlike login, sending a code leaves the session state alone unless it fails.
    const Ticket ticket = this->ticket();
    try {
        co_return co_await m_repository.sendSmsCode(phone);
    } catch (...) {
        if (ticket)
            set(authstate::error(morvane::errorMessage(std::current_exception())));
    }
    // 0 means no cooldown, which callers read as no code sent.
    co_return 0;
}

QCoro::Task<int> AuthNotifier::sendPasswordResetCode(QString channel, QString identifier)
{
    const Ticket ticket = this->ticket();
    try {
        co_return co_await m_repository.sendPasswordResetCode(channel, identifier);
    } catch (...) {
        if (ticket)
            set(authstate::error(morvane::errorMessage(std::current_exception())));
    }
    co_return 0;
}

QCoro::Task<bool> AuthNotifier::resetPassword(QString channel, QString identifier, QString code, QString newPassword)
{
    const Ticket ticket = this->ticket();
    try {
        // The repository's reply is not used; success is simply the absence of an exception.
        co_await m_repository.resetPassword(channel, identifier, code, newPassword);
        co_return true;
    } catch (...) {
        if (ticket)
            set(authstate::error(morvane::errorMessage(std::current_exception())));
    }
    co_return false;
}

QCoro::Task<void> AuthNotifier::logout()
{
    const Ticket ticket = this->ticket();
    set(authstate::loading());
    // A repository failure is held back, so the local sign-out still completes before it is
    // rethrown.
    std::exception_ptr failure;
    try {
        co_await m_repository.logout();
    } catch (...) {
        failure = std::current_exception();
    }
    if (ticket) {
        // Learner data is invalidated before the unauthenticated state is published.
        clearUserCache();
        set(authstate::unauthenticated());
    }
    if (failure)
        std::rethrow_exception(failure);
}

void AuthNotifier::signOut()
{
    // Named, not a temporary: GCC 12 destroys temporaries passed to a coroutine twice.
    const QPointer<AuthNotifier> self(this);
    // The guard is taken by value so it lives in the coroutine frame. A logout failure is emitted
    // as signOutFailed instead of escaping the unawaited task.
    [](QPointer<AuthNotifier> notifier) -> QCoro::Task<void> {
        try {
            co_await notifier->logout();
        } catch (...) {
            if (notifier)
                emit notifier->signOutFailed(morvane::errorMessage(std::current_exception()));
        }
    }(self);
}

void AuthNotifier::updateUser(const User &user)
{
    // Only replaces the user of a signed-in session; in any other state the update is ignored.
    if (std::holds_alternative<AuthAuthenticated>(m_state.get()))
        set(authstate::authenticated(user));
}

void AuthNotifier::clearError()
{
    // Only an error state is cleared, and always to unauthenticated.
    if (std::holds_alternative<AuthError>(m_state.get()))
        set(authstate::unauthenticated());
}

void AuthNotifier::clearUserCache()
{
    RootScope::instance().invalidateLearnerData();
}

QCoro::QmlTask AuthNotifier::requestPasswordResetCode(const QString &channel, const QString &identifier)
{
    // Wraps the Task<int> for QML, which receives the cooldown in seconds.
    return sendPasswordResetCode(channel, identifier);
}

// --- derived holders ------------------------------------------------------

UserStatsSnapshot UserStatsSnapshot::fromBody(const json::value &body)
{
    // A missing data object, a missing score or a score that does not convert gives 0.
    UserStatsSnapshot snapshot;
    const json::object *data = json::objectField(body, "data");
    if (data)
        snapshot.score = json::asIntegerLoose(json::field(*data, "score")).value_or(0);
    return snapshot;
}

CurrentUserHolder::CurrentUserHolder(AuthNotifier &auth)
    : m_auth(auth)
{
    dependsOn(auth);
}

const User *CurrentUserHolder::user() const
{
    if (!m_source)
        return nullptr;
    // m_source is only ever null or an authenticated state, so std::get here cannot throw.
    return &std::get<AuthAuthenticated>(*m_source).user;
}

QVariant CurrentUserHolder::variantValue() const
{
    return user() ? QVariant::fromValue(*user()) : QVariant();
}

void CurrentUserHolder::recompute()
{
    const AuthStatePtr &state = m_auth.state();
    // Keeps the very same pointer rather than a copy, so pointer equality detects a new user.
    // Every authenticated() call makes a new object, so updateUser always notifies.
    AuthStatePtr next = std::holds_alternative<AuthAuthenticated>(*state) ? state : nullptr;
    if (next == m_source)
        return;
    m_source = std::move(next);
    emit stateChanged();
}

void CurrentUserHolder::build()
{
    m_source = nullptr;
    // Reset first, so recompute notifies whenever the session is signed in.
    recompute();
}

AuthRepository &authRepositoryProvider()
{
    return readRepository<AuthRepository>(authHolders::authRepository);
}

AuthNotifier &authProvider()
{
    return RootScope::instance().read<AuthNotifier>(
        authHolders::auth, [] { return std::make_unique<AuthNotifier>(authRepositoryProvider()); });
}

CurrentUserHolder &currentUserProvider()
{
    return RootScope::instance().read<CurrentUserHolder>(
        authHolders::currentUser, [] { return std::make_unique<CurrentUserHolder>(authProvider()); });
}

Derived<bool> &isLoggedInProvider()
{
    return RootScope::instance().read<Derived<bool>>(authHolders::isLoggedIn, [] {
        // Reads hasUser from the current-user holder, which the next line registers as its
        // dependency.
        auto holder = std::make_unique<Derived<bool>>([] { return currentUserProvider().hasUser(); });
        holder->dependsOn(currentUserProvider());
        return holder;
    });
}

AsyncValue<std::optional<UserStatsSnapshot>> &userStatsProvider()
{
    using Stats = AsyncValue<std::optional<UserStatsSnapshot>>;
    return RootScope::instance().read<Stats>(authHolders::userStats, [] {
        auto holder = std::make_unique<Stats>(
            []() -> QCoro::Task<std::optional<UserStatsSnapshot>> {
                // A signed-out session yields no stats without sending a request, and any fetch
                // failure yields none as well.
                if (!currentUserProvider().hasUser())
                    co_return std::nullopt;
                try {
                    const Response response = co_await fetchUserStats(ApiClient::sharedClient());
                    co_return UserStatsSnapshot::fromBody(response.body);
                } catch (...) {
                    co_return std::nullopt;
                }
            },
            [](const std::optional<UserStatsSnapshot> &stats) { return stats ? QVariant(stats->score) : QVariant(); });
        // Loaded again whenever the current user changes.
        QObject::connect(&currentUserProvider(), &Holder::stateChanged, holder.get(),
                         [target = holder.get()] { target->invalidate(); });
        return holder;
    });
}

void reloadUserStats()
{
    outdateRunningUserStats();
    userStatsProvider().invalidate();
}

AuthProviders *AuthProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<AuthProviders>();
}
AuthNotifier *AuthProviders::authProvider() const
{
    return keptByCpp(morvane::authProvider());
}
CurrentUserHolder *AuthProviders::currentUserProvider() const
{
    return keptByCpp(morvane::currentUserProvider());
}
DerivedHolder *AuthProviders::isLoggedInProvider() const
{
    return keptByCpp(morvane::isLoggedInProvider());
}
AsyncHolder *AuthProviders::userStatsProvider() const
{
    return keptByCpp(morvane::userStatsProvider());
}

} // namespace morvane
