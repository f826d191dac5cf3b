#pragma once

#include "core/state/Holder.h"
#include "core/state/HolderKey.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

namespace morvane {

// Owns every state holder: created on first read and kept for the scope's
// life; keyed holders once per key; some end when nothing watches them.
class RootScope
{
public:
    static RootScope &instance();
    // Destroys every holder: the app calls it before the event loop ends,
    // tests between cases to get a fresh scope.
    static void reset();

    template<typename T>
    T &read(const HolderKey &key, const std::function<std::unique_ptr<T>()> &create);

    template<typename T>
    T &readKeyed(const HolderKey &key, const QString &instance, const std::function<std::unique_ptr<T>()> &create);

    // Rebuilds the holder in place, or every instance of a keyed holder; a
    // name not created or not known does nothing.
    void invalidate(const QString &name);
    void invalidate(const HolderKey &key) { invalidate(key.toString()); }
    // Sign-out: every holder marked as one learner's data, in sign-out order.
    void invalidateLearnerData();
    // The learner opened again what is shown: every watched holder whose last
    // load failed loads again.
    void reloadWatchedFailures();
    // The learner moves to other screens: the loads under way were sent for
    // the ones before.
    void screensChanged();
    bool isCreated(const HolderKey &key) const;
    int keyedCount(const HolderKey &key) const;

    // A keyed holder that ends when nothing watches it.
    void disposeWhenUnwatched(const HolderKey &key, const QString &instance, Holder &holder);

private:
    RootScope() = default;
    void remember(const HolderKey &key);
    Holder *find(const QString &name) const;
    Holder *findKeyed(const QString &name, const QString &key) const;
    // Collected first: a load started on one may create or end others.
    QList<QPointer<Holder>> everyHolder() const;
    Holder &store(const QString &name, std::unique_ptr<Holder> holder);
    Holder &storeKeyed(const QString &name, const QString &key, std::unique_ptr<Holder> holder);

    std::map<QString, std::unique_ptr<Holder>> m_holders;
    std::map<QString, std::map<QString, std::unique_ptr<Holder>>> m_keyed;
    std::map<QString, HolderKey> m_learnerKeys;
};

template<typename T>
T &RootScope::read(const HolderKey &key, const std::function<std::unique_ptr<T>()> &create)
{
    const QString name = key.toString();
    if (Holder *existing = find(name))
        return static_cast<T &>(*existing);
    remember(key);
    Holder &created = store(name, create());
    created.start();
    return static_cast<T &>(created);
}

template<typename T>
T &RootScope::readKeyed(const HolderKey &key, const QString &instance,
                        const std::function<std::unique_ptr<T>()> &create)
{
    const QString name = key.toString();
    if (Holder *existing = findKeyed(name, instance))
        return static_cast<T &>(*existing);
    remember(key);
    Holder &created = storeKeyed(name, instance, create());
    created.start();
    return static_cast<T &>(created);
}

} // namespace morvane
