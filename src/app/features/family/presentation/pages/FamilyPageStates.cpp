/*
 * Backs the three family pages exposed to QML. The shared base decides when a page's work starts
 * and whether a late result may still show a message; each page starts its own load in opened().
 * The family page loads members, unbinds, and fetches a binding code directly from the repository.
 * The invite page watches the invite notifier's state pointer and runs a countdown that renews the
 * code at zero. The confirmation page loads info for its code and, once confirmed, reloads members
 * and navigates to the family page.
 */
#include "features/family/presentation/pages/FamilyPageStates.h"

#include "core/messages/MessageService.h"
#include "core/network/RequestError.h"
#include "core/router/AppRouterProvider.h"
#include "core/storage/SecureStorage.h"
#include "core/utils/Ids.h"
#include "features/family/presentation/providers/FamilyProviders.h"

#include <QClipboard>
#include <QGuiApplication>

namespace morvane {

namespace {

const QString familyLocation = QStringLiteral("/family");

void copyText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace

// ---- shared ----------------------------------------------------------------

FamilyPageBase::FamilyPageBase(QObject *parent)
    : QObject(parent)
{
}

void FamilyPageBase::componentComplete()
{
    // A zero-delay timer defers opened() to a later event-loop pass, after QML has set properties
    // such as code. The open check lets a page closed in the meantime skip its load, and binding
    // the timer to this means a deleted page never runs it.
    QTimer::singleShot(0, this, [this] {
        if (m_open)
            opened();
    });
}

AppRouter *FamilyPageBase::router() const
{
    // Falls back to the app's router when none was set or the one set has been destroyed, since
    // QPointer clears itself.
    return m_router ? m_router.data() : &appRouterProvider();
}

void FamilyPageBase::setRouter(AppRouter *router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

void FamilyPageBase::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

void FamilyPageBase::close()
{
    // Closing twice is harmless: openChanged fires only on the first close.
    if (!m_open)
        return;
    m_open = false;
    emit openChanged();
}

// ---- family page -----------------------------------------------------------

FamilyPageState::FamilyPageState(QObject *parent)
    : FamilyPageBase(parent)
    , m_members(&familyMembersProvider())
{
}

void FamilyPageState::opened()
{
    m_members->loadMembers();
}

QString FamilyPageState::formatDate(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate day = date.toLocalTime().date();
    // Uses the local-time date, so 2024-03-05 23:30 UTC read at UTC+8 gives "2024/3/6".
    return QStringLiteral("%1/%2/%3").arg(day.year()).arg(day.month()).arg(day.day());
}

int FamilyPageState::validityMinutes(qint64 remainingMs)
{
    // Floors to whole minutes: 599999 ms gives 9, a negative value gives 0, and anything past 10
    // minutes gives 10.
    return int(std::clamp<qint64>(remainingMs / 60000, 0, maxValidityMinutes));
}

void FamilyPageState::unbindMember(double bindingId)
{
    unbind(idFromQml(bindingId));
}

QCoro::Task<void> FamilyPageState::unbind(qint64 bindingId)
{
    // Guard pointers are taken before suspending, because the page or the notifier may be
    // destroyed while the request runs.
    QPointer<FamilyPageState> self(this);
    QPointer<FamilyMembersNotifier> members = m_members;
    if (!members)
        co_return;
    const bool unbound = co_await members->unbind(bindingId);
    // The outcome is shown only if the page is still open and on top; otherwise it is dropped
    // silently.
    if (!self || !self->canShow())
        co_return;
    if (unbound)
        MessageService::instance().showSuccess(QStringLiteral("解绑成功"));
    else
        MessageService::instance().showError(QStringLiteral("解绑失败，请稍后重试"));
}

void FamilyPageState::generateBindingQr()
{
    generate();
}

QCoro::Task<void> FamilyPageState::generate()
{
    QPointer<FamilyPageState> self(this);
    FamilyRepository &repository = familyRepositoryProvider();
    std::optional<InviteCode> code;
    std::exception_ptr error;
    // Any exception is captured here instead of escaping, because generateBindingQr starts this
    // task without awaiting it. On failure code stays empty.
    try {
        code = co_await repository.createInviteCode();
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || !self->canShow())
        co_return;
    if (!code) {
        MessageService::instance().showError(QStringLiteral("生成二维码失败：") + errorMessage(error));
        co_return;
    }
    const int minutes = validityMinutes(code->remainingTime(SecureStorage::nowMs()));
    emit bindingQrReady(code->code, code->qrPayload.isEmpty() ? code->code : code->qrPayload, minutes);
}

void FamilyPageState::copyInviteCode(const QString &code)
{
    copyText(code);
    // The copy happens even while the page is hidden; only the confirmation message depends on
    // canShow.
    if (canShow())
        MessageService::instance().show(QStringLiteral("邀请码已复制"), MessageService::Plain, copiedMessageMs);
}

// ---- invite code page ------------------------------------------------------

InviteCodePageState::InviteCodePageState(QObject *parent)
    : FamilyPageBase(parent)
    , m_invite(&inviteCodeProvider())
{
    // tick takes one second off per firing, so this interval is what makes remainingSeconds real
    // seconds.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &InviteCodePageState::tick);
    // A code held from an earlier visit shows 00:00 until the new one comes.
    m_seen = m_invite->statePtr();
    // onInviteChanged ignores a state pointer equal to m_seen. Seeding it with the current pointer
    // means only a newly arrived code starts a countdown.
    connect(m_invite, &Holder::stateChanged, this, &InviteCodePageState::onInviteChanged);
}

void InviteCodePageState::opened()
{
    m_invite->generateInviteCode();
}

void InviteCodePageState::setTickIntervalMs(int ms)
{
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    emit tickIntervalMsChanged();
}

QString InviteCodePageState::formatTime(int seconds)
{
    seconds = std::max(0, seconds);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void InviteCodePageState::onInviteChanged()
{
    if (!isOpen() || !m_invite)
        return;
    const std::shared_ptr<const InviteCodeState> &state = m_invite->statePtr();
    // States are compared by pointer, so a notification that brings no new state object is
    // ignored.
    if (state == m_seen)
        return;
    m_seen = state;
    const auto *loaded = std::get_if<InviteCodeLoaded>(state.get());
    // Loading and error states only update m_seen; a running countdown keeps its value.
    if (!loaded)
        return;
    const qint64 remainingMs = loaded->code.remainingTime(SecureStorage::nowMs());
    // At least one whole second must remain. With 999 ms left, startCountdown would show 0 and the
    // first tick would renew at once, so that case is handled as expired.
    if (remainingMs >= 1000) {
        // A valid code re-arms the single automatic renewal for the next expired arrival.
        m_renewedExpired = false;
        setExpiredMessage({});
        startCountdown(remainingMs);
        return;
    }
    // Expired on arrival (a slow reply, or this machine's clock ahead of the
    // service's): renewed once by itself, then left to the learner, or the
    // page would ask for a new code every second.
    stopCountdown();
    if (m_remaining != 0) {
        m_remaining = 0;
        emit remainingSecondsChanged();
    }
    if (!m_renewedExpired) {
        m_renewedExpired = true;
        m_invite->generateInviteCode();
        return;
    }
    setExpiredMessage(QStringLiteral("邀请码已过期，请检查本机时间后重试"));
}

void InviteCodePageState::setExpiredMessage(const QString &message)
{
    if (message == m_expiredMessage)
        return;
    m_expiredMessage = message;
    emit expiredMessageChanged();
}

void InviteCodePageState::startCountdown(qint64 remainingMs)
{
    m_timer.stop();
    // Floors to whole seconds and caps at int's maximum: 599500 ms gives 599, shown as "09:59".
    const int seconds = int(std::min<qint64>(remainingMs / 1000, std::numeric_limits<int>::max()));
    if (seconds != m_remaining) {
        m_remaining = seconds;
        emit remainingSecondsChanged();
    }
    // Restarting the timer makes the first tick come a full interval after the code arrives.
    // countdownRunningChanged fires even when the timer was already running.
    m_timer.start();
    emit countdownRunningChanged();
}

void InviteCodePageState::stopCountdown()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit countdownRunningChanged();
}

void InviteCodePageState::tick()
{
    // A tick that fires after close stops the timer instead of asking for a code.
    if (!isOpen()) {
        stopCountdown();
        return;
    }
    // At zero a new code is requested once. The timer stays stopped until onInviteChanged sees the
    // new code and starts it again.
    if (m_remaining < 1) {
        stopCountdown();
        if (m_invite)
            m_invite->generateInviteCode();
        return;
    }
    --m_remaining;
    emit remainingSecondsChanged();
}

void InviteCodePageState::regenerate()
{
    // A manual retry clears the message but leaves m_renewedExpired set, so another expired reply
    // shows the message again rather than renewing by itself.
    setExpiredMessage({});
    if (m_invite)
        m_invite->generateInviteCode();
}

void InviteCodePageState::copyCode()
{
    if (!m_invite)
        return;
    copyText(m_invite->code());
    if (canShow())
        MessageService::instance().show(QStringLiteral("邀请码已复制"), MessageService::Plain, copiedMessageMs);
}

void InviteCodePageState::close()
{
    // Stops the timer before the base marks the page closed, so no tick runs against a closed
    // page.
    stopCountdown();
    FamilyPageBase::close();
}

// ---- confirmation page -----------------------------------------------------

ConfirmBindingPageState::ConfirmBindingPageState(QObject *parent)
    : FamilyPageBase(parent)
    , m_confirm(&bindingConfirmProvider())
{
}

void ConfirmBindingPageState::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit codeChanged();
}

void ConfirmBindingPageState::opened()
{
    // Uses the code QML bound before the deferred opened() ran.
    m_confirm->loadBindingInfo(m_code);
}

void ConfirmBindingPageState::confirmBinding()
{
    runConfirm();
}

QCoro::Task<void> ConfirmBindingPageState::runConfirm()
{
    QPointer<ConfirmBindingPageState> self(this);
    // Guard pointers are taken before suspending; self is checked before this is touched again
    // after the await.
    QPointer<BindingConfirmNotifier> confirm = m_confirm;
    if (!confirm)
        co_return;
    const bool bound = co_await confirm->confirmBinding();
    // A failure shows in the page's error view; only a success navigates.
    if (!bound || !self || !self->isOpen())
        co_return;
    // Reloads the same members notifier the family page uses, so the new member is there when that
    // page opens.
    familyMembersProvider().loadMembers();
    if (self->canShow())
        MessageService::instance().showSuccess(QStringLiteral("绑定成功"));
    // Navigation still happens while another page covers this one, as long as it is open; only the
    // message needs canShow.
    self->router()->go(familyLocation);
}

void ConfirmBindingPageState::goToFamily()
{
    router()->go(familyLocation);
}

void ConfirmBindingPageState::close()
{
    // Only the first close resets the notifier, and only if the notifier still exists.
    if (isOpen() && m_confirm)
        m_confirm->clear();
    FamilyPageBase::close();
}

} // namespace morvane
