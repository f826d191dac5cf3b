#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// A turn to load one picture of an HTML text. A few pictures load at a
// time, in the order they asked, so scrolling through a text of thousands
// of pictures never queues thousands of requests; a picture that is gone
// (its item destroyed) or done gives its turn to the next.
class HtmlPictureSlot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Asks for a turn while true.
    Q_PROPERTY(bool wanted READ wanted WRITE setWanted NOTIFY wantedChanged)
    // The picture may load: stays true once given, while wanted.
    Q_PROPERTY(bool granted READ granted NOTIFY grantedChanged)

public:
    static constexpr int maxLoading = 4;
    // A load that takes longer stops holding its turn (it goes on loading):
    // the next picture to ask takes it.
    static constexpr int turnTimeoutMs = 15000;

    using QObject::QObject;
    ~HtmlPictureSlot() override;

    bool wanted() const { return m_wanted; }
    void setWanted(bool wanted);
    bool granted() const { return m_granted; }

    // The picture has loaded or failed: the turn goes to the next.
    Q_INVOKABLE void finish();

signals:
    void wantedChanged();
    void grantedChanged();

private:
    void grant();
    void release();

    bool m_wanted = false;
    bool m_granted = false;
    bool m_holdsTurn = false;
    QDeadlineTimer m_turnEnds;
};

} // namespace morvane
