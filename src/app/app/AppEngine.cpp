#include "app/AppEngine.h"

#include "core/router/AppRouterProvider.h"
#include "core/router/RouteTable.h"
#include "app/CoverImageProvider.h"
#include "app/DeferredCredentialStore.h"
#include "app/ImageCache.h"
#include "app/OwnEnvironment.h"
#include "core/constants/BuildInfo.h"
#include "core/platform/PlatformServices.h"
#include "core/state/RootScope.h"
#include "features/preferences/presentation/providers/PreferenceProviders.h"
#include "l10n/ToolkitTranslations.h"
#include "shared/theme/ThemeSupport.h"

#include <QCoro/QCoroQml>

#include <QFont>
#include <QLoggingCategory>
#include <QQmlError>
#include <QUrl>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTimer>

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace morvane {

namespace {

Q_LOGGING_CATEGORY(lcPictures, "Pictures")

// A picture from the network (or made from one) that could not be loaded:
// the item shows its fallback. A bundled one that cannot be is a fault.
bool isUnfetchedPicture(const QObject *object)
{
    if (!object || !object->inherits("QQuickImageBase"))
        return false;
    const QString scheme = object->property("source").toUrl().scheme();
    return scheme == u"http" || scheme == u"https" || scheme == u"image";
}

// Prints the engine's warnings as the engine itself would, but for a picture
// that could not be fetched, which the log tells only at debug level.
void printWarnings(const QList<QQmlError> &warnings)
{
    for (const QQmlError &warning : warnings) {
        if (isUnfetchedPicture(warning.object())) {
            qCDebug(lcPictures).noquote() << warning.toString();
            continue;
        }
        const QByteArray file = warning.url().toString().toUtf8();
        QMessageLogger logger(file.constData(), warning.line(), nullptr);
        switch (warning.messageType()) {
        case QtDebugMsg:
            logger.debug().noquote().nospace() << warning.toString();
            break;
        case QtInfoMsg:
            logger.info().noquote().nospace() << warning.toString();
            break;
        case QtCriticalMsg:
        case QtFatalMsg:
            logger.critical().noquote().nospace() << warning.toString();
            break;
        case QtWarningMsg:
            logger.warning().noquote().nospace() << warning.toString();
            break;
        }
    }
}

} // namespace

// Once the window has drawn no frame for a moment, the heap's free pages are
// given back. Decoding a cover makes and drops a full-size picture and its
// rows in the loader thread, and glibc keeps what they leave as free but
// resident heap. Mapping such blocks on their own instead (a low
// M_MMAP_THRESHOLD) also maps the buffer the driver makes and drops at every
// swap: each frame then paid an munmap with a TLB flush on every core, a
// third of the render thread while flicking a list.
void AppEngine::trimHeapWhenSettled(QQuickWindow *window)
{
#ifdef __GLIBC__
    if (!window)
        return;
    auto *settled = new QTimer(window);
    settled->setSingleShot(true);
    settled->setInterval(400);
    QObject::connect(settled, &QTimer::timeout, window, [] { malloc_trim(0); });
    QObject::connect(window, &QQuickWindow::frameSwapped, settled, qOverload<>(&QTimer::start));
#else
    Q_UNUSED(window)
#endif
}

AppEngine::AppEngine()
{
    ThemeSupport::loadBrandFont(QCoreApplication::applicationDirPath());
    configureEngine(*this);
}

void AppEngine::prepareApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Morvane"));
    QGuiApplication::setOrganizationName(QStringLiteral("Morvane"));
    QGuiApplication::setApplicationVersion(buildinfo::appVersion());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    applyDrawingSettings();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Without an explicit family, Han text falls back to Japanese glyph shapes.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

void AppEngine::applyDrawingSettings()
{
    // The scene graph sizes its atlas of small pictures to the screen: 2048 x
    // 1024 on a desktop, 8 MB from the first picture on (main memory under
    // software rendering). 512 x 512 (1 MB) holds icons and small pictures;
    // from 128 pixels on (covers, banners) each gets a texture of its own,
    // as large as the picture.
    //
    // A flat scene with rectangular clips uses neither a depth nor a stencil
    // buffer, yet the window gets both by default: 4 MB for a desktop window.
    // Without them the scene graph draws back to front, as it does for
    // everything translucent.
    //
    // A decoded picture is let go of once its texture is made; Qt Quick would
    // otherwise keep it beside the texture for as long as the picture is
    // cached. Only a second window or a lost scene graph would need it again:
    // the app has one window, whose scene graph stays while it is hidden.
    const std::pair<const char *, const char *> sceneGraph[] = {
        {"QSG_ATLAS_WIDTH", "512"},   {"QSG_ATLAS_HEIGHT", "512"},    {"QSG_ATLAS_SIZE_LIMIT", "128"},
        {"QSG_NO_DEPTH_BUFFER", "1"}, {"QSG_NO_STENCIL_BUFFER", "1"}, {"QSG_TRANSIENT_IMAGES", "1"},
    };
    for (const auto &[name, value] : sceneGraph)
        OwnEnvironment::setDefault(name, value);
    // Hinted glyphs drawn at their size: sharper than distance fields on a
    // desktop screen.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

void AppEngine::configureEngine(QQmlEngine &engine)
{
    installToolkitTranslations();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, printWarnings);
    engine.addImageProvider(QStringLiteral("cover"), new CoverImageProvider);
    // The host's image cache; tests and tools that register none get the same kind.
    static ImageCacheFactory fallback;
    PlatformServices &services = PlatformServices::instance();
    engine.setNetworkAccessManagerFactory(services.has(PlatformServices::imageCache)
                                              ? services.get<ImageCacheFactory>(PlatformServices::imageCache).get()
                                              : &fallback);
    QCoro::Qml::registerTypes();
}

void AppEngine::startUp()
{
    // The preferences request goes out first; the session check starts next
    // and runs alongside it.
    themeModeProvider();
    appRouterProvider();
}

// Home is the page a start opens next: once the session check has found
// the learner, or after the sign-in. Its page's types (the page, the shell,
// every section) load in the engine's loader thread while the window waits
// for the keychain and the service, instead of after, when the page is
// made. Not before the first frame, which they would only delay.
void AppEngine::loadHomeTypesAfterFirstFrame(QQuickWindow *window)
{
    const std::optional<RouteMatch> home = matchLocation(QStringLiteral("/"));
    if (!window || !home)
        return;
    const QUrl page(QStringLiteral("qrc:/Morvane/") + home->route->page);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, page] {
            // Kept by the engine: the router's own load of the page finds it done.
            new QQmlComponent(this, page, QQmlComponent::Asynchronous, this);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

bool AppEngine::load()
{
    startUp();
    QQmlApplicationEngine::load(QUrl(QStringLiteral("qrc:/Morvane/app/TavlixApp.qml")));
    trimHeapWhenSettled(qobject_cast<QQuickWindow *>(rootObjects().value(0)));
    loadHomeTypesAfterFirstFrame(qobject_cast<QQuickWindow *>(rootObjects().value(0)));
    // The session check waits for the desktop's keychain, which opens once
    // the window has its first frame.
    PlatformServices &services = PlatformServices::instance();
    if (services.has(PlatformServices::credentialStore)) {
        const auto store = std::dynamic_pointer_cast<DeferredCredentialStore>(
            services.get<CredentialStore>(PlatformServices::credentialStore));
        if (store)
            store->openAfterFirstFrame(qobject_cast<QQuickWindow *>(rootObjects().value(0)));
    }
    return !rootObjects().isEmpty();
}

} // namespace morvane
