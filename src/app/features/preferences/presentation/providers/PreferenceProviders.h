#pragma once

#include "core/state/Holder.h"
#include "core/state/HolderKey.h"
#include "features/preferences/data/PreferenceRepository.h"

class QQmlEngine;
class QJSEngine;

namespace morvane {

namespace preferenceHolders {
inline constexpr HolderKey preferenceRepository = HolderKey::shared("preferenceRepositoryProvider");
inline constexpr HolderKey themeMode = HolderKey::shared("themeModeProvider");
inline constexpr HolderKey editorFontSize = HolderKey::shared("editorFontSizeProvider");
} // namespace preferenceHolders

// The app's theme mode, loaded once from the service and saved on change.
class ThemeModeNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it as PreferenceProviders.themeModeProvider")
    Q_PROPERTY(Mode mode READ mode NOTIFY stateChanged)
public:
    enum Mode { Light, Dark, System };
    Q_ENUM(Mode)

    explicit ThemeModeNotifier(PreferenceRepository &repository);

    Mode mode() const { return m_mode; }
    Q_INVOKABLE void setThemeMode(morvane::ThemeModeNotifier::Mode mode);
    QCoro::Task<void> loadThemeMode();

    // "dark" and "system" in any case; anything else is light.
    static Mode fromPreference(const json::value *value);
    static QString toPreference(Mode mode);

protected:
    void build() override;

private:
    void set(Mode mode);

    PreferenceRepository &m_repository;
    Mode m_mode = Light;
    // Counts the learner's choices: a load that began before the latest one
    // does not overwrite it.
    int m_choices = 0;
};

// The code editor's font size in logical pixels, kept within 12 to 24.
class EditorFontSizeNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read it as PreferenceProviders.editorFontSizeProvider")
    Q_PROPERTY(double size READ size NOTIFY stateChanged)
public:
    static constexpr double defaultSize = 14;
    static constexpr double minimumSize = 12;
    static constexpr double maximumSize = 24;

    explicit EditorFontSizeNotifier(PreferenceRepository &repository);

    double size() const { return m_size; }
    Q_INVOKABLE void setEditorFontSize(double size);
    QCoro::Task<void> loadEditorFontSize();

    static double normalize(double size);
    // A number as it is; anything else read as text; unreadable gives 14.
    static double asDouble(const json::value *value);

protected:
    void build() override;

private:
    void set(double size);

    PreferenceRepository &m_repository;
    double m_size = defaultSize;
    int m_choices = 0;
};

PreferenceRepository &preferenceRepositoryProvider();
ThemeModeNotifier &themeModeProvider();
EditorFontSizeNotifier &editorFontSizeProvider();

// The preference holders for QML.
class PreferenceProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::ThemeModeNotifier *themeModeProvider READ themeModeProvider CONSTANT)
    Q_PROPERTY(morvane::EditorFontSizeNotifier *editorFontSizeProvider READ editorFontSizeProvider CONSTANT)
public:
    using QObject::QObject;
    static PreferenceProviders *create(QQmlEngine *, QJSEngine *);

    ThemeModeNotifier *themeModeProvider() const;
    EditorFontSizeNotifier *editorFontSizeProvider() const;
};

} // namespace morvane
