#pragma once

#include "features/preferences/data/models/AppConfig.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The newest release against this client's own version.
struct LatestVersionStatus
{
    // This client's build number (130) and version text ("1.0.3").
    static int currentBuild();
    static QString currentVersion();

    LastVersionConfig config;

    bool canUpgrade() const;
};

// The settings page: the learner's preferences on the service, the service
// links, the version tile and sign-out.
class SettingsPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int themeMode READ themeMode NOTIFY preferencesChanged)
    Q_PROPERTY(QString defaultLang READ defaultLang NOTIFY preferencesChanged)
    Q_PROPERTY(QVariantList languages READ languages NOTIFY languagesChanged)
    Q_PROPERTY(bool languagesLoading READ languagesLoading NOTIFY languagesChanged)
    Q_PROPERTY(bool languagesFailed READ languagesFailed NOTIFY languagesChanged)
    Q_PROPERTY(int selectedLanguage READ selectedLanguage NOTIFY languagesChanged)
    Q_PROPERTY(QVariantList fontSizeChoices READ fontSizeChoices CONSTANT)
    Q_PROPERTY(int fontSizeChoice READ fontSizeChoice NOTIFY fontSizeChanged)
    Q_PROPERTY(int fontSizeChoiceIndex READ fontSizeChoiceIndex NOTIFY fontSizeChanged)
    Q_PROPERTY(VersionState versionState READ versionState NOTIFY versionChanged)
    Q_PROPERTY(QString versionTitle READ versionTitle NOTIFY versionChanged)
    Q_PROPERTY(QString versionSubtitle READ versionSubtitle NOTIFY versionChanged)
    Q_PROPERTY(bool canUpgrade READ canUpgrade NOTIFY versionChanged)
public:
    enum VersionState { VersionLoading, VersionFailed, VersionLoaded };
    Q_ENUM(VersionState)

    static const QList<int> &editorFontSizes();
    // Ties go to the earlier, smaller choice.
    static int closestEditorFontSize(double size);

    explicit SettingsPageState(QObject *parent = nullptr);

    int themeMode() const { return m_themeMode; }
    QString defaultLang() const { return m_defaultLang; }
    QVariantList languages() const;
    bool languagesLoading() const;
    bool languagesFailed() const;
    // The index of defaultLang among the languages, else the first one, else -1.
    int selectedLanguage() const;
    QVariantList fontSizeChoices() const;
    int fontSizeChoice() const;
    int fontSizeChoiceIndex() const { return int(editorFontSizes().indexOf(fontSizeChoice())); }
    VersionState versionState() const { return m_versionState; }
    QString versionTitle() const;
    QString versionSubtitle() const;
    bool canUpgrade() const { return m_versionState == VersionLoaded && m_version.canUpgrade(); }
    const LatestVersionStatus &version() const { return m_version; }

    QCoro::Task<void> loadPreference();
    QCoro::Task<void> loadLatestVersionStatus();
    Q_INVOKABLE void saveThemeMode(int mode);
    Q_INVOKABLE void saveDefaultLang(const QString &id);
    QCoro::Task<void> saveDefaultLangAsync(QString id);
    Q_INVOKABLE void saveEditorFontSize(int size);
    // The version tile's tap: a retry after a failure, the upgrade link once loaded.
    Q_INVOKABLE void tapVersionTile();
    Q_INVOKABLE void openUpgradeUrl();
    Q_INVOKABLE void showWechatKfUrl();
    QCoro::Task<void> showWechatKfUrlAsync();
    Q_INVOKABLE void signOut();

signals:
    void preferencesChanged();
    void languagesChanged();
    void fontSizeChanged();
    void versionChanged();
    // The QR dialog: the picture's address, or empty when none is configured.
    void wechatQrReady(const QString &imageUrl);

private:
    void startVersionLoad();

    int m_themeMode = 0; // ThemeModeNotifier::Light
    QString m_defaultLang;
    VersionState m_versionState = VersionLoading;
    LatestVersionStatus m_version;
};

} // namespace morvane
