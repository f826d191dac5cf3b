/*
 * Resolves the family repository and notifiers from the root scope and hands them to QML through
 * the FamilyProviders singleton. Each notifier is read under its familyHolders key with a factory
 * that builds it on the family repository. The QML getters return the same root-scope objects as
 * the C++ accessors.
 */
#include "features/family/presentation/providers/FamilyProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"

namespace morvane {

namespace {

// The repository is read on every call, before RootScope::read, and the factory lambda captures it
// by reference.
template<typename Notifier>
Notifier &readNotifier(const HolderKey &key)
{
    FamilyRepository &repository = familyRepositoryProvider();
    return RootScope::instance().read<Notifier>(key, [&] { return std::make_unique<Notifier>(repository); });
}

} // namespace

FamilyRepository &familyRepositoryProvider()
{
    return readRepository<FamilyRepository>(familyHolders::repository);
}

FamilyMembersNotifier &familyMembersProvider()
{
    return readNotifier<FamilyMembersNotifier>(familyHolders::members);
}
InviteCodeNotifier &inviteCodeProvider()
{
    return readNotifier<InviteCodeNotifier>(familyHolders::inviteCode);
}
BindingConfirmNotifier &bindingConfirmProvider()
{
    return readNotifier<BindingConfirmNotifier>(familyHolders::bindingConfirm);
}

// Both engine arguments are ignored; QML gets the object that appSingleton gives for this type.
FamilyProviders *FamilyProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<FamilyProviders>();
}
FamilyMembersNotifier *FamilyProviders::familyMembersProvider() const
{
    // Each getter passes the root-scope notifier through keptByCpp before QML receives it.
    return keptByCpp(morvane::familyMembersProvider());
}
InviteCodeNotifier *FamilyProviders::inviteCodeProvider() const
{
    return keptByCpp(morvane::inviteCodeProvider());
}
BindingConfirmNotifier *FamilyProviders::bindingConfirmProvider() const
{
    return keptByCpp(morvane::bindingConfirmProvider());
}

} // namespace morvane
