/*
 * Declares the root-scope keys of the family holders, the C++ accessors that read them, and a QML
 * singleton that exposes the three notifiers as constant properties.
 */
#pragma once

#include "core/state/HolderKey.h"
#include "features/family/data/FamilyRepository.h"
#include "features/family/presentation/providers/FamilyNotifiers.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

// All three holders keep one learner's data, so sign-out clears them.
namespace familyHolders {
// The repository sits under a shared key, unlike the three learner-scoped notifier keys below.
inline constexpr HolderKey repository = HolderKey::shared("familyRepositoryProvider");
// Sixth of the session's own sign-out list.
inline constexpr HolderKey members = HolderKey::learner("familyMembersProvider", 5);
// These two learner keys take no position argument, unlike members.
inline constexpr HolderKey inviteCode = HolderKey::learner("inviteCodeProvider");
inline constexpr HolderKey bindingConfirm = HolderKey::learner("bindingConfirmProvider");
} // namespace familyHolders

// Each accessor returns a reference to the root-scope object under its familyHolders key; the
// notifier accessors read the repository accessor first.
FamilyRepository &familyRepositoryProvider();
FamilyMembersNotifier &familyMembersProvider();
InviteCodeNotifier &inviteCodeProvider();
BindingConfirmNotifier &bindingConfirmProvider();

// The family holders for QML.
class FamilyProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::FamilyMembersNotifier *familyMembersProvider READ familyMembersProvider CONSTANT)
    Q_PROPERTY(morvane::InviteCodeNotifier *inviteCodeProvider READ inviteCodeProvider CONSTANT)
    Q_PROPERTY(morvane::BindingConfirmNotifier *bindingConfirmProvider READ bindingConfirmProvider CONSTANT)
public:
    using QObject::QObject;
    // The QML singleton factory; its three getters return the objects that the free functions
    // above read.
    static FamilyProviders *create(QQmlEngine *, QJSEngine *);

    FamilyMembersNotifier *familyMembersProvider() const;
    InviteCodeNotifier *inviteCodeProvider() const;
    BindingConfirmNotifier *bindingConfirmProvider() const;
};

} // namespace morvane
