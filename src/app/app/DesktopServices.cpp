#include "app/DesktopServices.h"

#include "app/ImageCache.h"
#include "core/platform/AudioPlayer.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/SecureStorage.h"
#include "core/utils/UrlLauncher.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDesktopServices>
#include <QMediaDevices>
#include <QMediaPlayer>

namespace morvane {

namespace {

// Qt Multimedia's player, made on first use: without an audio output the
// player is never asked to play.
class MediaAudioPlayer : public AudioPlayer
{
public:
    void play(const QUrl &url) override
    {
        if (QMediaDevices::audioOutputs().isEmpty()) {
            emit failed(QStringLiteral("没有可用的音频输出设备"));
            return;
        }
        if (!m_player) {
            m_player = std::make_unique<QMediaPlayer>();
            m_output = std::make_unique<QAudioOutput>();
            m_player->setAudioOutput(m_output.get());
            connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, &AudioPlayer::playingChanged);
            connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
                    [this](QMediaPlayer::Error, const QString &reason) { emit failed(reason); });
        }
        m_player->setSource(url);
        m_player->play();
    }

    void stop() override
    {
        if (m_player)
            m_player->stop();
    }

    bool playing() const override { return m_player && m_player->playbackState() == QMediaPlayer::PlayingState; }

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace

void registerDesktopServices(PlatformServices &services)
{
    services.add(PlatformServices::audioPlayer, std::make_shared<AudioPlayerFactory>([] {
                     return std::unique_ptr<AudioPlayer>(std::make_unique<MediaAudioPlayer>());
                 }));
    services.add(PlatformServices::fileSelector, std::make_shared<FileSelection>());
    services.add(PlatformServices::preferenceStore,
                 std::shared_ptr<PreferenceStore>(std::make_shared<SettingsPreferenceStore>()));
    services.add(PlatformServices::imageCache, std::make_shared<ImageCacheFactory>());
    services.add(PlatformServices::urlLauncher,
                 std::make_shared<UrlLauncher::Opener>([](const QUrl &url) { return QDesktopServices::openUrl(url); }));
    services.add(PlatformServices::credentialStore, std::shared_ptr<CredentialStore>(
                                                            std::make_shared<KeychainCredentialStore>(QStringLiteral("Morvane"))));
}

void useRegisteredServices(const PlatformServices &services)
{
    if (services.has(PlatformServices::credentialStore) && services.has(PlatformServices::preferenceStore)) {
        SecureStorage::install(services.get<CredentialStore>(PlatformServices::credentialStore),
                               services.get<PreferenceStore>(PlatformServices::preferenceStore));
    }
    if (services.has(PlatformServices::urlLauncher))
        UrlLauncher::setOpener(*services.get<UrlLauncher::Opener>(PlatformServices::urlLauncher));
}

} // namespace morvane
