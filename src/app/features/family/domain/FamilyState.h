/*
 * Defines the states the invite-code and binding-confirmation screens move through as std::variant
 * alternatives, each carrying only the data its state needs. A helper hands out one shared,
 * immutable instance for each data-less alternative. Observers that compare state pointers then
 * see the same pointer for repeated constant states.
 */
#pragma once

#include "features/family/data/models/FamilyMember.h"
#include "features/family/data/models/InviteCode.h"

#include <QList>
#include <QString>

#include <memory>
#include <variant>

namespace morvane {

struct InviteCodeInitial
{
};
struct InviteCodeLoading
{
};
struct InviteCodeLoaded
{
    InviteCode code;
};
struct InviteCodeError
{
    QString message;
};
using InviteCodeState = std::variant<InviteCodeInitial, InviteCodeLoading, InviteCodeLoaded, InviteCodeError>;

struct BindingConfirmInitial
{
};
struct BindingConfirmLoading
{
};
struct BindingConfirmInfoLoaded
{
    BindingConfirmInfo info;
    QString code;
};
struct BindingConfirmSuccess
{
    FamilyMember member;
};
struct BindingConfirmError
{
    QString message;
};
using BindingConfirmState = std::variant<BindingConfirmInitial, BindingConfirmLoading, BindingConfirmInfoLoaded,
                                         BindingConfirmSuccess, BindingConfirmError>;

// One shared object per data-less variant, so that setting it twice
// notifies once.
template<typename Family, typename Variant>
const std::shared_ptr<const Family> &familyConstantState()
{
    // The function-local static is built on the first call for each Family and Variant pair and
    // lives for the rest of the program. Family must be constructible from Variant, for example
    // InviteCodeState from InviteCodeLoading.
    static const std::shared_ptr<const Family> state = std::make_shared<const Family>(Variant{});
    return state;
}

} // namespace morvane
