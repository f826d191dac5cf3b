#include "app/CoverImageProvider.h"

#include "app/ImageCache.h"
#include "core/network/ApiClient.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>
#include <QThreadStorage>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace morvane {

namespace {

// Qt Quick's own factory for a cover, and one more frame once the texture is
// made. Qt's OpenGL backend holds the pixels a frame uploads until the next
// frame begins, which on a settled screen may be never: about a megabyte for
// the covers of a screen.
class CoverTextureFactory : public QQuickTextureFactory
{
public:
    explicit CoverTextureFactory(const QImage &image)
        : m_factory(QQuickTextureFactory::textureFactoryForImage(image))
    {
    }

    QSGTexture *createTexture(QQuickWindow *window) const override
    {
        QSGTexture *texture = m_factory->createTexture(window);
        // Made while the frame is prepared, in the render thread; the window
        // takes the request in its own.
        QMetaObject::invokeMethod(window, &QQuickWindow::update, Qt::QueuedConnection);
        return texture;
    }
    QSize textureSize() const override { return m_factory->textureSize(); }
    int textureByteCount() const override { return m_factory->textureByteCount(); }
    QImage image() const override { return m_factory->image(); }

private:
    const std::unique_ptr<QQuickTextureFactory> m_factory;
};

class CoverResponse;

// The cover downloads of one picture loader thread, a few at a time as Qt
// Quick's own loader does: each waiting download would hold its bytes.
class CoverDownloads : public QObject
{
public:
    static CoverDownloads &ofThisThread()
    {
        static QThreadStorage<CoverDownloads *> downloads;
        if (!downloads.hasLocalData())
            downloads.setLocalData(new CoverDownloads);
        return *downloads.localData();
    }

    void enqueue(CoverResponse *response);
    void remove(CoverResponse *response) { m_waiting.removeOne(response); }
    void done();

private:
    void startWaiting();

    static constexpr int maxRunning = 4;
    // A folder of its own: two disk caches in one folder would prune each other's files.
    QNetworkAccessManager *const m_manager =
        ImageCacheFactory(QStringLiteral("covers"), 50LL * 1024 * 1024).create(this);
    QList<CoverResponse *> m_waiting;
    int m_running = 0;
};

// How a picture is to be cut: its box, and its corners' radius.
struct CoverCut
{
    QSize box;
    int radius = 0;
    CoverImageProvider::Corners corners = CoverImageProvider::Corners::All;

    QImage decode(const QByteArray &bytes) const
    {
        return radius > 0 ? CoverImageProvider::decodeRounded(bytes, box, radius, corners)
                          : CoverImageProvider::decodeCover(bytes, box);
    }
};

// The bytes of a base64 data: address; none for any other.
std::optional<QByteArray> dataBytes(const QUrl &address)
{
    if (address.scheme() != u"data")
        return std::nullopt;
    const QByteArray text = address.toString(QUrl::FullyEncoded).toLatin1();
    const qsizetype comma = text.indexOf(',');
    if (comma < 0 || !text.left(comma).endsWith(";base64"))
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(text.mid(comma + 1)));
    return decoded ? std::optional<QByteArray>(*decoded) : std::nullopt;
}

class CoverResponse : public QQuickImageResponse
{
public:
    CoverResponse(const QUrl &address, const CoverCut &cut)
        : m_address(address)
        , m_cut(cut)
    {
        if (const auto bytes = dataBytes(address)) {
            m_image = m_cut.decode(*bytes);
            finishWith(m_image.isNull() ? QStringLiteral("not a picture: a data: address") : QString());
            return;
        }
        if (address.scheme() != u"http" && address.scheme() != u"https") {
            finishWith(QStringLiteral("not a picture address: %1").arg(address.toDisplayString()));
            return;
        }
        m_downloads = &CoverDownloads::ofThisThread();
        m_downloads->enqueue(this);
    }
    ~CoverResponse() override { stop(); }

    QQuickTextureFactory *textureFactory() const override
    {
        return m_image.isNull() ? nullptr : new CoverTextureFactory(m_image);
    }
    QString errorString() const override { return m_error; }
    // Qt Quick deletes a response only once it has finished, a cancelled one
    // too: without it, every picture whose item went before it loaded (most
    // of a list scrolled past) stayed behind.
    void cancel() override
    {
        stop();
        finishWith(QStringLiteral("cancelled"));
    }

    void start(QNetworkAccessManager &manager)
    {
        QNetworkRequest request(m_address);
        request.setTransferTimeout(30000);
        m_reply = manager.get(request);
        connect(m_reply, &QNetworkReply::finished, this, &CoverResponse::downloaded);
        // A picture that trickles in without end stops, as a silent one does.
        QTimer::singleShot(ApiClient::pictureDeadlineMs, m_reply, [reply = m_reply] { reply->abort(); });
    }

private:
    void downloaded()
    {
        QNetworkReply *reply = std::exchange(m_reply, nullptr);
        reply->deleteLater();
        m_downloads->done();
        if (reply->error() != QNetworkReply::NoError) {
            finishWith(reply->errorString());
            return;
        }
        m_image = m_cut.decode(reply->readAll());
        finishWith(m_image.isNull() ? QStringLiteral("not a picture: %1").arg(m_address.toDisplayString()) : QString());
    }

    void finishWith(const QString &error)
    {
        m_error = error;
        // Queued: Qt Quick may not yet be listening when this runs in the constructor.
        QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
    }

    void stop()
    {
        if (!m_downloads)
            return;
        m_downloads->remove(this);
        if (QNetworkReply *reply = std::exchange(m_reply, nullptr)) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
            m_downloads->done();
        }
    }

    const QUrl m_address;
    const CoverCut m_cut;
    // Both go with the loader thread, which may end before a response does.
    QPointer<CoverDownloads> m_downloads;
    QPointer<QNetworkReply> m_reply;
    QImage m_image;
    QString m_error;
};

void CoverDownloads::enqueue(CoverResponse *response)
{
    m_waiting.append(response);
    startWaiting();
}

void CoverDownloads::done()
{
    --m_running;
    startWaiting();
}

void CoverDownloads::startWaiting()
{
    while (m_running < maxRunning && !m_waiting.isEmpty()) {
        ++m_running;
        m_waiting.takeFirst()->start(*m_manager);
    }
}

} // namespace

QQuickImageResponse *CoverImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    // The address is percent-encoded whole, so a "/" only comes before the radius.
    const QStringList parts = id.split(QLatin1Char('/'));
    CoverCut cut{requestedSize};
    if (parts.size() > 1) {
        QString radius = parts.at(1);
        if (radius.endsWith(QLatin1Char('t'))) {
            cut.corners = Corners::Top;
            radius.chop(1);
        }
        cut.radius = std::max(0, radius.toInt());
    }
    return new CoverResponse(QUrl(QUrl::fromPercentEncoding(parts.first().toUtf8())), cut);
}

QImage CoverImageProvider::decodeRounded(const QByteArray &bytes, const QSize &box, int radius, Corners corners)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        if (box.width() > 0 && box.height() > 0) {
            // Exactly the box: the corners are the item's.
            const QSize scaled = size.scaled(box, Qt::KeepAspectRatioByExpanding);
            reader.setScaledSize(scaled);
            reader.setScaledClipRect(
                QRect(QPoint((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2), box));
        } else if (box.width() > 0 && size.width() > box.width()) {
            reader.setScaledSize(
                QSize(box.width(), std::max(1, qRound(qreal(size.height()) * box.width() / size.width()))));
        }
    }
    const QImage picture = reader.read();
    if (picture.isNull() || radius <= 0)
        return picture;
    QImage rounded(picture.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    const QRectF whole(QPointF(0, 0), picture.size());
    const qreal r = std::min<qreal>(radius, std::min(whole.width(), whole.height()) / 2);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addRoundedRect(whole, r, r);
    if (corners == Corners::Top)
        shape.addRect(whole.adjusted(0, whole.height() / 2, 0, 0));
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(picture));
    painter.drawPath(shape);
    return rounded;
}

QImage CoverImageProvider::decodeCover(const QByteArray &bytes, const QSize &box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty() && !box.isEmpty()) {
        const qreal scale =
            std::min(1.0, std::max(qreal(box.width()) / size.width(), qreal(box.height()) / size.height()));
        const QSize scaled(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale)));
        const QSize kept = box.boundedTo(scaled);
        if (scaled != size)
            reader.setScaledSize(scaled);
        if (kept != scaled)
            reader.setScaledClipRect(
                QRect(QPoint((scaled.width() - kept.width()) / 2, (scaled.height() - kept.height()) / 2), kept));
    }
    return reader.read();
}

} // namespace morvane
