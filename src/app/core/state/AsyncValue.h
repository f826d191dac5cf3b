/*
 * Holders for QML built on Holder. AsyncValue runs a coroutine loader on each build and shows
 * loading, then a value or an error; Derived keeps a value computed from other holders. All their
 * properties use Holder::stateChanged as their notifier. A load's result lands only if the
 * holder's ticket is still valid, so an invalidation or destruction during the wait drops it. A
 * Derived signals only when its recomputed value differs.
 */
#pragma once

#include "core/network/ApiException.h"
#include "core/state/Holder.h"

#include <QCoro/QCoroTask>
#include <QVariant>

#include <functional>
#include <optional>

namespace morvane {

// A read-only holder that loads once: loading, then a value or an error.
// QML reads `loading`, `hasError`, `error` and `value`.
class AsyncHolder : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QVariant value READ variantValue NOTIFY stateChanged)
public:
    using Holder::Holder;

    bool loading() const { return m_loading; }
    bool hasError() const { return m_error.has_value(); }
    QString error() const { return m_error.value_or(QString()); }
    virtual bool hasValue() const = 0;
    virtual QVariant variantValue() const = 0;

protected:
    // These feed Holder's reload rules: an error from the last load counts as failed, and loading
    // counts as under way.
    bool loadFailed() const override { return hasError(); }
    bool loadUnderWay() const override { return m_loading; }
    // Its build is its load.
    void startLoad() override { invalidate(); }

    bool m_loading = false;
    std::optional<QString> m_error;
};

template<typename T>
class AsyncValue : public AsyncHolder
{
public:
    using Loader = std::function<QCoro::Task<T>()>;
    using ToVariant = std::function<QVariant(const T &)>;

    explicit AsyncValue(Loader loader, ToVariant toVariant = {})
        : m_loader(std::move(loader))
        , m_toVariant(std::move(toVariant))
    {
    }

    const std::optional<T> &current() const { return m_value; }
    bool hasValue() const override { return m_value.has_value(); }
    QVariant variantValue() const override
    {
        // Empty while loading, after an error, and before the first build.
        if (!m_value)
            return {};
        return m_toVariant ? m_toVariant(*m_value) : QVariant::fromValue(*m_value);
    }

protected:
    // Clears the old outcome and signals before the loader runs, so loading never shows beside a
    // stale value; load() starts at once and build() does not wait for it.
    void build() override
    {
        m_value.reset();
        m_error.reset();
        m_loading = true;
        emit stateChanged();
        load();
    }

private:
    QCoro::Task<void> load()
    {
        // Taken before the first wait. An invalidate() meanwhile bumps the generation and
        // destruction clears the pointer, so either one makes the check below drop the reply.
        const Ticket ticket = this->ticket();
        std::optional<T> loaded;
        std::optional<QString> failure;
        try {
            loaded = co_await m_loader();
        } catch (...) {
            // Any exception becomes a message, so a finished load holds either a value or an
            // error, never both.
            failure = errorMessage(std::current_exception());
        }
        if (!ticket)
            co_return;
        m_loading = false;
        m_value = std::move(loaded);
        m_error = std::move(failure);
        emit stateChanged();
    }

    Loader m_loader;
    ToVariant m_toVariant;
    std::optional<T> m_value;
};

// A value computed from other holders, recomputed when one of them changes.
class DerivedHolder : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(QVariant value READ variantValue NOTIFY stateChanged)
public:
    using Holder::Holder;
    virtual QVariant variantValue() const = 0;
    // Each call adds a connection; a source passed twice recomputes twice per change.
    void dependsOn(Holder &source)
    {
        connect(&source, &Holder::stateChanged, this, [this] { recompute(); });
    }
    virtual void recompute() = 0;
};

template<typename T>
class Derived : public DerivedHolder
{
public:
    using Compute = std::function<T()>;
    using ToVariant = std::function<QVariant(const T &)>;

    explicit Derived(Compute compute, ToVariant toVariant = {})
        : m_compute(std::move(compute))
        , m_toVariant(std::move(toVariant))
    {
    }

    const T &get() const { return m_value; }
    QVariant variantValue() const override { return m_toVariant ? m_toVariant(m_value) : QVariant::fromValue(m_value); }
    void recompute() override
    {
        T next = m_compute();
        // Needs T to have operator==; an equal result keeps the value and emits nothing.
        if (next == m_value)
            return;
        m_value = std::move(next);
        emit stateChanged();
    }

protected:
    void build() override
    {
        // Unlike recompute(), a build always signals, even when the value is unchanged.
        m_value = m_compute();
        emit stateChanged();
    }

private:
    Compute m_compute;
    ToVariant m_toVariant;
    T m_value{};
};

} // namespace morvane
