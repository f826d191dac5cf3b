/*
 * Checks the desktop host's wiring: the set and order of platform services it registers, that the
 * audio player and Qt Multimedia load only on demand, that a missing player module only warns, and
 * that the app opens a single window with a fixed frame. Closing that window must end the event
 * loop with status 0. Tests that register into the shared PlatformServices instance rely on
 * cleanup clearing it after each one.
 */
#include "support/TestEnvironment.h"

#include "app/AppEngine.h"
#include "app/DesktopServices.h"
#include "core/platform/AudioPlayer.h"
#include "core/platform/PlatformServices.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace morvane;
using namespace morvane::test;

namespace {

// Tells whether Qt Multimedia is loaded by looking for its library among this process's mapped
// files; if /proc/self/maps cannot be opened it reports false.
bool multimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

} // namespace

class DesktopHostTest : public QObject
{
    Q_OBJECT
private slots:
    // Clears the shared registry after every test, because
    // oneWindowThatKeepsItsFrameAndQuitsWhenClosed registers into it and a later test would
    // otherwise see those services.
    void cleanup() { PlatformServices::instance().clear(); }

    void servicesRegisteredInTheHostsOrder()
    {
        // A local registry, so the order check sees only what registerDesktopServices adds.
        PlatformServices services;
        registerDesktopServices(services);
        QCOMPARE(services.names(),
                 (QStringList{"AudioPlayer", "FileSelector", "PreferenceStore", "ImageCache", "UrlLauncher",
                              "CredentialStore"}));
        // No cropper: asking for one is a missing implementation, nothing else.
        bool missing = false;
        try {
            // Asking for an unregistered service throws, and the test passes only if the error
            // names the cropper itself.
            services.get<QObject>(PlatformServices::imageCropper);
        } catch (const MissingPlatformImplementation &error) {
            missing = error.service() == PlatformServices::imageCropper;
        }
        QVERIFY(missing);
        // A player is made only when asked for, and plays nothing by itself;
        // Qt Multimedia comes with it, not with the app.
        QVERIFY(!multimediaLoaded());
        // The registered entry is a factory: calling it builds the player, and only after that
        // call must the library be mapped.
        const auto player = (*services.get<AudioPlayerFactory>(PlatformServices::audioPlayer))();
        QVERIFY(player);
        QVERIFY(!player->playing());
        QVERIFY(multimediaLoaded());
    }

    // Without its module there is no player (the sound fails with its
    // message), and nothing breaks.
    void noPlayerWithoutItsModule()
    {
        QTemporaryDir empty;
        // ignoreMessage turns the expected warning into part of the test instead of a failure.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no audio player"));
        QVERIFY(!loadAudioPlayer(empty.filePath("MorvaneAudio")));
    }

    void oneWindowThatKeepsItsFrameAndQuitsWhenClosed()
    {
        TestEnvironment env;
        registerDesktopServices(PlatformServices::instance());
        AppEngine engine;
        QVERIFY(engine.load());
        // Loading must yield exactly one root object, and that object must be a QQuickWindow.
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        QVERIFY(window);
        QCOMPARE(engine.rootObjects().size(), 1);
        QCOMPARE(window->title(), QStringLiteral("Morvane"));
        const QSize frame(1280, 800);
        QCOMPARE(window->size(), frame);
        // The phone layout stays reachable.
        QVERIFY(window->minimumWidth() < 768);
        QVERIFY(QTest::qWaitForWindowExposed(window, scaledMs(5000)));
        // The frame is checked again once the login page exists, so a resize while the page shows
        // up would fail the test.
        QTRY_VERIFY(window->findChild<QObject *>(QStringLiteral("loginPage")));
        QCOMPARE(window->size(), frame);

        // Closing the last window is what has to end exec below, and that depends on this setting.
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        // The close is queued, so it runs inside exec.
        QTimer::singleShot(0, window, &QWindow::close);
        // If the close does not quit the loop within 5 seconds, the guard marks a timeout and
        // exits with 1, and the test fails instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        bool timedOut = false;
        connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        guard.start(5000);
        // Returns 0 from the quit that the close triggers, or 1 from the guard.
        const int status = QCoreApplication::exec();
        QVERIFY(!timedOut);
        QCOMPARE(status, 0);
    }
};

QTEST_MAIN(DesktopHostTest)
#include "tst_desktop_host.moc"
