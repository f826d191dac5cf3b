/*
 * Declares a key-value preference interface with optional string values. It has two
 * implementations: one over QSettings, in the app's default scope or an INI file, and one that
 * keeps values in memory only.
 */
#pragma once

#include <QHash>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace morvane {

// The platform's key-value preference store (user defaults).
class PreferenceStore
{
public:
    virtual ~PreferenceStore() = default;
    // Nothing when the name has no stored value.
    virtual std::optional<QString> value(const QString &name) const = 0;
    virtual void setValue(const QString &name, const QString &value) = 0;
    // Removing a name that holds nothing leaves the store as it was.
    virtual void remove(const QString &name) = 0;
};

// QSettings in the app's own scope, or in a given file (tests).
class SettingsPreferenceStore : public PreferenceStore
{
public:
    SettingsPreferenceStore();
    explicit SettingsPreferenceStore(const QString &iniFile);

    std::optional<QString> value(const QString &name) const override;
    void setValue(const QString &name, const QString &value) override;
    void remove(const QString &name) override;

private:
    // Held by pointer because the two constructors build QSettings in different forms and
    // QSettings cannot be copied.
    std::unique_ptr<QSettings> m_settings;
};

// Values live only as long as this object. Setting a name again overwrites the value it held.
class MemoryPreferenceStore : public PreferenceStore
{
public:
    std::optional<QString> value(const QString &name) const override;
    void setValue(const QString &name, const QString &value) override { m_values.insert(name, value); }
    void remove(const QString &name) override { m_values.remove(name); }

private:
    QHash<QString, QString> m_values;
};

} // namespace morvane
