/*
 * Checks that QrCodeView paints a square QR code that zbarimg reads back as the same text. The
 * code is drawn only in pure black and white, even at fractional pixel ratios. paintedImage
 * renders the view onto a red image, so any area the view leaves unpainted stays red. decoded runs
 * the external zbarimg tool on that image, and colours lists the distinct pixel values. The tests
 * also check that the error-correction level reaches the encoder, that unencodable text gives a
 * blank white square, and that a wide item keeps the code square and centred.
 */
#include "shared/widgets/QrCodeView.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using morvane::QrCodeView;

namespace {

// What the view paints into an image of its size at the given pixel ratio.
QImage paintedImage(QrCodeView &view, qreal ratio)
{
    // The size is rounded up, so a ratio such as 1.5 still gives a whole number of device pixels
    // to paint into.
    QImage image(QSize(qCeil(view.width() * ratio), qCeil(view.height() * ratio)), QImage::Format_RGB32);
    image.fill(Qt::red); // anything the view leaves unpainted stays red
    QPainter painter(&image);
    // The view paints in item units; the scale maps them onto device pixels, the way a
    // high-density screen would.
    painter.scale(ratio, ratio);
    view.paint(&painter);
    return image;
}

// The text zbarimg reads from the image; empty when it finds no code.
QString decoded(const QImage &image)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // qFatal ends the whole run rather than one row, since no row can be checked without the tool.
    if (zbarimg.isEmpty())
        qFatal("zbarimg is missing (scripts/setup installs zbar-tools)");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    if (!image.save(file))
        qFatal("cannot write %s", qPrintable(file));
    QProcess zbar;
    // -q suppresses the tool's summary and --raw prints only the decoded data, so stdout is the
    // text itself or nothing.
    zbar.start(zbarimg, {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    // This wait is a fixed 20 seconds; it is not multiplied by the test time factor.
    zbar.waitForFinished(20000);
    QString text = QString::fromUtf8(zbar.readAllStandardOutput());
    // zbarimg ends its output with a newline, which the expected text lacks.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QSet<QRgb> colours(const QImage &image)
{
    QSet<QRgb> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found.insert(image.pixel(x, y));
    return found;
}

} // namespace

class QrCodeViewTest : public QObject
{
    Q_OBJECT
private slots:
    void drawsACodeThatDecodesToItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<qreal>("side");
        QTest::addColumn<qreal>("ratio");
        const QString url = QStringLiteral("https://example.invalid/bind?c=AB12CD");
        const QString han = QStringLiteral("家庭绑定-邀请码 AB12CD");
        // Rows mix error-correction levels, sides and pixel ratios; the 1.5 ratio is the case
        // where module edges would fall between device pixels.
        QTest::newRow("url L") << url << int(QrCodeView::L) << qreal(220) << qreal(1);
        QTest::newRow("url M") << url << int(QrCodeView::M) << qreal(200) << qreal(1);
        QTest::newRow("Han text M") << han << int(QrCodeView::M) << qreal(200) << qreal(1);
        QTest::newRow("code only L") << QStringLiteral("AB12CD") << int(QrCodeView::L) << qreal(220) << qreal(1);
        QTest::newRow("ratio 2") << url << int(QrCodeView::L) << qreal(220) << qreal(2);
        QTest::newRow("ratio 1.5") << han << int(QrCodeView::M) << qreal(200) << qreal(1.5);
    }

    void drawsACodeThatDecodesToItsText()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(qreal, side);
        QFETCH(qreal, ratio);
        QrCodeView view;
        view.setText(text);
        view.setErrorCorrection(QrCodeView::ErrorCorrection(level));
        view.setSize(side);
        // The item is sized to the code's own implicit size, so the painted image covers exactly
        // the code.
        view.setWidth(view.implicitWidth());
        view.setHeight(view.implicitHeight());
        // The view must have encoded the text before its painting is worth decoding.
        QVERIFY(view.encoded());

        const QImage image = paintedImage(view, ratio);
        QCOMPARE(decoded(image), text);
        // Whole-pixel modules: nothing but the two colours, no grey edges.
        QCOMPARE(colours(image), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    }

    void theLevelReachesTheEncoder()
    {
        // The same text needs more modules at a stronger level.
        QrCodeView low;
        low.setText(QStringLiteral("https://example.invalid/bind?c=AB12CD&from=app"));
        QrCodeView high;
        high.setErrorCorrection(QrCodeView::H);
        high.setText(low.text());
        // L is the level a view has when none is set.
        QCOMPARE(low.errorCorrection(), QrCodeView::L);
        QVERIFY2(high.moduleCount() > low.moduleCount(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(high.moduleCount()).arg(low.moduleCount())));
    }

    void drawsABlankSquareWhenThereIsNothingToEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // Beyond what the largest code holds at level L.
        QTest::newRow("too long") << QString(3000, QLatin1Char('x'));
    }

    void drawsABlankSquareWhenThereIsNothingToEncode()
    {
        QFETCH(QString, text);
        QrCodeView view;
        // A valid code is set first, so the test shows that the new text clears it rather than
        // only checking a fresh view.
        view.setText(QStringLiteral("AB12CD"));
        view.setText(text);
        view.setWidth(120);
        view.setHeight(120);
        QVERIFY(!view.encoded());
        QCOMPARE(view.moduleCount(), 0);
        // No red pixel remains, so even with nothing to encode the view paints its whole area
        // white.
        QCOMPARE(colours(paintedImage(view, 1)), QSet<QRgb>{qRgb(255, 255, 255)});
    }

    void keepsTheCodeSquareAndCentredInAWideItem()
    {
        QrCodeView view;
        view.setText(QStringLiteral("AB12CD"));
        view.setWidth(300);
        // The code takes the shorter side, 200, so (300 − 200) / 2 = 50 pixels stay unpainted on
        // each side.
        view.setHeight(200);
        const QImage image = paintedImage(view, 1);
        // The 50-pixel strips left and right are not part of the code.
        QCOMPARE(image.pixel(10, 100), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(290, 100), qRgb(255, 0, 0));
        QCOMPARE(decoded(image), QStringLiteral("AB12CD"));
    }
};

QTEST_MAIN(QrCodeViewTest)
#include "tst_qr_code_view.moc"
