#include "DemoAuth.h"
#include "DemoReplies.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

namespace morvane::demo {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

struct AuthState
{
    QSet<QByteArray> tokens;
    QJsonObject preferences{{"uiTheme", "light"}, {"editorFontSize", "14"}, {"defaultLang", "python3"}};
    QString nickname = QStringLiteral("小明同学");
    int score = 1280;
};

AuthState &state()
{
    static AuthState instance;
    return instance;
}

QJsonObject demoUser()
{
    return QJsonObject{{"id", 10001},
                       {"nickname", state().nickname},
                       {"avatarUrl", QJsonValue::Null},
                       {"signature", QStringLiteral("每天进步一点点")},
                       {"vipLevel", "VIP"},
                       {"vipExpireAt", "2027-06-30T23:59:59.000+08:00"},
                       {"emailVerified", true},
                       {"phoneVerified", true}};
}

ScriptedReply unauthorized()
{
    return ScriptedReply::failure(401, QStringLiteral("请先登录"), 401);
}

} // namespace

QByteArray sessionOf(const RecordedRequest &request)
{
    const QByteArray token = request.header("Jwt");
    return state().tokens.contains(token) ? token : QByteArray();
}

void registerAuth(service::FakeService &service)
{
    service.on("POST", "/api/v1/auth/login", [](const RecordedRequest &request) {
        const QUrlQuery form = request.formFields();
        const QString account = form.queryItemValue("account", QUrl::FullyDecoded).trimmed();
        const QString password = form.queryItemValue("password", QUrl::FullyDecoded);
        if (account != QLatin1String(demoAccount))
            return ScriptedReply::failure(1002, QStringLiteral("账号不存在"));
        if (password != QLatin1String(demoPassword))
            return ScriptedReply::failure(1001, QStringLiteral("密码错误"));
        const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        state().tokens.insert(token);
        return ScriptedReply::json(envelope(QJsonObject{{"user", demoUser()}})).withHeader("Jwt", token);
    });
    service.on("POST", "/api/v1/auth/logout", [](const RecordedRequest &request) {
        state().tokens.remove(request.header("Jwt"));
        return ScriptedReply::json(envelope(QJsonValue::Null));
    });
    service.on("GET", "/api/v1/users/me", [](const RecordedRequest &request) {
        const QByteArray token = sessionOf(request);
        if (token.isEmpty())
            return unauthorized();
        // Every answer renews the session, as the real service does.
        return ScriptedReply::json(envelope(demoUser())).withHeader("Jwt", token);
    });
    service.on("GET", "/api/v1/users/stats", [](const RecordedRequest &request) {
        if (sessionOf(request).isEmpty())
            return unauthorized();
        return ScriptedReply::json(envelope(QJsonObject{{"score", state().score}, {"streakDays", 6}, {"todaySolved", 2}}));
    });
    service.on("GET", "/api/v1/preferences", [](const RecordedRequest &) {
        return ScriptedReply::json(envelope(state().preferences));
    });
    service.on("POST", "/api/v1/preferences/save", [](const RecordedRequest &request) {
        const QJsonObject changes = QJsonDocument::fromJson(request.body).object();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            state().preferences.insert(it.key(), it.value());
        return ScriptedReply::json(envelope(QJsonValue::Null));
    });
}

namespace {
const bool registered = addDemoFeature(registerAuth);
} // namespace

} // namespace morvane::demo

namespace morvane::demo {
void setPreference(const QString &key, const QString &value)
{
    state().preferences.insert(key, value);
}
} // namespace morvane::demo
