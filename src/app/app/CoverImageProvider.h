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
//
// "image://cover/<address>/<radius>" (or "<radius>t" for the top corners
// only) also rounds the corners, cut into the pixels with antialiasing: a
// rounded card's picture is then a plain texture on every renderer, with
// nothing drawn per frame. Such a picture fills its box exactly (enlarged if
// need be), so the corners fall on the item's; with a box of a width alone it
// is only made narrower, keeping its shape. The radius is in the picture's
// pixels. http, https and base64 data: addresses.
class CoverImageProvider : public QQuickAsyncImageProvider
{
public:
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // Which corners a rounded picture rounds.
    enum class Corners { All, Top };

    // The picture in `bytes`, scaled (never enlarged) to cover `box` and cut
    // to it, centred; null when it cannot be read. An empty box keeps the
    // picture's own size.
    static QImage decodeCover(const QByteArray &bytes, const QSize &box);
    // The same with rounded corners of `radius` pixels (none at 0).
    static QImage decodeRounded(const QByteArray &bytes, const QSize &box, int radius, Corners corners);
};

} // namespace morvane
