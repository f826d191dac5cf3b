#include "shared/theme/ThemeSupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>

using morvane::ThemeSupport;

class ThemeFontsTest : public QObject
{
    Q_OBJECT
private slots:
    // Both icon styles come from the app's own resources, whatever fonts the
    // machine has, and carry the shared code points.
    void iconFontsAreTheAppsOwn()
    {
        const QString filled = ThemeSupport::iconFontFamily();
        const QString outlined = ThemeSupport::outlinedIconFontFamily();
        QCOMPARE(filled, QString("Material Icons"));
        QCOMPARE(outlined, QString("Material Icons Outlined"));
        for (const QString &file : {QString(":/Morvane/assets/fonts/material-icons.ttf"),
                                    QString(":/Morvane/assets/fonts/material-icons-outlined.otf")}) {
            const QRawFont raw(file, 24);
            QVERIFY2(raw.isValid(), qPrintable(file));
            QVERIFY(raw.supportsCharacter(QChar(0xe88a))); // home
            // Read at every start: nothing to inflate first.
            QCOMPARE(QResource(file).compressionAlgorithm(), QResource::NoCompression);
        }
        QVERIFY(QFile::exists(":/Morvane/assets/fonts/LICENSE-material-icons"));
    }

    // The brand font is read from the install tree beside the app when it
    // is there and the system lacks the family; otherwise nothing is
    // registered and the system's copy serves.
    void brandFontFromBesideTheApp()
    {
        const QString absent = QStringLiteral("Morvane Absent Family");
        QVERIFY(!QFontDatabase::hasFamily(absent));
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("bin"));
        const QString appDir = root.filePath("bin");
        QCOMPARE(ThemeSupport::loadBrandFont(appDir, absent), QString());
        QVERIFY(QDir(root.path()).mkpath("share/morvane/fonts"));
        const QString installed = root.filePath("share/morvane/fonts/NotoSansCJK-Regular.ttc");
        // Any font file shows the lookup; the app's icon font is at hand.
        QVERIFY(QFile::copy(":/Morvane/assets/fonts/material-icons.ttf", installed));
        // A family the system has already: nothing to register.
        QCOMPARE(ThemeSupport::loadBrandFont(appDir, ThemeSupport::iconFontFamily()), QString());
        QCOMPARE(ThemeSupport::loadBrandFont(appDir, absent), QDir::cleanPath(installed));
    }
};

QTEST_MAIN(ThemeFontsTest)
#include "tst_theme_fonts.moc"
