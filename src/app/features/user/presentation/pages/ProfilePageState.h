#pragma once

#include "core/router/AppRouter.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The profile hub's one action with logic of its own: signing out.
class ProfilePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The app's router unless a test gives its own.
    Q_PROPERTY(morvane::AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)
public:
    explicit ProfilePageState(QObject *parent = nullptr);

    AppRouter *router() const;
    void setRouter(AppRouter *router);

    // Starts the sign-out without waiting for it and goes home at once; the
    // redirect then follows the session to the login page. A failed sign-out
    // request is logged, never thrown.
    Q_INVOKABLE void logout();

signals:
    void routerChanged();

private:
    QPointer<AppRouter> m_router;
};

} // namespace morvane
