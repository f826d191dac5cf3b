/*
 * Paints a circular avatar: a downloaded picture or the name's initial, and for member levels a
 * ring and a blurred glow. The process-wide AvatarPictures shares downloads and a small cache
 * among all avatars. loadPicture asks it once the component is complete and again on each
 * avatarUrl change, and m_load's latest-call id drops answers to requests that a newer one has
 * replaced. The parsed level sets ring width, glow, fill and letter colours. paint() draws glow,
 * ring, inner disc, the clipped picture or initial, then the white border, in that order.
 */
#include "shared/widgets/VipAvatarPainter.h"

#include "core/network/ApiClient.h"
#include "shared/theme/AppTheme.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <cmath>
#include <functional>

namespace morvane {

namespace {

// An avatar picture larger than this is not worth the memory.
constexpr qint64 maxPictureBytes = 8 * 1024 * 1024;
// Pictures kept once fetched: the learner's own and a few others.
constexpr qsizetype keptPictures = 16;

// One download per picture address for every avatar of the process: the
// rail, the header and the profile show the same picture from one fetch,
// and an avatar asking while it runs waits for that same download. A
// failure is not kept, so a later avatar tries again.
class AvatarPictures
{
public:
    using Done = std::function<void(const QByteArray &)>;

    static AvatarPictures &instance()
    {
        // A function-local static: built on first use, shared by every avatar, kept until the
        // process exits.
        static AvatarPictures pictures;
        return pictures;
    }

    void fetch(QNetworkAccessManager &manager, const QUrl &url, QObject *asker, Done done)
    {
        // A kept picture answers at once, so `done` runs before fetch returns.
        if (const auto kept = m_kept.constFind(url); kept != m_kept.constEnd()) {
            done(*kept);
            return;
        }
        // operator[] creates the entry for the first asker; later askers join the same list.
        Pending &pending = m_waiting[url];
        // The asker is held by QPointer so that a destroyed avatar's callback is skipped.
        pending.waiters.append({QPointer<QObject>(asker), std::move(done)});
        // A download whose manager went away never finishes: start anew.
        if (pending.reply)
            return;
        QNetworkRequest request(url);
        // Redirects are followed, except from https to plain http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = manager.get(request);
        pending.reply = reply;
        // The timer is parented to the reply, so it goes with it; the abort ends the reply with an
        // error, which the finished handler below treats as a failure.
        QTimer::singleShot(ApiClient::pictureDeadlineMs, reply, [reply] { reply->abort(); });
        // Aborts as soon as more than 8 MiB have arrived; the total is ignored because the server
        // need not send it.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > maxPictureBytes)
                reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, url] {
            // deleteLater, because this handler runs inside the reply's own signal.
            reply->deleteLater();
            const QByteArray bytes =
                reply->error() == QNetworkReply::NoError ? reply->read(maxPictureBytes) : QByteArray();
            if (!bytes.isEmpty()) {
                // A full cache is emptied outright rather than evicting one entry: the 17th
                // picture starts a new cache holding only itself.
                if (m_kept.size() >= keptPictures)
                    m_kept.clear();
                m_kept.insert(url, bytes);
            }
            // Taken out before the callbacks run, so a callback that fetches the same address
            // starts a new entry instead of joining this finished one.
            const Pending finished = m_waiting.take(url);
            for (const auto &[waiter, callback] : finished.waiters) {
                // On failure every live waiter is called with empty bytes, and nothing is kept.
                if (waiter)
                    callback(bytes);
            }
        });
    }

private:
    struct Pending
    {
        QPointer<QNetworkReply> reply;
        QList<std::pair<QPointer<QObject>, Done>> waiters;
    };
    QHash<QUrl, QByteArray> m_kept;
    QHash<QUrl, Pending> m_waiting;
};

// Colour and peak opacity of a member's halo, its blur radius and how far it spreads past the
// ring.
struct Glow
{
    QRgb color;
    qreal opacity;
    qreal blur;
    qreal spread;
};

Glow glowFor(VipAvatarPainter::Level level)
{
    switch (level) {
    case VipAvatarPainter::Level::Svip:
        return {0xFF8F56FF, 0.45, 16, 1};
    case VipAvatarPainter::Level::Vip:
        return {0xFFFFC83D, 0.35, 12, 0.5};
    case VipAvatarPainter::Level::Free:
        break;
    }
    // Free gets an all-zero glow, so its glowMargin is 0.
    return {0, 0, 0, 0};
}

// The Gaussian deviation the toolkit derives from a shadow's blur radius.
qreal blurSigma(qreal blur)
{
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

QColor colorFrom(const QVariant &value)
{
    // Only a QColor or a colour string is read; anything else gives an invalid colour, and the
    // callers then fall back to their defaults.
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.metaType().id() == QMetaType::QString)
        return QColor::fromString(value.toString());
    return {};
}

} // namespace

VipAvatarPainter::VipAvatarPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

VipAvatarPainter::~VipAvatarPainter()
{
    cancelLoad();
}

void VipAvatarPainter::setLevel(const QString &level)
{
    // Compared as raw text, so changing "vip" to "VIP" still notifies and repaints although the
    // Level stays the same.
    if (m_levelText == level)
        return;
    m_levelText = level;
    m_level = parseLevel(level);
    // The level changes ring width and glow margin, hence the geometry signal.
    emit geometryInputsChanged();
    update();
}

void VipAvatarPainter::setRadius(qreal radius)
{
    // A negative or non-finite radius from a bad binding draws nothing.
    if (!std::isfinite(radius) || radius < 0)
        radius = 0;
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit geometryInputsChanged();
    update();
}

void VipAvatarPainter::setDisplayName(const QString &name)
{
    if (m_displayName == name)
        return;
    m_displayName = name;
    emit displayNameChanged();
    update();
}

void VipAvatarPainter::setAvatarUrl(const QString &url)
{
    if (m_avatarUrl == url)
        return;
    m_avatarUrl = url;
    emit avatarUrlChanged();
    // Before completion nothing loads; componentComplete makes the first request, so a URL set
    // while the item is created is fetched once.
    if (isComponentComplete())
        loadPicture();
}

void VipAvatarPainter::setTextColor(const QVariant &color)
{
    // No equality check here: every assignment notifies and repaints.
    m_textColor = color;
    emit colorsChanged();
    update();
}

void VipAvatarPainter::setBackgroundColor(const QVariant &color)
{
    m_backgroundColor = color;
    emit colorsChanged();
    update();
}

qreal VipAvatarPainter::glowMargin() const
{
    const Glow glow = glowFor(m_level);
    // Example: Svip gives sigma 16 × 0.57735 + 0.5 ≈ 9.74, so 1 + 19.48 rounds up to 21; Vip gives
    // 0.5 + 2 × 7.43, which rounds up to 16.
    return std::ceil(glow.spread + 2 * blurSigma(glow.blur));
}

VipAvatarPainter::Level VipAvatarPainter::parseLevel(const QString &level)
{
    // Case-insensitive; any other text, including empty, is Free.
    const QString upper = level.toUpper();
    if (upper == QLatin1String("SVIP"))
        return Level::Svip;
    if (upper == QLatin1String("VIP"))
        return Level::Vip;
    return Level::Free;
}

qreal VipAvatarPainter::ringWidthFor(Level level, qreal radius)
{
    // A fraction of the radius: radius 50 gives 8 for Svip and 6.5 for Vip.
    switch (level) {
    case Level::Svip:
        return radius * 0.16;
    case Level::Vip:
        return radius * 0.13;
    case Level::Free:
        break;
    }
    return 0;
}

QString VipAvatarPainter::initialOf(const QString &name)
{
    // Direction marks, controls, spaces and marks with nothing to sit on
    // draw nothing: the initial is the first character that shows.
    qsizetype start = 0;
    while (start < name.size()) {
        const QChar::Category category = name.at(start).category();
        if (category != QChar::Other_Format && category != QChar::Other_Control && !name.at(start).isSpace()
            && !name.at(start).isMark())
            break;
        ++start;
    }
    const QString shown = name.mid(start);
    // A name that is empty or has no visible character shows "U".
    if (shown.isEmpty())
        return QStringLiteral("U");
    // A whole grapheme, so that an emoji or an accented letter is never split.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, shown);
    // toNextBoundary returns -1 when there is no boundary; the whole remaining text is then used.
    const qsizetype end = finder.toNextBoundary();
    return shown.left(end > 0 ? end : shown.size()).toUpper();
}

QColor VipAvatarPainter::fillColor() const
{
    const QColor given = colorFrom(m_backgroundColor);
    if (given.isValid())
        return given;
    // A member without a given background gets a white inner disc.
    if (isMember())
        return Qt::white;
    // Non-members get the primary blue at 10 % opacity.
    QColor tint = QColor::fromRgba(AppTheme::primaryBlue);
    tint.setAlphaF(0.1f);
    return tint;
}

QColor VipAvatarPainter::letterColor() const
{
    const QColor given = colorFrom(m_textColor);
    if (given.isValid())
        return given;
    // Members sit on a white inner circle: their level colour shows on it.
    if (isMember())
        return AppTheme::getVipColor(m_levelText);
    return QColor::fromRgba(AppTheme::primaryBlue);
}

void VipAvatarPainter::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    loadPicture();
}

void VipAvatarPainter::cancelLoad()
{
    // The download may serve other avatars: this one only stops waiting.
    m_load.supersede();
}

void VipAvatarPainter::loadPicture()
{
    cancelLoad();
    // The old picture is dropped at once, so a changed address shows the initial rather than the
    // previous picture while the new one downloads.
    if (!m_picture.isNull()) {
        m_picture = QImage();
        emit pictureChanged();
        update();
    }
    const QString address = m_avatarUrl.trimmed();
    if (address.isEmpty())
        return;
    QQmlEngine *engine = qmlEngine(this);
    QNetworkAccessManager *manager = engine ? engine->networkAccessManager() : nullptr;
    const QUrl url(address);
    // A picture loads only with the QML engine's network manager and a valid absolute address;
    // anything else keeps the initial.
    if (!manager || !url.isValid() || url.isRelative())
        return;
    // The id is taken before fetch, because a kept picture calls back synchronously.
    const LatestCall::Id load = m_load.latest();
    AvatarPictures::instance().fetch(*manager, url, this, [this, load](const QByteArray &bytes) {
        if (m_load.isLatest(load))
            showPicture(bytes);
    });
}

void VipAvatarPainter::showPicture(const QByteArray &bytes)
{
    // A failed download leaves the initial showing.
    if (bytes.isEmpty())
        return;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Decode no larger than needed to cover the circle on a high-density screen.
    const int target = qMax(64, int(std::ceil(4 * m_radius)));
    const QSize size = reader.size();
    if (size.isValid() && qMin(size.width(), size.height()) > target) {
        const qreal scale = qreal(target) / qMin(size.width(), size.height());
        reader.setScaledSize(QSize(qMax(1, qRound(size.width() * scale)), qMax(1, qRound(size.height() * scale))));
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    m_picture = picture;
    emit pictureChanged();
    update();
}

void VipAvatarPainter::paint(QPainter *painter)
{
    const qreal r = m_radius;
    // A zero radius, including one clamped by setRadius, paints nothing at all.
    if (r <= 0)
        return;
    const qreal w = ringWidth();
    const QPointF centre = boundingRect().center();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);

    if (isMember()) {
        const Glow glow = glowFor(m_level);
        const qreal sigma = blurSigma(glow.blur);
        // edge is where the halo's opacity falls to half its peak; outer lies two sigmas further
        // out, where it has almost faded.
        const qreal edge = r + w + glow.spread;
        const qreal outer = edge + 2 * sigma;
        // The blurred edge of a disc: its opacity follows the normal
        // distribution's tail, sampled into a radial gradient.
        QRadialGradient halo(centre, outer);
        constexpr int samples = 12;
        for (int i = 0; i <= samples; ++i) {
            // The stops run from edge − 2σ to edge + 2σ, with coverage about 0.98, 0.5 at the
            // edge, and about 0.02 at the far end.
            const qreal distance = edge - 2 * sigma + 4 * sigma * i / samples;
            const qreal coverage = 0.5 * std::erfc((distance - edge) / (sigma * std::sqrt(2.0)));
            QColor c = QColor::fromRgba(glow.color);
            c.setAlphaF(float(glow.opacity * coverage));
            // Stop positions below the centre are clamped to 0.
            halo.setColorAt(qBound(0.0, distance / outer, 1.0), c);
        }
        painter->setBrush(halo);
        // Drawn first as a full disc; the ring and inner disc then cover its middle.
        painter->drawEllipse(centre, outer, outer);

        // The ring is a whole disc of radius r + w; the inner disc drawn over it leaves a band w
        // wide.
        const QRectF ringBox(centre.x() - r - w, centre.y() - r - w, 2 * (r + w), 2 * (r + w));
        if (m_level == Level::Svip) {
            QLinearGradient ring(ringBox.topLeft(), ringBox.bottomRight());
            ring.setColorAt(0, QColor::fromRgba(0xFFD7B4FF));
            ring.setColorAt(0.5, QColor::fromRgba(0xFF9B5CFF));
            ring.setColorAt(1, QColor::fromRgba(0xFF5A2DD8));
            painter->setBrush(ring);
        } else {
            painter->setBrush(QColor::fromRgba(0xFFF8C748));
        }
        painter->drawEllipse(ringBox);
    }

    const QRectF inner(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    painter->setBrush(fillColor());
    painter->drawEllipse(inner);

    // save and restore keep the clip, font and pen from reaching the border drawn below.
    painter->save();
    QPainterPath clip;
    clip.addEllipse(inner);
    painter->setClipPath(clip);
    if (!m_picture.isNull()) {
        // Cover the square: scale the shorter side to it and centre the rest.
        const QSizeF pictureSize = m_picture.size();
        // Example: an 80-wide circle and a 200×160 picture give scale 0.5, a 100×80 image centred
        // with its sides clipped.
        const qreal scale = inner.width() / qMin(pictureSize.width(), pictureSize.height());
        const QSizeF drawn = pictureSize * scale;
        const QRectF target(centre.x() - drawn.width() / 2, centre.y() - drawn.height() / 2, drawn.width(),
                            drawn.height());
        painter->drawImage(target, m_picture);
    } else {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        // The letter is three quarters of the radius tall, and at least 1 pixel.
        font.setPixelSize(qMax(1, qRound(0.75 * r)));
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(letterColor());
        painter->drawText(inner, Qt::AlignCenter, initial());
    }
    painter->restore();

    // Only members with a ring get the border.
    if (isMember() && w > 0) {
        const qreal borderWidth = w * 0.8;
        QColor border(Qt::white);
        border.setAlphaF(0.9f);
        QPen pen(border, borderWidth);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Stroked inside the inner circle's edge.
        const qreal inset = borderWidth / 2;
        painter->drawEllipse(inner.adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace morvane
