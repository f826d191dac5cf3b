#pragma once

#include "core/state/Holder.h"

#include <QHash>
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
    T &read(const QString &name, const std::function<std::unique_ptr<T>()> &create);

    template<typename T>
    T &readKeyed(const QString &name, const QString &key, const std::function<std::unique_ptr<T>()> &create);

    // Rebuilds the holder in place, or every instance of a keyed holder; a
    // name not created or not known does nothing.
    void invalidate(const QString &name);
    bool isCreated(const QString &name) const;
    int keyedCount(const QString &name) const;

    // A keyed holder that ends when nothing watches it.
    void disposeWhenUnwatched(const QString &name, const QString &key, Holder &holder);

private:
    RootScope() = default;
    Holder *find(const QString &name) const;
    Holder *findKeyed(const QString &name, const QString &key) const;
    Holder &store(const QString &name, std::unique_ptr<Holder> holder);
    Holder &storeKeyed(const QString &name, const QString &key, std::unique_ptr<Holder> holder);

    std::map<QString, std::unique_ptr<Holder>> m_holders;
    std::map<QString, std::map<QString, std::unique_ptr<Holder>>> m_keyed;
};

template<typename T>
T &RootScope::read(const QString &name, const std::function<std::unique_ptr<T>()> &create)
{
    if (Holder *existing = find(name))
        return static_cast<T &>(*existing);
    Holder &created = store(name, create());
    created.start();
    return static_cast<T &>(created);
}

template<typename T>
T &RootScope::readKeyed(const QString &name, const QString &key, const std::function<std::unique_ptr<T>()> &create)
{
    if (Holder *existing = findKeyed(name, key))
        return static_cast<T &>(*existing);
    Holder &created = storeKeyed(name, key, create());
    created.start();
    return static_cast<T &>(created);
}

} // namespace morvane
