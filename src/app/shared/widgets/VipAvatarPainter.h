#pragma once

#include "core/state/LatestCall.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

namespace morvane {

// Paints a membership avatar: the glow, the level ring, the inner circle and
// the picture or the first letter. The item is larger than the avatar by
// `glowMargin` on every side so that the glow is not cut off; `VipAvatar`
// places it and adds the level badge.
class VipAvatarPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString level READ level WRITE setLevel NOTIFY geometryInputsChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY geometryInputsChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl WRITE setAvatarUrl NOTIFY avatarUrlChanged)
    Q_PROPERTY(QVariant textColor READ textColor WRITE setTextColor NOTIFY colorsChanged)
    Q_PROPERTY(QVariant backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY colorsChanged)
    Q_PROPERTY(qreal ringWidth READ ringWidth NOTIFY geometryInputsChanged)
    Q_PROPERTY(qreal side READ side NOTIFY geometryInputsChanged)
    Q_PROPERTY(qreal glowMargin READ glowMargin NOTIFY geometryInputsChanged)
    Q_PROPERTY(bool member READ isMember NOTIFY geometryInputsChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY displayNameChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)

public:
    enum class Level { Free, Vip, Svip };

    explicit VipAvatarPainter(QQuickItem *parent = nullptr);
    ~VipAvatarPainter() override;

    QString level() const { return m_levelText; }
    void setLevel(const QString &level);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name);
    QString avatarUrl() const { return m_avatarUrl; }
    void setAvatarUrl(const QString &url);
    QVariant textColor() const { return m_textColor; }
    void setTextColor(const QVariant &color);
    QVariant backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QVariant &color);

    qreal ringWidth() const { return ringWidthFor(m_level, m_radius); }
    qreal side() const { return 2 * (m_radius + ringWidth()); }
    qreal glowMargin() const;
    bool isMember() const { return m_level != Level::Free; }
    QString initial() const { return initialOf(m_displayName); }
    bool hasPicture() const { return !m_picture.isNull(); }

    void paint(QPainter *painter) override;

    // Case-insensitive service text; anything unknown is the free level.
    static Level parseLevel(const QString &level);
    static qreal ringWidthFor(Level level, qreal radius);
    // The first user-perceived character, upper-cased; "U" for an empty name.
    static QString initialOf(const QString &name);

signals:
    void geometryInputsChanged();
    void displayNameChanged();
    void avatarUrlChanged();
    void colorsChanged();
    void pictureChanged();

protected:
    void componentComplete() override;

private:
    void loadPicture();
    void cancelLoad();
    void showPicture(const QByteArray &bytes);
    QColor fillColor() const;
    QColor letterColor() const;

    QString m_levelText;
    Level m_level = Level::Free;
    qreal m_radius = 20;
    QString m_displayName;
    QString m_avatarUrl;
    QVariant m_textColor;
    QVariant m_backgroundColor;
    QImage m_picture;
    LatestCall m_load;
};

} // namespace morvane
