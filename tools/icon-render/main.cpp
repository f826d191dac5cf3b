// Draws the app's SVG icon as PNGs of the given sizes, for the macOS bundle's
// .icns: icon-render <icon.svg> <output folder> <size>...
// Each size gives <output folder>/icon_<size>.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Offscreen: the build machine may have no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: icon-render <icon.svg> <output folder> <size>...\n";
        return 2;
    }
    const QDir out(args.at(2));
    for (const QString &sizeText : args.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0) {
            err << "not a size: " << sizeText << '\n';
            return 2;
        }
        QImageReader reader(args.at(1));
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString path = out.filePath(QStringLiteral("icon_%1.png").arg(size));
        if (image.isNull() || !image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            err << "cannot draw " << args.at(1) << " at " << size << ": " << reader.errorString() << '\n';
            return 1;
        }
    }
    return 0;
}
