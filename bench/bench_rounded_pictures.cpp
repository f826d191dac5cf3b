// What rounding a picture's corners costs a card: decoding a store picture
// cut to its card (the cover provider's plain path) against the same with
// its corners rounded into the pixels, per picture, at the catalogue card's
// and the cart thumbnail's sizes on 1x and 2x screens. Drawing costs the same
// either way: one textured quad per picture, of the same size.
#include "app/CoverImageProvider.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace morvane;

namespace {

// A photo-like product picture: gradients and noise, so PNG decoding works
// as hard as on a real one.
QByteArray productPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28);
            image.setPixel(x, y, qRgb((x * 255 / width + noise) & 255, (y * 255 / height + noise) & 255, 120));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

template<typename F>
double medianUs(F &&decode, int runs = 60)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = decode();
        times.push_back(double(timer.nsecsElapsed()) / 1e3);
        if (image.isNull())
            qFatal("no picture");
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QByteArray picture = productPng(800, 800);
    struct Case
    {
        const char *name;
        QSize box;
        int radius;
        CoverImageProvider::Corners corners;
    };
    const Case cases[] = {
        {"catalogue card 1x", {238, 180}, 15, CoverImageProvider::Corners::Top},
        {"catalogue card 2x", {476, 360}, 30, CoverImageProvider::Corners::Top},
        {"cart thumbnail 1x", {88, 88}, 12, CoverImageProvider::Corners::All},
        {"cart thumbnail 2x", {176, 176}, 24, CoverImageProvider::Corners::All},
    };
    out << "800 x 800 PNG, median of 60 decodes, microseconds\n";
    out << "case                   cut    rounded  extra\n";
    for (const Case &c : cases) {
        const double cut = medianUs([&] { return CoverImageProvider::decodeCover(picture, c.box); });
        const double rounded =
            medianUs([&] { return CoverImageProvider::decodeRounded(picture, c.box, c.radius, c.corners); });
        out << QString("%1 %2 %3 %4\n")
                   .arg(QString::fromLatin1(c.name), -20)
                   .arg(cut, 7, 'f', 0)
                   .arg(rounded, 8, 'f', 0)
                   .arg(rounded - cut, 6, 'f', 0);
    }
    return 0;
}
