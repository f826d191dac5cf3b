/*
 * Loads one badge's detail once its QML component is complete and exposes the result as status and
 * badge. componentComplete starts load at most once, and load copies the code at that moment, so a
 * later change of the code starts no new request.
 */
#include "features/badge/presentation/pages/BadgeDetailPageState.h"

#include "features/badge/presentation/providers/BadgeProviders.h"

#include <QPointer>

namespace morvane {

BadgeDetailPageState::~BadgeDetailPageState() = default;

void BadgeDetailPageState::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

void BadgeDetailPageState::componentComplete()
{
    if (m_started)
        return;
    m_started = true;
    load();
}

double BadgeDetailPageState::progressRatio() const
{
    // hasProgress guarantees both optionals hold a value before they are dereferenced here.
    return hasProgress() ? Badge::progressRatio(*m_badge.progress, *m_badge.target) : 0.0;
}

QCoro::Task<void> BadgeDetailPageState::load()
{
    QPointer<BadgeDetailPageState> self(this);
    QString code = m_code;
    std::optional<Badge> found;
    try {
        found = co_await badgeRepositoryProvider().getBadgeDetail(std::move(code));
    } catch (...) {
        // Every failure reads as no badge.
    }
    // The page may have been destroyed while the request ran; nothing is touched then.
    if (!self)
        co_return;
    // On failure the badge keeps its earlier value, a default Badge unless one had been loaded.
    if (found)
        m_badge = *found;
    m_status = found ? LoadKind::Loaded : LoadKind::Error;
    emit statusChanged();
}

} // namespace morvane
