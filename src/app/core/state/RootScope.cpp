/*
 * Keeps holders in two maps by name string: plain holders once per name, and keyed holders once
 * per name and instance key. Lookups return null on a miss, and a store under an existing name
 * replaces the old holder. Keys marked as learner data are remembered when first created, so
 * sign-out can invalidate them in sign-out order. Broadcasts walk a snapshot of QPointers and skip
 * any holder destroyed during the loop. Keyed holders passed to disposeWhenUnwatched are erased
 * one event-loop turn after their last watcher leaves.
 */
#include "core/state/RootScope.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace morvane {

namespace {
// The owning pointer sits apart from instance() so reset() can destroy the scope and the next
// instance() can build a fresh one.
std::unique_ptr<RootScope> &slot()
{
    static std::unique_ptr<RootScope> scope;
    return scope;
}
} // namespace

RootScope &RootScope::instance()
{
    auto &scope = slot();
    // After reset(), the next call creates an empty scope, and every holder is made again on its
    // first read.
    if (!scope)
        scope.reset(new RootScope);
    return *scope;
}

void RootScope::reset()
{
    slot().reset();
}

Holder *RootScope::find(const QString &name) const
{
    const auto found = m_holders.find(name);
    return found == m_holders.end() ? nullptr : found->second.get();
}

Holder *RootScope::findKeyed(const QString &name, const QString &key) const
{
    const auto family = m_keyed.find(name);
    if (family == m_keyed.end())
        return nullptr;
    const auto found = family->second.find(key);
    return found == family->second.end() ? nullptr : found->second.get();
}

Holder &RootScope::store(const QString &name, std::unique_ptr<Holder> holder)
{
    Holder &stored = *holder;
    // Assigning over an existing name destroys the holder that was there.
    m_holders[name] = std::move(holder);
    return stored;
}

Holder &RootScope::storeKeyed(const QString &name, const QString &key, std::unique_ptr<Holder> holder)
{
    Holder &stored = *holder;
    m_keyed[name][key] = std::move(holder);
    return stored;
}

// A name may have a plain holder, keyed instances or both; each one found is invalidated.
void RootScope::invalidate(const QString &name)
{
    if (Holder *holder = find(name))
        holder->invalidate();
    const auto family = m_keyed.find(name);
    if (family == m_keyed.end())
        return;
    for (auto &[key, holder] : family->second)
        holder->invalidate();
}

void RootScope::remember(const HolderKey &key)
{
    // emplace keeps the first entry for a name, so reading the same key again adds nothing.
    if (key.data == HolderData::Learner)
        m_learnerKeys.emplace(key.toString(), key);
}

void RootScope::invalidateLearnerData()
{
    std::vector<HolderKey> keys;
    keys.reserve(m_learnerKeys.size());
    for (const auto &[name, key] : m_learnerKeys)
        keys.push_back(key);
    // Names break ties, so the order never depends on which holder came first.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const HolderKey &a, const HolderKey &b) { return a.signOutOrder < b.signOutOrder; });
    for (const HolderKey &key : keys)
        invalidate(key);
}

QList<QPointer<Holder>> RootScope::everyHolder() const
{
    QList<QPointer<Holder>> every;
    for (const auto &[name, holder] : m_holders)
        every.append(holder.get());
    for (const auto &[name, family] : m_keyed) {
        for (const auto &[key, holder] : family)
            every.append(holder.get());
    }
    return every;
}

void RootScope::reloadWatchedFailures()
{
    for (const QPointer<Holder> &holder : everyHolder()) {
        // Only holders something watches reload; unwatched failures wait until they are read
        // again.
        if (holder && holder->watchers() > 0)
            holder->reloadIfFailed();
    }
}

void RootScope::screensChanged()
{
    for (const QPointer<Holder> &holder : everyHolder()) {
        if (holder)
            holder->screensChanged();
    }
}

bool RootScope::isCreated(const HolderKey &key) const
{
    // A keyed name counts as created while any of its instances exists.
    return find(key.toString()) || keyedCount(key) > 0;
}

int RootScope::keyedCount(const HolderKey &key) const
{
    const auto family = m_keyed.find(key.toString());
    return family == m_keyed.end() ? 0 : int(family->second.size());
}

void RootScope::disposeWhenUnwatched(const HolderKey &holderKey, const QString &key, Holder &holder)
{
    const QString name = holderKey.toString();
    // With the holder as the context object, the connection ends when the holder is destroyed.
    QObject::connect(&holder, &Holder::unwatched, &holder, [this, name, key, target = &holder] {
        // Later, so a screen that swaps one watcher for another keeps the holder.
        QTimer::singleShot(0, [this, name, key, guard = QPointer<Holder>(target)] {
            Holder *held = guard.data();
            // The holder was destroyed meanwhile, or a new watcher arrived during the turn:
            // nothing is erased.
            if (!held || held->watchers() > 0)
                return;
            auto family = m_keyed.find(name);
            if (family == m_keyed.end())
                return;
            auto found = family->second.find(key);
            // The pointer comparison keeps a newer holder stored under the same instance key from
            // being erased in place of the old one.
            if (found != family->second.end() && found->second.get() == held)
                family->second.erase(found);
        });
    });
}

} // namespace morvane
