#pragma once

#include "core/router/AuthPhase.h"
#include "core/router/RedirectRules.h"
#include "core/router/RouteTable.h"

#include <QCoro/QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace morvane {

// One screen on the navigation stack.
struct RouteEntry
{
    enum class Kind { Page, NotFound, RedirectLoop };
    using ClosedCallback = std::function<void(const QVariant &result)>;

    quint64 key = 0; // unique for the router's life; a view keeps one page per key
    QString location;
    Kind kind = Kind::Page;
    const RouteDef *route = nullptr; // none for the error kinds
    QVariantMap params;
    ClosedCallback onClosed;
};

// The app's one router: the location stack, its four operations and the
// redirect by session phase. Created once and never rebuilt; the session
// feeds it through setAuthPhase, and RouterView shows its stack.
class AppRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString currentLocation READ currentLocation NOTIFY stackChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY stackChanged)
    Q_PROPERTY(QStringList stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY stackChanged)
    // One map per entry, bottom first: key, location, name, kind, params (read
    // from the location), url and properties (the page to show, the router's
    // error page for an entry that is no page, and what it is given).
    Q_PROPERTY(QVariantList entries READ entriesForView NOTIFY stackChanged)
    Q_PROPERTY(morvane::AuthPhase authPhase READ authPhase WRITE setAuthPhase NOTIFY authPhaseChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY authPhaseChanged)

public:
    static constexpr int kRedirectLimit = 5;
    static const QString kStartLocation;

    explicit AppRouter(QObject *parent = nullptr);

    QString currentLocation() const;
    QString currentName() const;
    QStringList stack() const;
    bool canPop() const { return m_stack.size() > 1; }
    const QList<RouteEntry> &stackEntries() const { return m_stack; }
    QVariantList entriesForView() const;
    AuthPhase authPhase() const { return m_phase; }
    bool signedIn() const { return m_phase == AuthPhase::Authenticated; }

    Q_INVOKABLE void push(const QString &location) { push(location, {}); }
    // onClosed runs once the pushed screen leaves the stack: with the result
    // given to pop, or with none when it was removed otherwise (or never
    // opened because the redirect turned the push away).
    void push(const QString &location, RouteEntry::ClosedCallback onClosed);
    QCoro::Task<QVariant> pushForResult(const QString &location);
    Q_INVOKABLE void pushForResult(const QString &location, const QJSValue &onClosed);
    Q_INVOKABLE void go(const QString &location);
    Q_INVOKABLE void replace(const QString &location);
    // False when only one screen is left; it then stays.
    Q_INVOKABLE bool pop(const QVariant &result = {});

    // Evaluates the redirect again for the top screen, on every call: a
    // session that notifies the same phase twice may have changed otherwise.
    Q_INVOKABLE void setAuthPhase(morvane::AuthPhase phase);

    // The app's rules unless a test gives other ones.
    void setRedirectRule(RedirectRule rule);

signals:
    void stackChanged();
    void authPhaseChanged();
    // Before any navigation, so that open popups close and the next screen
    // is never hidden under a dialog.
    void aboutToNavigate();
    // go() asked for the screens already shown: the learner opens them
    // again, so what failed on them loads again.
    void shownAgain();

private:
    struct Resolution
    {
        QString location;
        RouteEntry::Kind kind = RouteEntry::Kind::Page;
        std::optional<RouteMatch> match;
        bool redirected = false;
    };

    Resolution resolve(const QString &location) const;
    RouteEntry makeEntry(const Resolution &resolution, RouteEntry::ClosedCallback onClosed = {});
    QList<RouteEntry> stackFor(const Resolution &resolution, const QList<RouteEntry> &base);
    static bool moves(const Resolution &resolution, const RouteEntry &entry);
    void apply(QList<RouteEntry> next, quint64 resultKey = 0, const QVariant &result = {});
    void refresh();

    QList<RouteEntry> m_stack;
    AuthPhase m_phase = AuthPhase::Initial;
    RedirectRule m_rule;
    quint64 m_nextKey = 1;
};

} // namespace morvane
