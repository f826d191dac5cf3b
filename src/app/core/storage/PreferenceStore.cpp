/*
 * Keeps preferences either in QSettings, syncing after each change so that change is written
 * before the call returns, or in a QHash for the life of the process.
 */
#include "core/storage/PreferenceStore.h"

namespace morvane {

SettingsPreferenceStore::SettingsPreferenceStore()
    : m_settings(std::make_unique<QSettings>())
{
}

SettingsPreferenceStore::SettingsPreferenceStore(const QString &iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

std::optional<QString> SettingsPreferenceStore::value(const QString &name) const
{
    const QVariant stored = m_settings->value(name);
    // A missing or null setting reads as nothing. Any other value is converted to a string.
    if (!stored.isValid() || stored.isNull())
        return std::nullopt;
    return stored.toString();
}

void SettingsPreferenceStore::setValue(const QString &name, const QString &value)
{
    m_settings->setValue(name, value);
    // sync() writes the change at once instead of when the QSettings object next syncs or is
    // destroyed.
    m_settings->sync();
}

void SettingsPreferenceStore::remove(const QString &name)
{
    m_settings->remove(name);
    m_settings->sync();
}

std::optional<QString> MemoryPreferenceStore::value(const QString &name) const
{
    const auto found = m_values.constFind(name);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace morvane
