/*
 * Keeps a family's parent and child bindings and its pending invite codes in one shared state, and
 * serves list, invite, confirm and unbind endpoints. An invite mints a six-character code.
 * Confirming a live code consumes it and binds a fixed parent member under the next binding id.
 * Unbinding removes a member by binding id. The state lasts only as long as the process.
 */
#include "DemoReplies.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRandomGenerator>

namespace morvane::demo {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

// Short on purpose, so that the invite page's regeneration can be watched.
constexpr int inviteLifetimeSeconds = 90;

// Binding ids are unique among members: the seeded ones are 11 and 14, and new ones count up from
// 20.
struct DemoMember
{
    qint64 bindingId;
    int userId;
    QString nickname;
    int relationType; // 1: parent, 2: child
    // Milliseconds since the epoch; the seeded times are built in local time.
    qint64 boundAtMs;
};

struct DemoInvite
{
    QString code;
    qint64 expiresAtMs;
};

struct FamilyState
{
    QList<DemoMember> members{
        {11, 3, QStringLiteral("妈妈"), 1, QDateTime(QDate(2024, 3, 5), QTime(8, 0)).toMSecsSinceEpoch()},
        {14, 9, QStringLiteral("小红"), 2, QDateTime(QDate(2025, 9, 1), QTime(19, 30)).toMSecsSinceEpoch()},
    };
    // Expired codes are pruned only when a new invite is made; confirm skips them by checking the
    // time.
    QList<DemoInvite> invites;
    qint64 nextBindingId = 20;
};

FamilyState &state()
{
    static FamilyState family;
    return family;
}

QJsonArray membersOf(int relationType)
{
    QJsonArray list;
    for (const DemoMember &member : state().members) {
        if (member.relationType != relationType)
            continue;
        QJsonObject json{{"bindingId", member.bindingId},
                         {"userId", member.userId},
                         {"nickname", member.nickname},
                         {"relationType", member.relationType}};
        // The parents' list speaks the older dialect: ISO text under "createdAt".
        if (relationType == 1)
            json.insert("createdAt", QDateTime::fromMSecsSinceEpoch(member.boundAtMs).toString(Qt::ISODate));
        else
            json.insert("boundAt", member.boundAtMs);
        list.append(json);
    }
    return list;
}

QString newCode()
{
    // sizeof counts the terminating NUL, hence the − 1: 32 symbols, drawn as 0 to 31. Codes are
    // not checked for uniqueness.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    for (int i = 0; i < 6; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]));
    return code;
}

ScriptedReply createInvite(const RecordedRequest &)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<DemoInvite> &invites = state().invites;
    // Pruning before the append lets several live codes coexist.
    invites.removeIf([now](const DemoInvite &invite) { return invite.expiresAtMs <= now; });
    // Example: created at T ms, the code expires at T + 90000.
    const DemoInvite invite{newCode(), now + inviteLifetimeSeconds * 1000};
    invites.append(invite);
    return ok(QJsonObject{{"inviteCode", invite.code},
                          {"qrPayload", QStringLiteral("https://parent.morvane.invalid/bind?code=") + invite.code},
                          {"expiresIn", inviteLifetimeSeconds}});
}

ScriptedReply confirm(const RecordedRequest &request)
{
    // Trimming and upper-casing let " ab3cde" match "AB3CDE".
    const QString code = bodyOf(request).value("inviteCode").toString().trimmed().toUpper();
    if (code.isEmpty())
        return refusal(4000, QStringLiteral("邀请码不能为空"));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<DemoInvite> &invites = state().invites;
    // The comparison is strict, so a code is already invalid at its exact expiry time, which
    // matches the pruning test.
    const auto found = std::find_if(invites.begin(), invites.end(), [&](const DemoInvite &invite) {
        return invite.code == code && invite.expiresAtMs > now;
    });
    if (found == invites.end())
        return refusal(4001, QStringLiteral("邀请码无效或已过期"));
    // A code works once.
    invites.erase(found);
    // Each confirmation binds the same user 30 under a new binding id, so confirming two codes
    // gives two bindings.
    const DemoMember member{state().nextBindingId++, 30, QStringLiteral("爸爸"), 1, now};
    state().members.append(member);
    return ok(QJsonObject{{"bindingId", member.bindingId},
                          {"userId", member.userId},
                          {"nickname", member.nickname},
                          {"relationType", member.relationType},
                          {"boundAt", member.boundAtMs}});
}

ScriptedReply unbind(const RecordedRequest &request)
{
    const QJsonValue id = bodyOf(request).value("bindingId");
    // The id must be a JSON number: the string "11" is refused, and 11.7 is truncated to 11.
    if (!id.isDouble())
        return refusal(400, QStringLiteral("缺少绑定编号"));
    const qint64 bindingId = qint64(id.toDouble());
    // removeIf returns how many members were removed; none means there is no such binding.
    if (state().members.removeIf([bindingId](const DemoMember &member) { return member.bindingId == bindingId; }) == 0)
        return refusal(4004, QStringLiteral("绑定关系不存在"));
    return ok(QJsonValue::Null);
}

void registerFamily(service::FakeService &service)
{
    // Children come back as a bare array, parents inside a "list" object.
    service.on("GET", "/api/v1/family/children", [](const RecordedRequest &) { return ok(membersOf(2)); });
    service.on("GET", "/api/v1/family/parents", [](const RecordedRequest &) {
        return ok(QJsonObject{{"list", membersOf(1)}});
    });
    // Free functions serve as handlers here, just as lambdas do elsewhere.
    service.on("POST", "/api/v1/family/bindingsinvite", createInvite);
    service.on("POST", "/api/v1/family/bindings/confirm", confirm);
    service.on("POST", "/api/v1/family/unbind", unbind);
}

// Runs registration during static initialisation.
const bool registered = addDemoFeature(registerFamily);

} // namespace

} // namespace morvane::demo
