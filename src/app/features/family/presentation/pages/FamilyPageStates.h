#pragma once

#include "core/router/AppRouter.h"
#include "features/family/presentation/providers/FamilyNotifiers.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// What the family pages share: the router, whether the page is still open
// and whether it is the visible top page. Nothing that arrives after the
// page closed, or while another page covers it, shows anything.
class FamilyPageBase : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    // The app's router unless a test gives its own.
    Q_PROPERTY(morvane::AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)
    // Set by the page: true while it is the visible top page.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
public:
    explicit FamilyPageBase(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    AppRouter *router() const;
    void setRouter(AppRouter *router);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool isOpen() const { return m_open; }
    // The page may still tell the learner something.
    bool canShow() const { return m_open && m_active; }

    // The page has closed.
    Q_INVOKABLE virtual void close();

signals:
    void routerChanged();
    void activeChanged();
    void openChanged();

protected:
    // Runs once after the first frame, while the page is open.
    virtual void opened() {}

private:
    QPointer<AppRouter> m_router;
    bool m_active = true;
    bool m_open = true;
};

// The family page: loading the members, unbinding one, the binding QR dialog.
class FamilyPageState : public morvane::FamilyPageBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::FamilyMembersNotifier *members READ members CONSTANT)
public:
    static constexpr int copiedMessageMs = 4000;
    static constexpr int maxValidityMinutes = 10;

    explicit FamilyPageState(QObject *parent = nullptr);

    FamilyMembersNotifier *members() const { return m_members; }

    // The learner said yes in the unbind dialog.
    Q_INVOKABLE void unbindMember(double bindingId); // a JS number, read exactly
    QCoro::Task<void> unbind(qint64 bindingId);
    // The floating button: a new code straight from the repository, then the dialog.
    Q_INVOKABLE void generateBindingQr();
    QCoro::Task<void> generate();
    // "复制邀请码" in the dialog, which stays open.
    Q_INVOKABLE void copyInviteCode(const QString &code);

    // Year/month/day without leading zeros ("2024/3/5"); empty for no date.
    Q_INVOKABLE static QString formatDate(const QDateTime &date);
    // Whole minutes left, held within 0 to 10.
    static int validityMinutes(qint64 remainingMs);

signals:
    // The dialog opens with these; `qrData` is the payload, or the code when
    // the payload is empty.
    void bindingQrReady(const QString &code, const QString &qrData, int minutes);

protected:
    void opened() override;

private:
    QPointer<FamilyMembersNotifier> m_members;
};

// The invite code page: a fresh code counted down second by second and
// replaced when it runs out.
class InviteCodePageState : public morvane::FamilyPageBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(morvane::InviteCodeNotifier *invite READ invite CONSTANT)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingSecondsChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingSecondsChanged)
    // Fewer than 60 seconds left.
    Q_PROPERTY(bool urgent READ urgent NOTIFY remainingSecondsChanged)
    Q_PROPERTY(bool countdownRunning READ countdownRunning NOTIFY countdownRunningChanged)
    // Codes kept arriving already expired: shown as an error, renewed only by a retry.
    Q_PROPERTY(QString expiredMessage READ expiredMessage NOTIFY expiredMessageChanged)
    // One second; tests set a long interval and tick by hand.
    Q_PROPERTY(int tickIntervalMs READ tickIntervalMs WRITE setTickIntervalMs NOTIFY tickIntervalMsChanged)
public:
    static constexpr int copiedMessageMs = 2000;
    static constexpr int urgentBelowSeconds = 60;

    explicit InviteCodePageState(QObject *parent = nullptr);

    InviteCodeNotifier *invite() const { return m_invite; }
    int remainingSeconds() const { return m_remaining; }
    QString remainingText() const { return formatTime(m_remaining); }
    bool urgent() const { return m_remaining < urgentBelowSeconds; }
    bool countdownRunning() const { return m_timer.isActive(); }
    int tickIntervalMs() const { return m_timer.interval(); }
    void setTickIntervalMs(int ms);
    QString expiredMessage() const { return m_expiredMessage; }

    // Minutes (unbounded) and seconds, two digits at least: 598 → "09:58".
    Q_INVOKABLE static QString formatTime(int seconds);
    void startCountdown(qint64 remainingMs);
    // One second of the countdown; at zero a new code is requested.
    Q_INVOKABLE void tick();
    Q_INVOKABLE void regenerate();
    Q_INVOKABLE void copyCode();
    void close() override;

signals:
    void remainingSecondsChanged();
    void countdownRunningChanged();
    void tickIntervalMsChanged();
    void expiredMessageChanged();

protected:
    void opened() override;

private:
    void onInviteChanged();
    void stopCountdown();
    void setExpiredMessage(const QString &message);

    QPointer<InviteCodeNotifier> m_invite;
    std::shared_ptr<const InviteCodeState> m_seen;
    QTimer m_timer;
    int m_remaining = 0;
    // A code arrived expired and a new one was asked for by itself.
    bool m_renewedExpired = false;
    QString m_expiredMessage;
};

// The confirmation page for a code given in the address.
class ConfirmBindingPageState : public morvane::FamilyPageBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(morvane::BindingConfirmNotifier *confirm READ confirm CONSTANT)
public:
    explicit ConfirmBindingPageState(QObject *parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString &code);
    BindingConfirmNotifier *confirm() const { return m_confirm; }

    Q_INVOKABLE void confirmBinding();
    QCoro::Task<void> runConfirm();
    // "返回家庭页".
    Q_INVOKABLE void goToFamily();
    // Closing resets the confirmation.
    void close() override;

signals:
    void codeChanged();

protected:
    void opened() override;

private:
    QString m_code;
    QPointer<BindingConfirmNotifier> m_confirm;
};

} // namespace morvane
