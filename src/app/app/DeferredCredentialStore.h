#pragma once

#include "core/storage/CredentialStore.h"

#include <QObject>

#include <memory>

class QQuickWindow;

namespace morvane {

// The desktop's keychain, opened once the window has synchronised its first
// frame: opening it (libsecret, the session bus) costs the UI thread about
// 10 ms that the first frame does not need. Calls made before wait for it
// and then go through in order.
class DeferredCredentialStore : public QObject, public CredentialStore
{
    Q_OBJECT
public:
    explicit DeferredCredentialStore(std::shared_ptr<CredentialStore> store);

    // Opens at the window's first synchronised frame, or after a second when
    // the window is never shown.
    void openAfterFirstFrame(QQuickWindow *window);
    void open();
    bool isOpen() const { return m_open; }

    QCoro::Task<std::optional<QString>> read(const QString &name) override;
    QCoro::Task<void> write(const QString &name, const QString &value) override;
    QCoro::Task<void> remove(const QString &name) override;

signals:
    void opened();

private:
    QCoro::Task<void> waitUntilOpen();

    std::shared_ptr<CredentialStore> m_store;
    bool m_open = false;
};

} // namespace morvane
