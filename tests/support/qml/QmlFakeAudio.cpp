/*
 * Replaces the platform's audio player factory while a FakeAudioPlayers object exists. Each player
 * the app makes is a FakePlayer that reports play and stop calls to its owner, and the test drives
 * the playing state with start(), finish() and fail(). The owner follows only the player that last
 * got play(). On destruction the factory is swapped for one whose players have no owner.
 */
#include "support/qml/QmlFakeAudio.h"

#include "core/platform/PlatformServices.h"

#include <QQmlEngine>

namespace morvane::test {

namespace {

class FakePlayer : public AudioPlayer
{
public:
    // A null owner gives a player that records nothing and never starts playing.
    explicit FakePlayer(QPointer<QmlFakeAudio> owner)
        : m_owner(std::move(owner))
    {
    }
    // Only records the request; playing turns on through start(), either by autoStart or from the
    // test.
    void play(const QUrl &url) override
    {
        if (m_owner)
            m_owner->played(this, url);
    }
    void stop() override
    {
        if (m_owner)
            m_owner->stopped();
        // Stopping clears playing whether or not an owner still exists.
        setPlaying(false);
    }
    bool playing() const override { return m_playing; }
    void setPlaying(bool playing)
    {
        // playingChanged is emitted only on a real change.
        if (playing == m_playing)
            return;
        m_playing = playing;
        emit playingChanged();
    }

private:
    QPointer<QmlFakeAudio> m_owner;
    bool m_playing = false;
};

} // namespace

QmlFakeAudio::QmlFakeAudio(QObject *parent)
    : QObject(parent)
{
    QPointer<QmlFakeAudio> self(this);
    // The weak pointer makes the players of this factory go silent once this object is deleted.
    PlatformServices::instance().add(PlatformServices::audioPlayer, std::make_shared<AudioPlayerFactory>([self] {
                                         return std::unique_ptr<AudioPlayer>(std::make_unique<FakePlayer>(self));
                                     }));
}

QmlFakeAudio::~QmlFakeAudio()
{
    PlatformServices::instance().add(PlatformServices::audioPlayer, std::make_shared<AudioPlayerFactory>([] {
                                         return std::unique_ptr<AudioPlayer>(std::make_unique<FakePlayer>(nullptr));
                                     }));
}

bool QmlFakeAudio::playing() const
{
    // False once the tracked player has been destroyed.
    return m_player && m_player->playing();
}

void QmlFakeAudio::played(AudioPlayer *player, const QUrl &url)
{
    m_player = player;
    ++m_playCount;
    m_lastUrl = url;
    emit changed();
    if (m_autoStart)
        start();
}

void QmlFakeAudio::stopped()
{
    ++m_stopCount;
    emit changed();
}

void QmlFakeAudio::start()
{
    // The cast holds because m_player is only ever set from FakePlayer::play.
    if (m_player)
        static_cast<FakePlayer *>(m_player.data())->setPlaying(true);
    emit changed();
}

void QmlFakeAudio::finish()
{
    if (m_player)
        static_cast<FakePlayer *>(m_player.data())->setPlaying(false);
    emit changed();
}

void QmlFakeAudio::fail()
{
    // Only the failure signal is sent; the playing state and the counts stay as they are.
    if (m_player)
        emit m_player->failed(QStringLiteral("fake failure"));
}

void registerQmlFakeAudio()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<QmlFakeAudio>("Morvane.Test", 1, 0, "FakeAudioPlayers");
}

} // namespace morvane::test
