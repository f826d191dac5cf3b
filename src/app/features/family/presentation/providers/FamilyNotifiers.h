#pragma once

#include "core/state/LoadNotifier.h"
#include "features/family/data/FamilyRepository.h"
#include "features/family/domain/FamilyState.h"
#include "features/family/presentation/providers/FamilyMemberListModel.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The bound parents and children, which the model holds. Nothing guards
// overlapping loads: the last one to finish sets the state. No operation
// throws.
class FamilyMembersNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    // True when loaded with no member at all.
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    // Parents, then children, while loaded; empty otherwise.
    Q_PROPERTY(morvane::FamilyMemberListModel *members READ members CONSTANT)
public:
    explicit FamilyMembersNotifier(FamilyRepository &repository);

    const Loadable<RowsInModel> &state() const { return m_state.get(); }
    Kind kind() const override { return m_state.kind(); }
    QString message() const override { return m_state.message(); }
    bool isEmpty() const { return kind() == Loaded && m_members.count() == 0; }
    FamilyMemberListModel *members() { return &m_members; }

    // Both lists at once; an error only once both have finished, with the
    // message of the first failure to arrive.
    QCoro::Task<void> loadMembers();
    Q_INVOKABLE void reload() { loadMembers(); }
    // True when the unbind succeeded; the list is then reloaded before the
    // result, whatever the reload gives. A failed unbind leaves the state.
    QCoro::Task<bool> unbind(qint64 bindingId);

protected:
    void build() override;

private:
    FamilyRepository &m_repository;
    LoadCell<RowsInModel> m_state;
    FamilyMemberListModel m_members;
};

// The invite code the invite page shows. The last code to arrive wins.
class InviteCodeNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    // The loaded code and its QR text; empty otherwise.
    Q_PROPERTY(QString code READ code NOTIFY stateChanged)
    Q_PROPERTY(QString qrPayload READ qrPayload NOTIFY stateChanged)
public:
    explicit InviteCodeNotifier(FamilyRepository &repository);

    const InviteCodeState &state() const { return m_state.get(); }
    const std::shared_ptr<const InviteCodeState> &statePtr() const { return m_state.ptr(); }
    Kind kind() const override { return Kind(m_state->index()); }
    QString message() const override;
    QString code() const;
    QString qrPayload() const;

    QCoro::Task<void> generateInviteCode();
    Q_INVOKABLE void generate() { generateInviteCode(); }

protected:
    void build() override;

private:
    const InviteCodeLoaded *loaded() const { return std::get_if<InviteCodeLoaded>(&m_state.get()); }

    FamilyRepository &m_repository;
    StateCell<InviteCodeState> m_state;
};

// Confirming a binding from an invite code.
class BindingConfirmNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    // The code being confirmed (info loaded).
    Q_PROPERTY(QString code READ code NOTIFY stateChanged)
    // The new member's nickname (success).
    Q_PROPERTY(QString memberNickname READ memberNickname NOTIFY stateChanged)
public:
    enum Kind { Initial, Loading, InfoLoaded, Success, Error };
    Q_ENUM(Kind)

    explicit BindingConfirmNotifier(FamilyRepository &repository);

    const BindingConfirmState &state() const { return m_state.get(); }
    Kind kind() const { return Kind(m_state->index()); }
    QString message() const;
    QString code() const;
    QString memberNickname() const;

    // No request: the info is the code itself.
    Q_INVOKABLE void loadBindingInfo(const QString &code);
    // False at once unless the info is loaded; nothing is sent then.
    QCoro::Task<bool> confirmBinding();
    Q_INVOKABLE void clear();

protected:
    void build() override { clear(); }

private:
    FamilyRepository &m_repository;
    StateCell<BindingConfirmState> m_state;
};

} // namespace morvane
