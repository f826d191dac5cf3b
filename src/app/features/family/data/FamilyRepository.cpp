/*
 * Turns the service's family endpoints into typed results: each public call sends one request
 * through the shared client and, once the reply arrives, builds members or an invite code from its
 * data. The two list calls share readList, which awaits the reply and hands its data to
 * readMembers with the role that endpoint implies. Request and JSON type errors are not caught
 * here, so they surface from the awaited task. The clock is read only when an invite-code reply is
 * parsed.
 */
#include "features/family/data/FamilyRepository.h"

#include "core/network/ApiClient.h"
#include "core/storage/SecureStorage.h"

namespace morvane {

// An empty clock falls back to SecureStorage::nowMs, so m_clock is always callable when
// createInviteCode reads it.
FamilyRepository::FamilyRepository(ApiClient &client, Clock clock)
    : m_client(client)
    , m_clock(clock ? std::move(clock) : Clock([] { return SecureStorage::nowMs(); }))
{
}

QList<FamilyMember> FamilyRepository::readMembers(const json::value &data, FamilyRole defaultRole)
{
    // A bare array is used as is. An object replaces it with its "list" field, so {"list": null}
    // and {} both give no members while {"list": 5} throws.
    const json::array *list = data.if_array();
    if (const json::object *o = data.if_object()) {
        const json::value *inner = json::field(*o, "list");
        if (!inner || inner->is_null())
            return {};
        list = inner->if_array();
        if (!list)
            throw json::JsonTypeError("field 'list' must be a list or null");
    }
    QList<FamilyMember> members;
    // Any other payload, such as a string, a number or null, leaves list null and gives an empty
    // result.
    if (!list)
        return members;
    members.reserve(qsizetype(list->size()));
    for (const json::value &element : *list)
        members.append(FamilyMember::fromJson(element, defaultRole));
    return members;
}

QCoro::Task<QList<FamilyMember>> FamilyRepository::readList(QCoro::Task<Response> reply, FamilyRole role)
{
    const Response response = co_await reply;
    co_return readMembers(response.data(), role);
}

QCoro::Task<QList<FamilyMember>> FamilyRepository::getChildren()
{
    return readList(m_client.get(QStringLiteral("/family/children")), FamilyRole::Child);
}

QCoro::Task<QList<FamilyMember>> FamilyRepository::getParents()
{
    return readList(m_client.get(QStringLiteral("/family/parents")), FamilyRole::Parent);
}

QCoro::Task<void> FamilyRepository::unbind(qint64 bindingId)
{
    // The client is taken into a local before the first co_await, so nothing after the suspension
    // reads through this.
    ApiClient &client = m_client;
    json::object body;
    body["bindingId"] = bindingId;
    co_await client.post(QStringLiteral("/family/unbind"), body);
}

QCoro::Task<InviteCode> FamilyRepository::createInviteCode()
{
    ApiClient &client = m_client;
    // Copied by value, so after the reply clock() stamps the moment of reading without reaching
    // through this. InviteCode measures "expiresIn" from that moment.
    const Clock clock = m_clock;
    const Response response = co_await client.postQuery(QStringLiteral("/family/bindingsinvite"), {});
    co_return InviteCode::fromJson(response.data(), clock());
}

QCoro::Task<FamilyMember> FamilyRepository::confirmBinding(const QString &inviteCode)
{
    ApiClient &client = m_client;
    json::object body;
    body["inviteCode"] = json::fromQString(inviteCode);
    const Response response = co_await client.post(QStringLiteral("/family/bindings/confirm"), body);
    // The confirmed member is a Child unless its relationType is 1.
    co_return FamilyMember::fromJson(response.data(), FamilyRole::Child);
}

} // namespace morvane
