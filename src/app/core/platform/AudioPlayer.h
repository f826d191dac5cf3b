#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace morvane {

// Plays one sound from an address at a time; `playingChanged` follows the
// player, so a screen can clear its "stop" state when a sound ends.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void play(const QUrl &url) = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;

signals:
    void playingChanged();
    void failed(const QString &reason);
};

// How the host hands the app its players.
using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

} // namespace morvane
