#pragma once

#include "core/platform/AudioPlayer.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace morvane::test {

// Stands in for the platform's audio players in page tests, as the QML type
// `FakeAudioPlayers` of `Morvane.Test`: while one exists, every player the
// app asks for is a fake that records what it was told and plays only when
// the test says so.
class QmlFakeAudio : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int playCount READ playCount NOTIFY changed)
    Q_PROPERTY(int stopCount READ stopCount NOTIFY changed)
    Q_PROPERTY(QString lastUrl READ lastUrl NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    // Starts playing as soon as asked (the default), or waits for start().
    Q_PROPERTY(bool autoStart MEMBER m_autoStart NOTIFY changed)
public:
    explicit QmlFakeAudio(QObject *parent = nullptr);
    ~QmlFakeAudio() override;

    int playCount() const { return m_playCount; }
    int stopCount() const { return m_stopCount; }
    QString lastUrl() const { return m_lastUrl.toString(); }
    bool playing() const;

    // The sound being asked for starts; ends by itself; fails.
    Q_INVOKABLE void start();
    Q_INVOKABLE void finish();
    Q_INVOKABLE void fail();

    void played(AudioPlayer *player, const QUrl &url);
    void stopped();

signals:
    void changed();

private:
    QPointer<AudioPlayer> m_player;
    int m_playCount = 0;
    int m_stopCount = 0;
    QUrl m_lastUrl;
    bool m_autoStart = true;
};

void registerQmlFakeAudio();

} // namespace morvane::test
