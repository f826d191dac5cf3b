#pragma once

#include <QImage>
#include <QQuickAsyncImageProvider>

namespace morvane {

// "image://cover/<address, percent-encoded>": a picture shown cropped to fill
// its item (a set's cover). Qt Quick decodes such a picture large enough to
// cover the item and keeps all of it as the texture, the parts cropped away
// included: twice the pixels for a landscape cover on a portrait card. This
// decodes it at that size and keeps only the part shown, centred, and has
// the window draw one more frame after the one that uploads it.
class CoverImageProvider : public QQuickAsyncImageProvider
{
public:
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // The picture in `bytes`, scaled (never enlarged) to cover `box` and cut
    // to it, centred; null when it cannot be read. An empty box keeps the
    // picture's own size.
    static QImage decodeCover(const QByteArray &bytes, const QSize &box);
};

} // namespace morvane
