/*
 * Backs the settings page with values that QML reads and actions that it invokes. The constructor
 * connects the shared language and editor-font-size holders to this object's change signals, then
 * starts two coroutine loads: the latest-version check and the stored preferences. Each coroutine
 * holds a QPointer to the object and only writes members or emits signals if the object still
 * exists after its await. The version tile moves between VersionLoading, VersionFailed and
 * VersionLoaded, and versionTitle, versionSubtitle and canUpgrade read that state together with
 * the fetched LastVersionConfig.
 */
#include "features/settings/presentation/pages/SettingsPageState.h"

#include "core/constants/BuildInfo.h"
#include "core/messages/MessageService.h"
#include "core/network/Logging.h"
#include "core/utils/ResourceUrl.h"
#include "core/utils/UrlLauncher.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/preferences/presentation/providers/ConfigProviders.h"
#include "features/preferences/presentation/providers/PreferenceProviders.h"
#include "features/question/presentation/providers/QuestionProviders.h"

#include <QPointer>
#include <QSet>
#include <QVariantMap>

namespace morvane {

int LatestVersionStatus::currentBuild()
{
    return buildinfo::appBuild();
}

QString LatestVersionStatus::currentVersion()
{
    return buildinfo::appVersion();
}

// An upgrade needs three things: the config enabled, a non-empty link and a strictly newer build
// code. With a current build of 130, a versionCode of 131 qualifies and 130 does not.
bool LatestVersionStatus::canUpgrade() const
{
    return config.enabled && !config.upgradeUrl.isEmpty() && config.versionCode > currentBuild();
}

namespace {

// One language per id, the first one winning, in the service's order.
QList<ProgrammingLanguage> distinctLanguages()
{
    QList<ProgrammingLanguage> distinct;
    LanguagesHolder &holder = languagesProvider();
    // Without a value in the holder the list is empty, and selectedLanguage then reports -1.
    if (!holder.hasValue())
        return distinct;
    // Duplicate ids keep only their first entry. This way the indices the page shows match the
    // ones selectedLanguage computes.
    QSet<QString> seen;
    for (const ProgrammingLanguage &language : *holder.current()) {
        if (!seen.contains(language.id)) {
            seen.insert(language.id);
            distinct.append(language);
        }
    }
    return distinct;
}

} // namespace

const QList<int> &SettingsPageState::editorFontSizes()
{
    // fontSizeChoiceIndex is a position in this list, so reordering it changes the stored index
    // meaning; the list must stay non-empty for first().
    static const QList<int> sizes = {12, 13, 14, 15, 16, 18, 20, 22, 24};
    return sizes;
}

int SettingsPageState::closestEditorFontSize(double size)
{
    // Only a strictly smaller distance replaces best. So 17 (1 away from both 16 and 18) stays 16,
    // 30 gives 24 and 10 gives 12.
    int best = editorFontSizes().first();
    for (int choice : editorFontSizes()) {
        if (std::abs(choice - size) < std::abs(best - size))
            best = choice;
    }
    return best;
}

SettingsPageState::SettingsPageState(QObject *parent)
    : QObject(parent)
{
    // A failed earlier language load is retried whenever the page state is built. The connections
    // then re-emit languagesChanged and fontSizeChanged whenever the shared holders change state.
    languagesProvider().reloadIfFailed();
    connect(&languagesProvider(), &Holder::stateChanged, this, &SettingsPageState::languagesChanged);
    connect(&editorFontSizeProvider(), &Holder::stateChanged, this, &SettingsPageState::fontSizeChanged);
    // This emits versionChanged inside the constructor, before QML can be connected; what matters
    // is the Loading state it sets.
    startVersionLoad();
    loadPreference();
}

QVariantList SettingsPageState::languages() const
{
    QVariantList items;
    for (const ProgrammingLanguage &language : distinctLanguages())
        items.append(QVariantMap{{QStringLiteral("id"), language.id}, {QStringLiteral("name"), language.name}});
    return items;
}

bool SettingsPageState::languagesLoading() const
{
    return languagesProvider().loading();
}

bool SettingsPageState::languagesFailed() const
{
    return languagesProvider().hasError();
}

int SettingsPageState::selectedLanguage() const
{
    const QList<ProgrammingLanguage> all = distinctLanguages();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].id == m_defaultLang)
            return i;
    }
    return all.isEmpty() ? -1 : 0;
}

QVariantList SettingsPageState::fontSizeChoices() const
{
    QVariantList choices;
    for (int size : editorFontSizes())
        choices.append(size);
    return choices;
}

int SettingsPageState::fontSizeChoice() const
{
    // A stored size that is not in the list is shown as its nearest choice, so the control always
    // holds a listed entry. For example, 17.5 is 0.5 from 18 and 1.5 from 16, so it gives 18.
    return closestEditorFontSize(editorFontSizeProvider().size());
}

QString SettingsPageState::versionTitle() const
{
    // The config's own title is used only while an upgrade is offered, which also requires the
    // Loaded state; otherwise a fixed title is shown.
    if (canUpgrade() && !m_version.config.upgradeTitle.isEmpty())
        return m_version.config.upgradeTitle;
    return QStringLiteral("最新版本");
}

QString SettingsPageState::versionSubtitle() const
{
    switch (m_versionState) {
    case VersionLoading:
        return QStringLiteral("正在检查更新...");
    case VersionFailed:
        return QStringLiteral("检查更新失败，点击重试");
    case VersionLoaded:
        break;
    }
    const LastVersionConfig &config = m_version.config;
    // Without an upgrade, the text depends only on whether upgrades are enabled in the config.
    if (!m_version.canUpgrade())
        return config.enabled ? QStringLiteral("当前已是最新版本") : QStringLiteral("当前未开放升级");
    // With an upgrade there are two or three lines joined by newlines: current version and build,
    // latest version and code, then the note when one is present.
    QStringList lines{QStringLiteral("当前版本 %1 (%2)")
                          .arg(LatestVersionStatus::currentVersion())
                          .arg(LatestVersionStatus::currentBuild()),
                      QStringLiteral("最新版本 %1 (%2)").arg(config.latestVersion).arg(config.versionCode)};
    if (!config.upgradeNote.isEmpty())
        lines.append(config.upgradeNote);
    return lines.join(u'\n');
}

QCoro::Task<void> SettingsPageState::loadPreference()
{
    // The QPointer turns null if the page is destroyed during the await. Members are only touched
    // after checking it.
    QPointer<SettingsPageState> self(this);
    PreferenceRepository &repository = preferenceRepositoryProvider();
    QString defaultLang;
    int themeMode = 0;
    try {
        const json::object preferences = co_await repository.getPreference();
        // Both read before either is taken: a reply that fails to read changes nothing.
        defaultLang = json::asString(json::field(preferences, "defaultLang")).value_or(QString());
        themeMode = ThemeModeNotifier::fromPreference(json::field(preferences, "uiTheme"));
    } catch (...) {
        co_return; // silent: the drop-downs keep light and the first language
    }
    if (!self)
        co_return;
    m_defaultLang = defaultLang;
    m_themeMode = themeMode;
    emit preferencesChanged();
    // selectedLanguage depends on m_defaultLang, so the language bindings must refresh too.
    emit languagesChanged();
}

void SettingsPageState::startVersionLoad()
{
    // Setting Loading first makes taps during the request do nothing, because tapVersionTile only
    // acts on Failed or Loaded.
    m_versionState = VersionLoading;
    emit versionChanged();
    loadLatestVersionStatus();
}

QCoro::Task<void> SettingsPageState::loadLatestVersionStatus()
{
    QPointer<SettingsPageState> self(this);
    ConfigRepository &repository = configRepositoryProvider();
    LatestVersionStatus status;
    bool loaded = false;
    try {
        status.config = co_await repository.getLastVersion();
        loaded = true;
    } catch (...) {
        qCInfo(lcApi) << "Version check failed";
    }
    if (!self)
        co_return;
    // On failure, status still holds a default config, which replaces any earlier result. The
    // Failed state keeps canUpgrade false.
    m_version = status;
    m_versionState = loaded ? VersionLoaded : VersionFailed;
    emit versionChanged();
}

void SettingsPageState::saveThemeMode(int mode)
{
    // The page value, the app-wide theme and a confirmation all change at once. This method makes
    // no preference repository call itself.
    m_themeMode = mode;
    emit preferencesChanged();
    themeModeProvider().setThemeMode(ThemeModeNotifier::Mode(mode));
    MessageService::instance().show(QStringLiteral("主题设置已更新"));
}

void SettingsPageState::saveDefaultLang(const QString &id)
{
    // The task is not awaited, so the QML call returns without waiting; errors are handled inside
    // the coroutine.
    saveDefaultLangAsync(id);
}

QCoro::Task<void> SettingsPageState::saveDefaultLangAsync(QString id)
{
    // The choice is shown before the request is sent. A failure leaves it shown and reports
    // nothing, and the message only appears if the page still exists.
    m_defaultLang = id;
    emit preferencesChanged();
    emit languagesChanged();
    QPointer<SettingsPageState> self(this);
    PreferenceRepository &repository = preferenceRepositoryProvider();
    json::object values;
    values["defaultLang"] = json::fromQString(id);
    try {
        co_await repository.updatePreference(std::move(values));
    } catch (...) {
        co_return; // silent: the choice stays shown
    }
    if (self)
        MessageService::instance().show(QStringLiteral("默认编程语言已保存"));
}

void SettingsPageState::saveEditorFontSize(int size)
{
    // No signal is emitted here. The holder's stateChanged, connected in the constructor, drives
    // fontSizeChanged.
    editorFontSizeProvider().setEditorFontSize(size);
    MessageService::instance().show(QStringLiteral("编辑器字体大小已更新"));
}

void SettingsPageState::tapVersionTile()
{
    if (m_versionState == VersionFailed)
        startVersionLoad();
    else if (m_versionState == VersionLoaded)
        openUpgradeUrl();
}

void SettingsPageState::openUpgradeUrl()
{
    if (!m_version.canUpgrade()) {
        MessageService::instance().show(QStringLiteral("当前已是最新版本"));
        return;
    }
    // Only web addresses leave the app: anything else is no upgrade link.
    const auto url = UrlLauncher::webUrl(m_version.config.upgradeUrl);
    if (!url) {
        MessageService::instance().show(QStringLiteral("升级地址无效"));
        return;
    }
    if (!UrlLauncher::open(*url))
        MessageService::instance().show(QStringLiteral("无法打开升级链接"));
}

void SettingsPageState::showWechatKfUrl()
{
    showWechatKfUrlAsync();
}

QCoro::Task<void> SettingsPageState::showWechatKfUrlAsync()
{
    QPointer<SettingsPageState> self(this);
    ConfigRepository &repository = configRepositoryProvider();
    QString path;
    try {
        path = co_await repository.getWechatKefuQrcode();
    } catch (...) {
        co_return; // silent: no dialog
    }
    if (!self)
        co_return;
    // An empty path and a path that resolveResourceUrl cannot resolve both emit an empty string.
    const auto resolved = path.isEmpty() ? std::nullopt : resolveResourceUrl(path);
    emit wechatQrReady(resolved.value_or(QString()));
}

void SettingsPageState::signOut()
{
    // The lambda captures nothing and takes the notifier by reference, so the coroutine does not
    // depend on this page, which may be destroyed before logout finishes.
    [](AuthNotifier &auth) -> QCoro::Task<void> {
        try {
            co_await auth.logout();
        } catch (...) {
            // Signed out all the same; the call's failure is only logged.
            qCInfo(lcAuth) << "Sign-out request failed";
        }
    }(authProvider());
}

} // namespace morvane
