/*
 * Sends the sign-in, registration, code and password calls through the shared ApiClient, and turns
 * replies into a User or a cooldown in seconds. Identifiers are normalized the same way for both
 * password-reset calls, so the address that got the code is the one the reset names.
 * getCurrentUser and logout also manage the stored tokens through SecureStorage.
 */
#include "features/auth/data/AuthRepository.h"

#include "core/storage/SecureStorage.h"

namespace morvane {

namespace {
// Seconds to wait before another code when the reply gives no cooldown.
constexpr int defaultCooldownSeconds = 60;
} // namespace

AuthRepository::AuthRepository(ApiClient &client)
    : m_client(client)
{
}

User AuthRepository::readUserOf(const json::value &body)
{
    // The user sits at data.user in the reply envelope; a reply without it is rejected like any
    // other malformed reply.
    const json::value *user = json::field(json::envelopeData(body), "user");
    if (!user)
        throw json::JsonTypeError("reply has no data.user");
    return User::fromJson(*user);
}

int AuthRepository::readCooldown(const json::value &body)
{
    const auto cooldown = json::optionalInteger(json::envelopeObject(body), "cooldown");
    // A reply with cooldown 90 gives 90; one without the field gives 60.
    return cooldown ? int(*cooldown) : defaultCooldownSeconds;
}

QString AuthRepository::normalizeIdentifier(const QString &channel, const QString &identifier)
{
    const QString trimmed = identifier.trimmed();
    return channel == QLatin1String("email") ? trimmed.toLower() : trimmed;
}

QCoro::Task<User> AuthRepository::login(QString account, QString password)
{
    ApiClient::Query fields;
    fields.append({QStringLiteral("account"), account});
    fields.append({QStringLiteral("password"), password});
    // Login is sent as a form, while the other calls send JSON bodies.
    const Response response = co_await m_client.postForm(QStringLiteral("/auth/login"), fields);
    co_return readUserOf(response.body);
}

QCoro::Task<User> AuthRepository::registerUser(QString phone, QString username, QString password, QString smsCode)
{
    json::object body;
    body["phone"] = json::fromQString(phone);
    body["username"] = json::fromQString(username);
    body["password"] = json::fromQString(password);
    body["smsCode"] = json::fromQString(smsCode);
    const Response response = co_await m_client.post(QStringLiteral("/auth/register"), body);
    co_return readUserOf(response.body);
}

QCoro::Task<int> AuthRepository::sendSmsCode(QString phone)
{
    json::object body;
    body["phone"] = json::fromQString(phone);
    // The scene is fixed to registration; reset codes go through their own endpoint.
    body["scene"] = json::fromQString(QStringLiteral("register"));
    const Response response = co_await m_client.post(QStringLiteral("/auth/sms/send"), body);
    co_return readCooldown(response.body);
}

QCoro::Task<int> AuthRepository::sendPasswordResetCode(QString channel, QString identifier)
{
    json::object body;
    body["channel"] = json::fromQString(channel);
    body["identifier"] = json::fromQString(normalizeIdentifier(channel, identifier));
    const Response response = co_await m_client.post(QStringLiteral("/auth/password/send-code"), body);
    co_return readCooldown(response.body);
}

QCoro::Task<void> AuthRepository::resetPassword(QString channel, QString identifier, QString code, QString newPassword)
{
    json::object body;
    body["channel"] = json::fromQString(channel);
    body["identifier"] = json::fromQString(normalizeIdentifier(channel, identifier));
    body["code"] = json::fromQString(code);
    body["newPassword"] = json::fromQString(newPassword);
    // Only a failure matters here, and the reply body is ignored.
    co_await m_client.post(QStringLiteral("/auth/password/reset"), body);
}

QCoro::Task<std::optional<User>> AuthRepository::getCurrentUser()
{
    // The repository may be gone once the token is read.
    ApiClient &client = m_client;
    // With no stored token, no request is sent at all.
    if (!co_await SecureStorage::isLoggedIn())
        co_return std::nullopt;
    bool unauthorized = false;
    try {
        const Response response = co_await client.get(QStringLiteral("/users/me"));
        co_return User::fromJson(response.data());
    } catch (const RequestError &error) {
        // A 401 can arrive wrapped in a RequestError or as a bare ApiException; both end in
        // cleared tokens and nullopt, while any other failure is rethrown.
        if (error.apiException().code() != 401)
            throw;
        unauthorized = true;
    } catch (const ApiException &error) {
        if (error.code() != 401)
            throw;
        unauthorized = true;
    }
    // The tokens are cleared after the handlers, because co_await may not appear inside a catch
    // block.
    if (unauthorized)
        co_await SecureStorage::clearTokens();
    co_return std::nullopt;
}

QCoro::Task<void> AuthRepository::logout()
{
    // The failure is held so the tokens are cleared whatever the call did, and only then rethrown;
    // the held failure also keeps co_await out of the catch block.
    std::exception_ptr failure;
    try {
        co_await m_client.postQuery(QStringLiteral("/auth/logout"), {});
    } catch (...) {
        failure = std::current_exception();
    }
    co_await SecureStorage::clearTokens();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace morvane
