#pragma once

#include "core/network/RequestError.h"
#include "features/family/data/models/FamilyMember.h"
#include "features/family/data/models/InviteCode.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

namespace morvane {

class ApiClient;

// The family binding calls. Failures propagate to the caller: request errors
// from the client, type errors for replies of the wrong shape.
class FamilyRepository
{
public:
    // Milliseconds since the epoch; the moment an invite code is read.
    using Clock = std::function<qint64()>;

    explicit FamilyRepository(ApiClient &client, Clock clock = {});

    QCoro::Task<QList<FamilyMember>> getChildren();
    QCoro::Task<QList<FamilyMember>> getParents();
    QCoro::Task<void> unbind(qint64 bindingId);
    QCoro::Task<InviteCode> createInviteCode();
    QCoro::Task<FamilyMember> confirmBinding(const QString &inviteCode);
    // Nothing is sent: the screen shows the code it was given.
    static BindingConfirmInfo getBindingConfirmInfo(const QString &code) { return BindingConfirmInfo::fromCode(code); }

    // An array's elements; an object's "list" (an array, or absent or null
    // for none); nothing for any other payload. Every element is a member.
    static QList<FamilyMember> readMembers(const json::value &data, FamilyRole defaultRole);

private:
    static QCoro::Task<QList<FamilyMember>> readList(QCoro::Task<Response> reply, FamilyRole role);

    ApiClient &m_client;
    Clock m_clock;
};

} // namespace morvane
