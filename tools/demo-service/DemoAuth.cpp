/*
 * Keeps the demo service's accounts, session tokens, preferences and score in one shared state,
 * and registers the sign-in, sign-up, password-reset, current-user, statistics and preference
 * endpoints on a FakeService. Sign-in and registration each mint a UUID token, return it in a
 * "Jwt" reply header and map it to an account id. Later requests send the same header, and
 * sessionOf, accountOf and signedInAccount resolve it for other features. Verification-code
 * requests share one cooldown table keyed by the phone number or identifier text. registerAuth is
 * handed to addDemoFeature during static initialisation.
 */
#include "DemoAuth.h"
#include "DemoReplies.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

#include <optional>

namespace morvane::demo {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

using Account = DemoAccount;

// Process-wide and held only in memory: every handler reads and changes this one instance, and
// nothing is saved.
struct AuthState
{
    // The initialisers are positional and follow DemoAccount's field order (id, account, password,
    // phone, email, nickname, vipLevel, signature, avatarUrl), so reordering those fields silently
    // shifts these values.
    QList<Account> accounts{{10001, QString::fromLatin1(demoAccount), QString::fromLatin1(demoPassword),
                             QString::fromLatin1(demoPhone), QString::fromLatin1(demoEmail), QStringLiteral("小明同学"),
                             QStringLiteral("VIP"), QStringLiteral("每天进步一点点"), QString()},
                            // An SVIP learner, to hear the AI tutor read aloud.
                            {10002, QStringLiteral("svip"), QString::fromLatin1(demoPassword),
                             QStringLiteral("13800000002"), QStringLiteral("svip@morvane.demo"),
                             QStringLiteral("小亮同学"), QStringLiteral("SVIP"), QString(), QString()}};
    // Session token -> account id.
    QHash<QByteArray, int> tokens;
    // Values here are strings, even the font size; /preferences/save inserts whatever JSON type
    // the client sends.
    QJsonObject preferences{{"uiTheme", "light"}, {"editorFontSize", "14"}, {"defaultLang", "python3"}};
    // Shared by every account: /users/stats reports it to any signed-in caller, and only
    // addDemoScore changes it.
    int score = 1280;
};

// Built on first use, so features that register during other files' static initialisation find it
// already constructed.
AuthState &state()
{
    static AuthState instance;
    return instance;
}

// The pointer points into the list, and registration's append may move the elements, so hold it
// only within one handler.
Account *accountById(int id)
{
    for (Account &account : state().accounts) {
        if (account.id == id)
            return &account;
    }
    return nullptr;
}

// By user name, mobile number or e-mail address, as the sign-in takes any.
Account *accountNamed(const QString &name)
{
    for (Account &account : state().accounts) {
        // User name and phone compare exactly, e-mail ignores case; the first match in list order
        // wins.
        if (account.account == name || account.phone == name || account.email.compare(name, Qt::CaseInsensitive) == 0)
            return &account;
    }
    return nullptr;
}

// avatarUrl is null when empty, vipExpireAt is null only for "FREE", and the verified flags just
// mean the field is non-empty.
QJsonObject userJson(const Account &account)
{
    return QJsonObject{
        {"id", account.id},
        {"nickname", account.nickname},
        {"avatarUrl", account.avatarUrl.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(account.avatarUrl)},
        {"signature", account.signature},
        {"vipLevel", account.vipLevel},
        {"vipExpireAt",
         account.vipLevel == QLatin1String("FREE") ? QJsonValue(QJsonValue::Null)
                                                   : QJsonValue(QStringLiteral("2027-06-30T23:59:59.000+08:00"))},
        {"emailVerified", !account.email.isEmpty()},
        {"phoneVerified", !account.phone.isEmpty()}};
}

QByteArray newSession(const Account &account)
{
    // Tokens never expire, and each sign-in adds another, so one account may hold several live
    // tokens.
    const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    state().tokens.insert(token, account.id);
    return token;
}

// Codes sent per phone number or address: the demo code is always the same.
QHash<QString, qint64> &lastCodeSent()
{
    static QHash<QString, qint64> sent;
    return sent;
}

// Refuses a second code within the cooldown, as the real service does.
std::optional<ScriptedReply> tooSoon(const QString &target)
{
    // Example: with a cooldown of 60, a code sent at second 1000 and a request at 1025 give 25 <
    // 60, so the refusal says 35 seconds; a new target reads 0 and always passes.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 last = lastCodeSent().value(target, 0);
    if (now - last < demoCodeCooldown)
        return refusal(1003, QStringLiteral("发送过于频繁，请%1秒后再试").arg(demoCodeCooldown - (now - last)));
    // The time is recorded only when a code is allowed, so refused attempts do not extend the
    // wait.
    lastCodeSent().insert(target, now);
    return std::nullopt;
}

void registerSignUp(service::FakeService &service)
{
    // Nothing is sent, and registration accepts the demo code whether or not one was requested.
    service.on("POST", "/api/v1/auth/sms/send", [](const RecordedRequest &request) {
        const QString phone = bodyOf(request).value("phone").toString().trimmed();
        if (phone.isEmpty())
            return refusal(400, QStringLiteral("请输入手机号"));
        if (auto refused = tooSoon(phone))
            return *refused;
        return ok(QJsonObject{{"cooldown", demoCodeCooldown}});
    });
    service.on("POST", "/api/v1/auth/register", [](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QString phone = body.value("phone").toString();
        const QString username = body.value("username").toString();
        // The code is checked first, then the phone, then the user name, so one request reports
        // only the first conflict.
        if (body.value("smsCode").toString() != QLatin1String(demoSmsCode))
            return refusal(2001, QStringLiteral("验证码错误"));
        if (accountNamed(phone))
            return refusal(2002, QStringLiteral("该手机号已注册"));
        if (accountNamed(username))
            return refusal(2003, QStringLiteral("用户名已被占用"));
        Account account;
        // Ids stay unique because accounts are never removed: with the two seeded accounts, the
        // first sign-up gets 10003.
        account.id = 10001 + int(state().accounts.size());
        account.account = username;
        // vipLevel keeps its "FREE" default and e-mail stays empty, so the new user shows no
        // expiry and emailVerified false.
        account.password = body.value("password").toString();
        account.phone = phone;
        account.nickname = username;
        state().accounts.append(account);
        // A successful sign-up also signs the new account in.
        return ok(QJsonObject{{"user", userJson(account)}}).withHeader("Jwt", newSession(account));
    });
    service.on("POST", "/api/v1/auth/password/send-code", [](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QString identifier = body.value("identifier").toString().trimmed();
        // Unknown identifiers are refused before the cooldown check, so they never take a cooldown
        // entry.
        if (!accountNamed(identifier))
            return refusal(1004, QStringLiteral("账号不存在"));
        if (auto refused = tooSoon(identifier))
            return *refused;
        return ok(QJsonObject{{"cooldown", demoCodeCooldown}});
    });
    service.on("POST", "/api/v1/auth/password/reset", [](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        // No earlier send-code call is needed, and the account's existing tokens stay valid after
        // the reset.
        Account *account = accountNamed(body.value("identifier").toString().trimmed());
        if (!account)
            return refusal(1004, QStringLiteral("账号不存在"));
        if (body.value("code").toString() != QLatin1String(demoSmsCode))
            return refusal(1005, QStringLiteral("验证码错误或已过期"));
        account->password = body.value("newPassword").toString();
        return ok(QJsonValue::Null);
    });
}

ScriptedReply unauthorized()
{
    return ScriptedReply::failure(401, QStringLiteral("请先登录"), 401);
}

} // namespace

// A missing header yields an empty token, which is never a key, because keys are UUID text.
QByteArray sessionOf(const RecordedRequest &request)
{
    const QByteArray token = request.header("Jwt");
    return state().tokens.contains(token) ? token : QByteArray();
}

void addDemoScore(int points)
{
    state().score += points;
}

// 0 can stand for "not signed in" because account ids start at 10001.
int accountOf(const RecordedRequest &request)
{
    return state().tokens.value(request.header("Jwt"), 0);
}

DemoAccount *signedInAccount(const RecordedRequest &request)
{
    return accountById(accountOf(request));
}

DemoAccount *demoAccountWithId(int id)
{
    return accountById(id);
}

QJsonObject demoUserJson(const DemoAccount &account)
{
    return userJson(account);
}

void registerAuth(service::FakeService &service)
{
    registerSignUp(service);
    // Sign-in reads form-encoded fields, unlike the JSON bodies elsewhere; the account is trimmed
    // but the password is compared as sent.
    service.on("POST", "/api/v1/auth/login", [](const RecordedRequest &request) {
        const QUrlQuery form = request.formFields();
        const Account *account = accountNamed(form.queryItemValue("account", QUrl::FullyDecoded).trimmed());
        if (!account)
            return ScriptedReply::failure(1002, QStringLiteral("账号不存在"));
        if (form.queryItemValue("password", QUrl::FullyDecoded) != account->password)
            return ScriptedReply::failure(1001, QStringLiteral("密码错误"));
        return ok(QJsonObject{{"user", userJson(*account)}}).withHeader("Jwt", newSession(*account));
    });
    service.on("POST", "/api/v1/auth/logout", [](const RecordedRequest &request) {
        // Removing an unknown or missing token changes nothing, and the reply is a success either
        // way.
        state().tokens.remove(request.header("Jwt"));
        return ok(QJsonValue::Null);
    });
    service.on("GET", "/api/v1/users/me", [](const RecordedRequest &request) {
        const QByteArray token = sessionOf(request);
        // Both the token and its account must exist before the user is described.
        const Account *account = accountById(accountOf(request));
        if (token.isEmpty() || !account)
            return unauthorized();
        // Every answer renews the session, as the real service does.
        return ok(userJson(*account)).withHeader("Jwt", token);
    });
    service.on("GET", "/api/v1/users/stats", [](const RecordedRequest &request) {
        // Only a session is needed; the streak and today's count are fixed numbers.
        if (sessionOf(request).isEmpty())
            return unauthorized();
        return ScriptedReply::json(
            envelope(QJsonObject{{"score", state().score}, {"streakDays", 6}, {"todaySolved", 2}}));
    });
    // Served without a session and shared by all accounts.
    service.on("GET", "/api/v1/preferences",
               [](const RecordedRequest &) { return ScriptedReply::json(envelope(state().preferences)); });
    service.on("POST", "/api/v1/preferences/save", [](const RecordedRequest &request) {
        // Keys are merged into the stored object; a body that is not a JSON object changes nothing
        // and still succeeds.
        const QJsonObject changes = QJsonDocument::fromJson(request.body).object();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            state().preferences.insert(it.key(), it.value());
        return ScriptedReply::json(envelope(QJsonValue::Null));
    });
}

namespace {
// The constant exists only so the registration call runs at static initialisation.
const bool registered = addDemoFeature(registerAuth);
} // namespace

} // namespace morvane::demo

namespace morvane::demo {
// Writes the same object that /preferences serves, always as a string value.
void setPreference(const QString &key, const QString &value)
{
    state().preferences.insert(key, value);
}
} // namespace morvane::demo
