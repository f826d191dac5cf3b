/*
 * Keeps the navigation stack of RouteEntry values. Each operation emits aboutToNavigate, resolves
 * the location through the redirect rule into a Resolution, builds a whole new list, and hands it
 * to apply, which compares keys with the old stack, emits stackChanged and then runs the closed
 * callbacks of removed entries. The stack, phase, rule and key counter are the shared state; a
 * phase or rule change re-resolves only the top entry.
 */
#include "core/router/AppRouter.h"

#include <QCoro/QCoroSignal>
#include <QJSEngine>
#include <QLoggingCategory>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcRouter, "Router")

namespace morvane {

namespace {

// Prepended to a route's page to give the view its url.
const QString kPageUrlPrefix = QStringLiteral("qrc:/Morvane/");
const QString kErrorPage = QStringLiteral("qrc:/Morvane/core/router/RouteErrorPage.qml");

// Used both as the view's kind and as the error page's reason; an out-of-range value gives an
// empty string.
QString kindName(RouteEntry::Kind kind)
{
    switch (kind) {
    case RouteEntry::Kind::Page:
        return QStringLiteral("page");
    case RouteEntry::Kind::NotFound:
        return QStringLiteral("notFound");
    case RouteEntry::Kind::RedirectLoop:
        return QStringLiteral("redirectLoop");
    }
    return {};
}

// Completes when the pushed screen closes; the callback may run before the
// coroutine first suspends (a push the redirect turned away).
class PushResult : public QObject
{
    Q_OBJECT
public:
    // Lets pushForResult skip waiting when push already ran the callback, since a signal emitted
    // before the wait began would be missed.
    bool done = false;
    QVariant result;
    void finish(const QVariant &value)
    {
        done = true;
        result = value;
        emit finished();
    }
signals:
    void finished();
};

} // namespace

const QString AppRouter::kStartLocation = QStringLiteral("/splash");

AppRouter::AppRouter(QObject *parent)
    : QObject(parent)
    , m_rule(redirectFor)
{
    // Under the initial phase the rule leaves "/splash" where it is, so the router starts with one
    // splash entry.
    m_stack.append(makeEntry(resolve(kStartLocation)));
}

QString AppRouter::currentLocation() const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().location;
}

QString AppRouter::currentName() const
{
    if (m_stack.isEmpty() || !m_stack.last().route)
        return {};
    return m_stack.last().route->name;
}

QStringList AppRouter::stack() const
{
    QStringList locations;
    for (const RouteEntry &entry : m_stack)
        locations.append(entry.location);
    return locations;
}

QVariantList AppRouter::entriesForView() const
{
    QVariantList list;
    for (const RouteEntry &entry : m_stack) {
        QVariantMap map{
            {u"key"_qs, entry.key},
            {u"location"_qs, entry.location},
            {u"name"_qs, entry.route ? entry.route->name : QString()},
            {u"kind"_qs, kindName(entry.kind)},
            {u"params"_qs, entry.params},
        };
        if (entry.kind != RouteEntry::Kind::Page) {
            map.insert(u"url"_qs, kErrorPage);
            map.insert(u"properties"_qs,
                       QVariantMap{{u"location"_qs, entry.location}, {u"reason"_qs, kindName(entry.kind)}});
        } else {
            // route is set for every Page entry: resolve gives Page only when a match exists, and
            // makeEntry copies its route.
            map.insert(u"url"_qs, kPageUrlPrefix + entry.route->page);
            map.insert(u"properties"_qs, entry.params);
        }
        list.append(map);
    }
    return list;
}

void AppRouter::push(const QString &location, RouteEntry::ClosedCallback onClosed)
{
    emit aboutToNavigate();
    const Resolution resolution = resolve(location);
    // A redirected push never opens its screen, so onClosed runs at once with an empty result.
    if (resolution.redirected) {
        // A redirect target is a root screen (home, splash, sign-in); piling it
        // on the stack would leave stale screens below it.
        apply(stackFor(resolution, m_stack));
        if (onClosed)
            onClosed({});
        return;
    }
    QList<RouteEntry> next = m_stack;
    // A location with no matching route is pushed too, as a NotFound entry.
    next.append(makeEntry(resolution, std::move(onClosed)));
    apply(std::move(next));
}

QCoro::Task<QVariant> AppRouter::pushForResult(const QString &location)
{
    // The callback holds the shared state, so it stays alive whether the callback runs now or
    // after this coroutine suspends.
    auto state = std::make_shared<PushResult>();
    push(location, [state](const QVariant &result) { state->finish(result); });
    if (!state->done)
        co_await qCoro(state.get(), &PushResult::finished);
    co_return state->result;
}

void AppRouter::pushForResult(const QString &location, const QJSValue &onClosed)
{
    push(location, [this, onClosed](const QVariant &result) {
        if (!onClosed.isCallable())
            return;
        QJSEngine *engine = qjsEngine(this);
        // Without a QML engine the result is passed as its string form, or undefined when invalid.
        const QJSValue value = engine
            ? engine->toScriptValue(result)
            : (result.isValid() ? QJSValue(result.toString()) : QJSValue(QJSValue::UndefinedValue));
        const QJSValue outcome = QJSValue(onClosed).call({value});
        if (outcome.isError())
            qCWarning(lcRouter) << "closed callback failed:" << outcome.toString();
    });
}

void AppRouter::go(const QString &location)
{
    emit aboutToNavigate();
    QList<RouteEntry> next = stackFor(resolve(location), m_stack);
    // Only keys are compared: when stackFor reused every entry of the same length stack, nothing
    // changed and the view is told to reload instead.
    const bool same = std::equal(next.cbegin(), next.cend(), m_stack.cbegin(), m_stack.cend(),
                                 [](const RouteEntry &a, const RouteEntry &b) { return a.key == b.key; });
    apply(std::move(next));
    if (same)
        emit shownAgain();
}

void AppRouter::replace(const QString &location)
{
    emit aboutToNavigate();
    const Resolution resolution = resolve(location);
    if (resolution.redirected) {
        apply(stackFor(resolution, m_stack));
        return;
    }
    // The removed top entry's onClosed runs in apply with an empty result.
    QList<RouteEntry> next = m_stack;
    if (!next.isEmpty())
        next.removeLast();
    next.append(makeEntry(resolution));
    apply(std::move(next));
}

bool AppRouter::pop(const QVariant &result)
{
    // canPop guarantees two entries, so next.last() is valid after takeLast.
    if (!canPop())
        return false;
    emit aboutToNavigate();
    QList<RouteEntry> next = m_stack;
    const quint64 poppedKey = next.takeLast().key;
    // The screen below may no longer fit the session (it was opened before a
    // sign-out, say); it then goes where the redirect sends it.
    const Resolution revealed = resolve(next.last().location);
    if (moves(revealed, next.last()))
        next = stackFor(revealed, next);
    // poppedKey makes only the popped entry's callback receive result.
    apply(std::move(next), poppedKey, result);
    return true;
}

void AppRouter::setAuthPhase(AuthPhase phase)
{
    const bool changed = phase != m_phase;
    m_phase = phase;
    if (changed)
        emit authPhaseChanged();
    refresh();
}

void AppRouter::setRedirectRule(RedirectRule rule)
{
    // An empty rule falls back to the app's rules.
    m_rule = rule ? std::move(rule) : RedirectRule(redirectFor);
    refresh();
}

void AppRouter::refresh()
{
    if (m_stack.isEmpty())
        return;
    const Resolution resolution = resolve(m_stack.last().location);
    // Nothing is emitted when the top still resolves to the same location and kind.
    if (!moves(resolution, m_stack.last()))
        return;
    emit aboutToNavigate();
    apply(stackFor(resolution, m_stack));
}

AppRouter::Resolution AppRouter::resolve(const QString &location) const
{
    QString current = location;
    int redirects = 0;
    // A rule that maps a location to itself ends the walk without counting as a redirect.
    while (const auto target = m_rule(m_phase, current)) {
        if (*target == current)
            break;
        // Up to kRedirectLimit hops are followed; a sixth makes a RedirectLoop entry that keeps
        // the asked-for location and has no match.
        if (++redirects > kRedirectLimit)
            return {location, RouteEntry::Kind::RedirectLoop, std::nullopt, true};
        current = *target;
    }
    auto match = matchLocation(current);
    const auto kind = match ? RouteEntry::Kind::Page : RouteEntry::Kind::NotFound;
    // redirected tells push and replace to rebuild the stack rather than add to it.
    return {current, kind, std::move(match), redirects > 0};
}

RouteEntry AppRouter::makeEntry(const Resolution &resolution, RouteEntry::ClosedCallback onClosed)
{
    RouteEntry entry;
    // Each entry gets a new key, even for a location already on the stack, so the view builds a
    // new page for it.
    entry.key = m_nextKey++;
    entry.location = resolution.location;
    entry.kind = resolution.kind;
    if (resolution.match) {
        entry.route = resolution.match->route;
        entry.params = resolution.match->params;
    }
    entry.onClosed = std::move(onClosed);
    return entry;
}

// The stack a go to the resolved location makes: a nested route gets its
// parent below it, and screens of base that already stand where the new
// stack has them stay open.
QList<RouteEntry> AppRouter::stackFor(const Resolution &resolution, const QList<RouteEntry> &base)
{
    QList<Resolution> chain;
    // A parent that itself redirects is left out, so the stack holds only the target.
    if (resolution.match && !resolution.match->route->parent.isEmpty()) {
        const Resolution parent = resolve(resolution.match->route->parent);
        if (!parent.redirected)
            chain.append(parent);
    }
    chain.append(resolution);

    QList<RouteEntry> next;
    // Once one link differs from base at its position, every later link gets a new entry. Example:
    // base ["/", "/a"], chain ["/", "/b"]: "/" is kept, "/b" is new.
    bool reusing = true;
    for (const Resolution &link : chain) {
        const qsizetype at = next.size();
        reusing = reusing && at < base.size() && !moves(link, base[at]);
        next.append(reusing ? base[at] : makeEntry(link));
    }
    return next;
}

bool AppRouter::moves(const Resolution &resolution, const RouteEntry &entry)
{
    // Params and route are not compared; both come from the location.
    return resolution.location != entry.location || resolution.kind != entry.kind;
}

void AppRouter::apply(QList<RouteEntry> next, quint64 resultKey, const QVariant &result)
{
    QList<RouteEntry> removed;
    // Walked from the top, so removed screens are closed topmost first.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        const quint64 key = it->key;
        const bool kept = std::any_of(next.cbegin(), next.cend(), [key](const RouteEntry &e) { return e.key == key; });
        if (!kept)
            removed.append(*it);
    }
    // A new list with the same keys and size emits nothing.
    const bool changed = !removed.isEmpty() || next.size() != m_stack.size();
    m_stack = std::move(next);
    if (changed)
        emit stackChanged();
    // Last, so that a callback that navigates again sees the new stack.
    for (const RouteEntry &entry : std::as_const(removed)) {
        if (entry.onClosed)
            entry.onClosed(entry.key == resultKey ? result : QVariant());
    }
}

} // namespace morvane

#include "AppRouter.moc"
