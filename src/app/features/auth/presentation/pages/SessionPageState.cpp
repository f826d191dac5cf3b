/*
 * Mirrors the auth notifier's busy flag into each page and reacts to session changes. Once the
 * user is signed in it routes home if the page asks for that, and an error state is shown and then
 * cleared.
 */
#include "features/auth/presentation/pages/SessionPageState.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"

namespace morvane {

SessionPageState::SessionPageState(WhenSignedIn whenSignedIn, QObject *parent)
    : QObject(parent)
    , m_whenSignedIn(whenSignedIn)
{
    AuthNotifier &auth = authProvider();
    // Seeded here because the connection reports only later changes.
    m_busy = auth.busy();
    connect(&auth, &Holder::stateChanged, this, &SessionPageState::onSessionChanged);
}

void SessionPageState::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

void SessionPageState::onSessionChanged()
{
    AuthNotifier &auth = authProvider();
    if (m_busy != auth.busy()) {
        m_busy = auth.busy();
        emit busyChanged();
    }
    // busy updates even on an inactive page; only navigation and showing errors need the active
    // page.
    if (!m_active)
        return;
    if (auth.kind() == AuthNotifier::Authenticated && m_whenSignedIn == WhenSignedIn::GoHome) {
        appRouterProvider().go(QStringLiteral("/"));
    } else if (auth.kind() == AuthNotifier::Error) {
        MessageService::instance().showError(auth.errorMessage());
        // Clearing moves the session to unauthenticated, so the same error is not shown twice.
        auth.clearError();
    }
}

} // namespace morvane
