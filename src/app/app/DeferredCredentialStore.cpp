/*
 * Wraps another CredentialStore so that every read, write and remove first waits until open() has
 * run once. openAfterFirstFrame arms two triggers for open(), and the m_open flag makes whichever
 * comes second do nothing.
 */
#include "app/DeferredCredentialStore.h"

#include <QCoro/QCoroSignal>
#include <QQuickWindow>
#include <QTimer>

namespace morvane {

DeferredCredentialStore::DeferredCredentialStore(std::shared_ptr<CredentialStore> store)
    : m_store(std::move(store))
{
}

void DeferredCredentialStore::openAfterFirstFrame(QQuickWindow *window)
{
    if (window) {
        // Queued: the UI thread does it while the render thread draws.
        connect(window, &QQuickWindow::afterSynchronizing, this, &DeferredCredentialStore::open,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    // The timer is armed even when a window is given, so a window that never synchronises still
    // opens the store after 1000 ms.
    QTimer::singleShot(1000, this, &DeferredCredentialStore::open);
}

void DeferredCredentialStore::open()
{
    // The guard keeps opened() from being emitted twice when both triggers fire.
    if (m_open)
        return;
    m_open = true;
    emit opened();
}

QCoro::Task<void> DeferredCredentialStore::waitUntilOpen()
{
    // Once open, this returns at once; before that it suspends until opened() is emitted.
    if (!m_open)
        co_await qCoro(this, &DeferredCredentialStore::opened);
}

QCoro::Task<std::optional<QString>> DeferredCredentialStore::read(const QString &name)
{
    co_await waitUntilOpen();
    co_return co_await m_store->read(name);
}

QCoro::Task<void> DeferredCredentialStore::write(const QString &name, const QString &value)
{
    co_await waitUntilOpen();
    co_await m_store->write(name, value);
}

QCoro::Task<void> DeferredCredentialStore::remove(const QString &name)
{
    co_await waitUntilOpen();
    co_await m_store->remove(name);
}

} // namespace morvane
