/*
 * Keeps the theme mode and the editor font size as holders. Each starts from a default, loads the
 * stored value once from the preferences service, and saves each change the user makes without
 * waiting for the save. A count of user choices, read before and after the load's await, keeps a
 * late load from undoing a newer choice. The providers build each holder lazily in the root scope
 * over the shared preference repository, and the QML singleton hands out those same objects.
 */
#include "features/preferences/presentation/providers/PreferenceProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"

#include <cmath>

namespace morvane {

namespace {

// Saves are best effort: a failure keeps what the user chose.
QCoro::Task<void> saveQuietly(PreferenceRepository &repository, json::object values)
{
    // Every exception type is caught, so a failed save leaves no error to surface anywhere.
    try {
        co_await repository.updatePreference(std::move(values));
    } catch (...) {
    }
}

} // namespace

ThemeModeNotifier::ThemeModeNotifier(PreferenceRepository &repository)
    : m_repository(repository)
{
}

void ThemeModeNotifier::build()
{
    set(Light);
    // The default is shown at once; the load is started and not awaited, so build returns before
    // the reply.
    loadThemeMode();
}

void ThemeModeNotifier::set(Mode mode)
{
    // Equal values emit nothing, so QML sees stateChanged only on a real change.
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit stateChanged();
}

ThemeModeNotifier::Mode ThemeModeNotifier::fromPreference(const json::value *value)
{
    if (!value || value->is_null())
        return Light;
    // A non-text value throws; loadThemeMode catches it and falls back to Light.
    if (!value->is_string())
        throw json::JsonTypeError("field 'uiTheme' must be text");
    // The comparison ignores case: "DARK" gives Dark, and "Sepia" gives Light.
    const QString text = json::toQString(value->get_string()).toLower();
    if (text == QLatin1String("dark"))
        return Dark;
    if (text == QLatin1String("system"))
        return System;
    return Light;
}

QString ThemeModeNotifier::toPreference(Mode mode)
{
    switch (mode) {
    case Dark:
        return QStringLiteral("dark");
    case System:
        return QStringLiteral("system");
    case Light:
        break;
    }
    return QStringLiteral("light");
}

QCoro::Task<void> ThemeModeNotifier::loadThemeMode()
{
    // The ticket and the choice count are taken before the await, so they describe the state at
    // the start of the load.
    const Ticket ticket = this->ticket();
    const int choices = m_choices;
    Mode loaded = Light;
    try {
        const json::object preferences = co_await m_repository.getPreference();
        loaded = fromPreference(json::field(preferences, "uiTheme"));
    } catch (...) {
        loaded = Light;
    }
    // The loaded mode is applied only when the ticket still holds and no choice was made
    // meanwhile. Choosing Dark while the reply is in flight raises m_choices from 0 to 1, so the
    // late reply is dropped.
    if (ticket && m_choices == choices)
        set(loaded);
}

void ThemeModeNotifier::setThemeMode(Mode mode)
{
    // The choice is counted before the equality check, so even re-choosing the current mode
    // cancels a pending load.
    ++m_choices;
    if (mode == m_mode)
        return;
    set(mode);
    json::object values;
    values["uiTheme"] = json::fromQString(toPreference(mode));
    // Not awaited; the new mode is already shown before the save is sent.
    saveQuietly(m_repository, std::move(values));
}

EditorFontSizeNotifier::EditorFontSizeNotifier(PreferenceRepository &repository)
    : m_repository(repository)
{
}

void EditorFontSizeNotifier::build()
{
    set(defaultSize);
    loadEditorFontSize();
}

void EditorFontSizeNotifier::set(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit stateChanged();
}

double EditorFontSizeNotifier::normalize(double size)
{
    if (!std::isfinite(size))
        return defaultSize;
    // 30 gives 24, 8 gives 12 and NaN gives 14.
    return std::clamp(size, minimumSize, maximumSize);
}

double EditorFontSizeNotifier::asDouble(const json::value *value)
{
    if (auto number = json::asNumber(value))
        return std::isfinite(*number) ? *number : defaultSize;
    // Whitespace around the text is dropped, so " 16 " reads as 16.
    const QString text = json::textOf(value).value_or(QString()).trimmed();
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    // "nan" and "inf" parse as numbers but are no size.
    return ok && std::isfinite(parsed) ? parsed : defaultSize;
}

QCoro::Task<void> EditorFontSizeNotifier::loadEditorFontSize()
{
    const Ticket ticket = this->ticket();
    const int choices = m_choices;
    double loaded = defaultSize;
    try {
        const json::object preferences = co_await m_repository.getPreference();
        // Out-of-range stored sizes are clamped here: a stored 40 shows as 24.
        loaded = normalize(asDouble(json::field(preferences, "editorFontSize")));
    } catch (...) {
        loaded = defaultSize;
    }
    if (ticket && m_choices == choices)
        set(loaded);
}

void EditorFontSizeNotifier::setEditorFontSize(double size)
{
    ++m_choices;
    const double next = normalize(size);
    // Changes under 0.001 count as no change and are neither shown nor saved.
    if (std::fabs(next - m_size) < 0.001)
        return;
    set(next);
    json::object values;
    // Sent as integer text with the fraction cut off: 15.7 is shown as 15.7 but stored as "15", so
    // the next load gives 15.
    values["editorFontSize"] = json::fromQString(QString::number(qint64(std::trunc(next))));
    saveQuietly(m_repository, std::move(values));
}

PreferenceRepository &preferenceRepositoryProvider()
{
    return readRepository<PreferenceRepository>(preferenceHolders::preferenceRepository);
}

ThemeModeNotifier &themeModeProvider()
{
    // The factory runs only when no holder exists yet under the key; later reads return the same
    // object.
    return RootScope::instance().read<ThemeModeNotifier>(preferenceHolders::themeMode, [] {
        return std::make_unique<ThemeModeNotifier>(preferenceRepositoryProvider());
    });
}

EditorFontSizeNotifier &editorFontSizeProvider()
{
    return RootScope::instance().read<EditorFontSizeNotifier>(preferenceHolders::editorFontSize, [] {
        return std::make_unique<EditorFontSizeNotifier>(preferenceRepositoryProvider());
    });
}

PreferenceProviders *PreferenceProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<PreferenceProviders>();
}
ThemeModeNotifier *PreferenceProviders::themeModeProvider() const
{
    return keptByCpp(morvane::themeModeProvider());
}

EditorFontSizeNotifier *PreferenceProviders::editorFontSizeProvider() const
{
    return keptByCpp(morvane::editorFontSizeProvider());
}

} // namespace morvane
