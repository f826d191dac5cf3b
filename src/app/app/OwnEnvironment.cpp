/*
 * Records each variable that setDefault actually sets in one process-wide list guarded by one
 * mutex. without() unsets them all, runs the callback, then restores the recorded values, and it
 * holds the mutex throughout.
 */
#include "app/OwnEnvironment.h"

#include <QList>
#include <QMutex>

#include <utility>

namespace morvane {

namespace {

QMutex &settingsMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<std::pair<QByteArray, QByteArray>> &ownSettings()
{
    static QList<std::pair<QByteArray, QByteArray>> settings;
    return settings;
}

} // namespace

void OwnEnvironment::setDefault(const char *name, const QByteArray &value)
{
    const QMutexLocker lock(&settingsMutex());
    // A variable that is already set is neither changed nor recorded, so without() never removes
    // the user's own value. A second setDefault for the same name is skipped the same way.
    if (qEnvironmentVariableIsSet(name))
        return;
    qputenv(name, value);
    ownSettings().append({QByteArray(name), value});
}

bool OwnEnvironment::without(const std::function<bool()> &start)
{
    const QMutexLocker lock(&settingsMutex());
    for (const auto &[name, value] : std::as_const(ownSettings()))
        qunsetenv(name.constData());
    const bool started = start();
    for (const auto &[name, value] : std::as_const(ownSettings()))
        qputenv(name.constData(), value);
    return started;
}

} // namespace morvane
