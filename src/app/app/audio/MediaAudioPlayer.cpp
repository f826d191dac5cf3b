// The read-aloud player on Qt Multimedia, in a module of its own: Qt
// Multimedia brings PulseAudio and a dozen codec libraries along, which the
// app loads with its first sound instead of at every start.
#include "core/platform/AudioPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

#include <memory>

namespace morvane {

namespace {

// Made on first use: without an audio output the player is never asked to
// play.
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

} // namespace morvane

extern "C" Q_DECL_EXPORT morvane::AudioPlayer *morvaneCreateAudioPlayer()
{
    return new morvane::MediaAudioPlayer;
}
