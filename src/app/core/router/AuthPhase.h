#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {
namespace authphase {
Q_NAMESPACE
QML_NAMED_ELEMENT(AuthPhase)

// The one thing the redirect looks at: which phase the session is in. Kept
// apart from the session classes so the router stands on its own; the app
// feeds it from the session notifier's state.
enum class AuthPhase { Initial, Loading, Authenticated, Unauthenticated, Error };
Q_ENUM_NS(AuthPhase)

} // namespace authphase

using authphase::AuthPhase;

} // namespace morvane
