#include "shared/terminal/HostKeyStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace morvane {

namespace {

// Host texts can hold "/", "\", "=", spaces or any Unicode; INI keys treat
// some of those specially and may ignore case, so the host is stored as
// lower-case hex of its UTF-8.
QString groupFor(const QString &host)
{
    return QStringLiteral("hosts/") + QString::fromLatin1(host.toUtf8().toHex());
}

} // namespace

SettingsHostKeyStore::SettingsHostKeyStore(QString filePath)
    : m_filePath(filePath.isEmpty() ? defaultFilePath() : std::move(filePath))
{
}

QString SettingsHostKeyStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/ssh_host_keys.ini");
}

std::optional<HostKey> SettingsHostKeyStore::find(const QString &host) const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QString group = groupFor(host);
    const QString type = settings.value(group + QStringLiteral("/type")).toString();
    const QString base64 = settings.value(group + QStringLiteral("/key")).toString();
    if (type.isEmpty() || base64.isEmpty())
        return std::nullopt;
    return HostKey{type, base64};
}

void SettingsHostKeyStore::record(const QString &host, const HostKey &key)
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSettings settings(m_filePath, QSettings::IniFormat);
    const QString group = groupFor(host);
    settings.setValue(group + QStringLiteral("/type"), key.type);
    settings.setValue(group + QStringLiteral("/key"), key.base64);
    settings.sync();
}

} // namespace morvane
