#include "app/CoverImageProvider.h"
#include "server/FakeService.h"
#include "support/TestTiming.h"
#include "support/WindowSearch.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace morvane;
using morvane::service::FakeService;
using morvane::service::ScriptedReply;

namespace {

// A picture whose every column has its own colour: x in red, so what was
// kept shows where it was cut.
QByteArray columnsPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, qRgb(x * 255 / (width - 1), 0, 90));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An Image as the cards have it, on `engine`, for `address`.
std::unique_ptr<QObject> coverImage(QQmlEngine &engine, const QString &address, const QString &radius = {})
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Image { asynchronous: true; fillMode: Image.PreserveAspectCrop\n"
                      "        width: 239; height: 263; sourceSize.width: 239; sourceSize.height: 263 }",
                      QUrl());
    std::unique_ptr<QObject> image(component.createWithInitialProperties(
        {{"source",
          QStringLiteral("image://cover/") + QString::fromLatin1(QUrl::toPercentEncoding(address))
              + (radius.isEmpty() ? QString() : QLatin1Char('/') + radius)}}));
    if (!image)
        qWarning() << component.errorString();
    return image;
}

void serveCovers(FakeService &service, const QByteArray &png, int delayMs = 0)
{
    service.on("GET", "/res/cover.png", [png, delayMs](const auto &) {
        ScriptedReply reply = ScriptedReply::json(png);
        reply.contentType = "image/png";
        return reply.afterMs(delayMs);
    });
}

// Image.status
constexpr int ready = 1;
constexpr int failed = 3;

} // namespace

class CoverImageProviderTest : public QObject
{
    Q_OBJECT
private slots:
    void keepsOnlyThePartShown_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("kept");
        // Scaled to cover the box, then cut to it.
        QTest::newRow("landscape on a portrait card") << QSize(800, 450) << QSize(239, 263) << QSize(239, 263);
        QTest::newRow("about the box's own shape") << QSize(800, 450) << QSize(243, 136) << QSize(243, 136);
        QTest::newRow("portrait on a landscape box") << QSize(300, 600) << QSize(200, 100) << QSize(200, 100);
        // Never enlarged: a small picture is only cut where it is too large.
        QTest::newRow("smaller than the box") << QSize(100, 50) << QSize(200, 200) << QSize(100, 50);
        QTest::newRow("taller than the box, narrower") << QSize(100, 400) << QSize(200, 200) << QSize(100, 200);
        QTest::newRow("no box") << QSize(120, 80) << QSize() << QSize(120, 80);
    }

    void keepsOnlyThePartShown()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QSize, kept);
        const QImage image = CoverImageProvider::decodeCover(columnsPng(picture.width(), picture.height()), box);
        QCOMPARE(image.size(), kept);
        // The middle of what is kept is the middle of the picture.
        QVERIFY(qAbs(qRed(image.pixel(image.width() / 2, image.height() / 2)) - 127) <= 3);
    }

    // Rounded corners are cut into the pixels: clear at the corner, the
    // picture itself along the edges and inside. A rounded picture fills its
    // box exactly, enlarged if need be, so its corners are the item's.
    void roundsTheCorners_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("made");
        QTest::addColumn<bool>("topOnly");
        QTest::newRow("cover") << QSize(800, 450) << QSize(120, 80) << QSize(120, 80) << false;
        QTest::newRow("small picture, enlarged") << QSize(40, 40) << QSize(120, 80) << QSize(120, 80) << false;
        QTest::newRow("top corners") << QSize(800, 450) << QSize(120, 80) << QSize(120, 80) << true;
        QTest::newRow("width alone keeps the shape") << QSize(800, 400) << QSize(200, 0) << QSize(200, 100) << false;
        QTest::newRow("narrower than the width") << QSize(100, 50) << QSize(200, 0) << QSize(100, 50) << false;
    }

    void roundsTheCorners()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QSize, made);
        QFETCH(bool, topOnly);
        const auto corners = topOnly ? CoverImageProvider::Corners::Top : CoverImageProvider::Corners::All;
        const QImage image =
            CoverImageProvider::decodeRounded(columnsPng(picture.width(), picture.height()), box, 12, corners);
        QCOMPARE(image.size(), made);
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(right, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(0, bottom)), topOnly ? 255 : 0);
        QCOMPARE(qAlpha(image.pixel(right, bottom)), topOnly ? 255 : 0);
        // Edges away from the corners, and the middle, are the picture's.
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, 0)), 255);
        QCOMPARE(qAlpha(image.pixel(0, image.height() / 2)), 255);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
        QVERIFY(qAbs(qRed(image.pixel(image.width() / 2, image.height() / 2)) - 127) <= 3);
        // Antialiased: the arc passes through partly covered pixels.
        bool partial = false;
        for (int x = 0; x < 12 && !partial; ++x) {
            const int alpha = qAlpha(image.pixel(x, 2));
            partial = alpha > 0 && alpha < 255;
        }
        QVERIFY(partial);
    }

    void notAPictureIsNull() { QVERIFY(CoverImageProvider::decodeCover("<html>502</html>", QSize(10, 10)).isNull()); }

    // Through Qt Quick, from a real server: the item gets the part shown; a
    // missing picture or an address that is not the web's fails to load.
    void loadsThroughAnImage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status");
        QTest::newRow("cover") << "/res/cover.png?set=1" << ready;
        QTest::newRow("missing") << "/res/missing.png" << failed;
        QTest::newRow("a file") << "file:///etc/hostname" << failed;
        QTest::newRow("rounded") << "/res/cover.png?set=1/12" << ready;
        QTest::newRow("data address") << QString("data:image/png;base64,") + columnsPng(800, 450).toBase64() << ready;
    }

    void loadsThroughAnImage()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        FakeService service;
        QVERIFY(service.start() != 0);
        serveCovers(service, columnsPng(800, 450));
        service.on("GET", "/res/missing.png", ScriptedReply::json("{}", 404));
        // A "/<radius>" after the address rounds the corners.
        const QString radius =
            address.startsWith(u'/') && address.count(u'/') > 2 ? address.section(u'/', -1) : QString();
        const QString path = radius.isEmpty() ? address : address.section(u'/', 0, -2);
        const QString url = path.startsWith(u'/') ? service.origin() + path : path;

        QQmlEngine engine;
        engine.addImageProvider(QStringLiteral("cover"), new CoverImageProvider);
        const auto image = coverImage(engine, url, radius);
        QVERIFY(image);
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), status, test::scaledMs(10000));
        if (status == ready) {
            QCOMPARE(image->property("implicitWidth").toReal(), 239.0);
            QCOMPARE(image->property("implicitHeight").toReal(), 263.0);
            if (!address.startsWith(u"data:")) {
                QCOMPARE(service.requests().size(), 1);
                QCOMPARE(service.requests().first().queryValue("set"), QString("1"));
            }
        }
    }

    // A page of cards asks for all its covers at once; they download a few
    // at a time, each waiting download would hold its bytes, and all arrive.
    void downloadsAFewAtATime()
    {
        FakeService service;
        QVERIFY(service.start() != 0);
        // Slower than the wait for nothing more below, however slow the build.
        serveCovers(service, columnsPng(400, 225), test::scaledMs(400));
        QQmlEngine engine;
        engine.addImageProvider(QStringLiteral("cover"), new CoverImageProvider);
        std::vector<std::unique_ptr<QObject>> images;
        for (int set = 1; set <= 10; ++set)
            images.push_back(coverImage(engine, service.origin() + QStringLiteral("/res/cover.png?set=%1").arg(set)));
        QTRY_COMPARE(service.requests().size(), 4);
        QTest::qWait(test::scaledMs(200)); // nothing more: no fifth fetch starts
        QCOMPARE(service.requests().size(), 4);
        for (const auto &image : images)
            QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), ready, test::scaledMs(10000));
        QCOMPARE(service.requests().size(), 10);
    }

    // Qt Quick cancels the picture of an item that goes before it loads and
    // deletes the response only once it has finished: a cancelled one,
    // downloading or waiting its turn, finishes without a picture.
    void aCancelledResponseFinishes()
    {
        FakeService service;
        QVERIFY(service.start() != 0);
        serveCovers(service, columnsPng(400, 225), 3000);
        CoverImageProvider provider;
        std::vector<std::unique_ptr<QQuickImageResponse>> responses;
        for (int set = 1; set <= 5; ++set) {
            const QString address = service.origin() + QStringLiteral("/res/cover.png?set=%1").arg(set);
            responses.emplace_back(
                provider.requestImageResponse(QString::fromLatin1(QUrl::toPercentEncoding(address)), QSize(239, 263)));
        }
        QTRY_COMPARE(service.requests().size(), 4);
        for (QQuickImageResponse *response : {responses.front().get(), responses.back().get()}) {
            QSignalSpy finished(response, &QQuickImageResponse::finished);
            response->cancel();
            QVERIFY(finished.wait(test::scaledMs(1000)));
            QVERIFY(!response->errorString().isEmpty());
            QCOMPARE(std::unique_ptr<QQuickTextureFactory>(response->textureFactory()), nullptr);
        }
    }

    // The frame that uploads a cover is followed by one more, so the pixels
    // it uploaded are let go of even when nothing else changes on the
    // screen: one frame more than the same picture through Qt's own loader.
    void anotherFrameFollowsTheCoversUpload()
    {
        FakeService service;
        QVERIFY(service.start() != 0);
        const QByteArray png = columnsPng(239, 263);
        serveCovers(service, png);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("cover.png")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
        file.close();

        QQmlEngine engine;
        engine.addImageProvider(QStringLiteral("cover"), new CoverImageProvider);
        QQuickWindow window;
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int swapped = 0;
        connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++swapped; });
        const auto rests = [&](int quietMs) { return test::waitUntilSteady([&] { return swapped; }, quietMs); };
        // The frames drawn from showing a picture until the window rests.
        const auto framesFor = [&](const QString &source) {
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nImage { asynchronous: true; width: 239; height: 263 }", QUrl());
            std::unique_ptr<QObject> image(component.createWithInitialProperties({{"source", source}}));
            if (!rests(200))
                return -1;
            const int before = swapped;
            qobject_cast<QQuickItem *>(image.get())->setParentItem(window.contentItem());
            if (!QTest::qWaitFor([&] { return image->property("status").toInt() == ready; }, test::scaledMs(10000)))
                return -1;
            if (!rests(500))
                return -1;
            return swapped - before;
        };
        const int stock = framesFor(QUrl::fromLocalFile(file.fileName()).toString());
        QVERIFY(stock > 0);
        const QString cover = service.origin() + QStringLiteral("/res/cover.png");
        QCOMPARE(framesFor(QStringLiteral("image://cover/") + QString::fromLatin1(QUrl::toPercentEncoding(cover))),
                 stock + 1);
    }
};

QTEST_MAIN(CoverImageProviderTest)
#include "tst_cover_image_provider.moc"
