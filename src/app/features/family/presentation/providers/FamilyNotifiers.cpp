/*
 * Three state holders for the family feature: the bound member list, a generated invite code, and
 * the confirmation of a binding from a code. Each operation sets a loading state and awaits the
 * shared FamilyRepository. It then applies the result only while the Ticket taken before its first
 * suspension still tests true. Failures become text through errorMessage. A confirmation whose
 * outcome is unknown also starts a fresh load on the root-scope members notifier, so the family
 * page can show whether the binding happened.
 */
#include "features/family/presentation/providers/FamilyNotifiers.h"

#include "core/network/ApiException.h"
#include "core/network/RequestError.h"
#include "features/family/presentation/providers/FamilyProviders.h"

#include <memory>

namespace morvane {

namespace {

// Returns a reference to the shared_ptr that familyConstantState keeps for a payload-free Variant
// of Family, so such states are set from one held pointer rather than from a fresh value.
template<typename Family, typename Variant>
const std::shared_ptr<const Family> &constant()
{
    return familyConstantState<Family, Variant>();
}

// What the three family notifiers show for a failure: the service's message
// when it sent one, else the failure's text form.
QString extractErrorMessage(const std::exception_ptr &error)
{
    return errorMessage(error);
}

// Gives the message of the Error alternative when State holds it, and empty text for every other
// alternative, such as Initial or Loading.
template<typename Error, typename State>
QString messageOf(const State &state)
{
    const auto *error = std::get_if<Error>(&state);
    return error ? error->message : QString();
}

// The two list requests of one load, started together.
struct MemberLoad
{
    std::optional<QList<FamilyMember>> children;
    std::optional<QList<FamilyMember>> parents;
    std::exception_ptr firstError;

    // Awaits one request and stores its list in the field that children selects; the shared_ptr
    // keeps the MemberLoad alive for both coroutines. A failure never leaves collect: the first
    // one is recorded and later ones are dropped, so awaiting collect cannot throw.
    static QCoro::Task<void> collect(std::shared_ptr<MemberLoad> load, QCoro::Task<QList<FamilyMember>> request,
                                     bool children)
    {
        try {
            QList<FamilyMember> members = co_await request;
            (children ? load->children : load->parents) = std::move(members);
        } catch (...) {
            if (!load->firstError)
                load->firstError = std::current_exception();
        }
    }
};

} // namespace

// ---- members ---------------------------------------------------------------

FamilyMembersNotifier::FamilyMembersNotifier(FamilyRepository &repository)
    : m_repository(repository)
    , m_state(this)
{
}

void FamilyMembersNotifier::build()
{
    // Empties the model as well as resetting the state, so no rows from before survive a rebuild.
    m_members.setMembers({}, {});
    m_state.setInitial();
}

QCoro::Task<void> FamilyMembersNotifier::loadMembers()
{
    const Ticket ticket = this->ticket();
    FamilyRepository &repository = m_repository;
    // Rows are cleared before the requests start, so the view never shows the previous member list
    // next to the loading state.
    m_members.setMembers({}, {});
    m_state.setLoading();

    auto load = std::make_shared<MemberLoad>();
    // Both collect tasks are created before either is awaited, so the two requests are in flight
    // together; the awaits below only wait for each to end.
    QCoro::Task<void> children = MemberLoad::collect(load, repository.getChildren(), true);
    QCoro::Task<void> parents = MemberLoad::collect(load, repository.getParents(), false);
    co_await children;
    co_await parents;
    // A load whose ticket no longer holds returns without touching the model or the state.
    if (!ticket)
        co_return;
    if (load->firstError) {
        m_members.setMembers({}, {});
        m_state.setFailed(extractErrorMessage(load->firstError));
        co_return;
    }
    // With no error both collects reached their assignment, so both optionals hold a list; parents
    // are passed first to give the model its parents-then-children order.
    m_members.setMembers(*load->parents, *load->children);
    m_state.setLoaded({});
}

QCoro::Task<bool> FamilyMembersNotifier::unbind(qint64 bindingId)
{
    // A failed unbind returns false before anything changes. After success the reload runs only
    // while the ticket holds, and true is returned either way, since loadMembers reports its
    // failures through the state rather than by throwing.
    const Ticket ticket = this->ticket();
    FamilyRepository &repository = m_repository;
    try {
        co_await repository.unbind(bindingId);
    } catch (...) {
        co_return false;
    }
    if (ticket)
        co_await loadMembers();
    co_return true;
}

// ---- invite code -----------------------------------------------------------

InviteCodeNotifier::InviteCodeNotifier(FamilyRepository &repository)
    : m_repository(repository)
    , m_state(this, constant<InviteCodeState, InviteCodeInitial>())
{
}

void InviteCodeNotifier::build()
{
    m_state.set(constant<InviteCodeState, InviteCodeInitial>());
}

QString InviteCodeNotifier::message() const
{
    return messageOf<InviteCodeError>(m_state.get());
}

QString InviteCodeNotifier::code() const
{
    return loaded() ? loaded()->code.code : QString();
}

QString InviteCodeNotifier::qrPayload() const
{
    return loaded() ? loaded()->code.qrPayload : QString();
}

QCoro::Task<void> InviteCodeNotifier::generateInviteCode()
{
    const Ticket ticket = this->ticket();
    FamilyRepository &repository = m_repository;
    m_state.set(constant<InviteCodeState, InviteCodeLoading>());
    // code stays empty only when createInviteCode threw, which sends the result to the error
    // branch below with the captured exception.
    std::optional<InviteCode> code;
    std::exception_ptr error;
    try {
        code = co_await repository.createInviteCode();
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket)
        co_return;
    if (code)
        m_state.set(InviteCodeLoaded{std::move(*code)});
    else
        m_state.set(InviteCodeError{extractErrorMessage(error)});
}

// ---- binding confirmation --------------------------------------------------

BindingConfirmNotifier::BindingConfirmNotifier(FamilyRepository &repository)
    : m_repository(repository)
    , m_state(this, constant<BindingConfirmState, BindingConfirmInitial>())
{
}

QString BindingConfirmNotifier::message() const
{
    return messageOf<BindingConfirmError>(m_state.get());
}

QString BindingConfirmNotifier::code() const
{
    const auto *info = std::get_if<BindingConfirmInfoLoaded>(&m_state.get());
    return info ? info->code : QString();
}

QString BindingConfirmNotifier::memberNickname() const
{
    const auto *success = std::get_if<BindingConfirmSuccess>(&m_state.get());
    return success ? success->member.nickname : QString();
}

void BindingConfirmNotifier::loadBindingInfo(const QString &code)
{
    // getBindingConfirmInfo is static and makes no request, so Loading is replaced by InfoLoaded
    // within this same call; the code is kept beside the info for confirmBinding.
    m_state.set(constant<BindingConfirmState, BindingConfirmLoading>());
    m_state.set(BindingConfirmInfoLoaded{FamilyRepository::getBindingConfirmInfo(code), code});
}

QCoro::Task<bool> BindingConfirmNotifier::confirmBinding()
{
    const auto *info = std::get_if<BindingConfirmInfoLoaded>(&m_state.get());
    if (!info)
        co_return false;
    // Copied here because the set below replaces the state that info points into.
    const QString code = info->code;
    const Ticket ticket = this->ticket();
    FamilyRepository &repository = m_repository;
    m_state.set(constant<BindingConfirmState, BindingConfirmLoading>());
    try {
        // On success true is returned even when the ticket no longer holds; only the state update
        // is skipped.
        FamilyMember member = co_await repository.confirmBinding(code);
        if (ticket)
            m_state.set(BindingConfirmSuccess{std::move(member)});
        co_return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A failure with a known outcome becomes the error message. An unknown outcome falls
        // through past the catch to the path below.
        if (!outcomeUnknown(failure)) {
            if (ticket)
                m_state.set(BindingConfirmError{extractErrorMessage(failure)});
            co_return false;
        }
    }
    // No answer: the binding may be made. The members are read anew, and the
    // code is not sent again by itself.
    if (ticket)
        m_state.set(BindingConfirmError{QStringLiteral("网络异常，绑定可能已经完成，请返回家庭页查看已绑定的成员")});
    // Runs whatever the ticket says, so the members notifier reads the binding that may have been
    // made; the returned task is not awaited.
    familyMembersProvider().loadMembers();
    co_return false;
}

void BindingConfirmNotifier::clear()
{
    m_state.set(constant<BindingConfirmState, BindingConfirmInitial>());
}

} // namespace morvane
