/*
 * Builds the desktop implementations of the platform services and registers them in
 * PlatformServices. useRegisteredServices then hands the credential store, the preference store
 * and the URL opener to SecureStorage and UrlLauncher, so it must run after registration. The
 * audio player is not built here: its factory finds a module next to the running library and
 * resolves an exported creation function. URLs open with OwnEnvironment::without, so a launched
 * program does not inherit this process's own environment settings.
 */
#include "app/DesktopServices.h"

#include "app/DeferredCredentialStore.h"
#include "app/ImageCache.h"
#include "app/OwnEnvironment.h"
#include "core/platform/AudioPlayer.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/SecureStorage.h"
#include "core/utils/UrlLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <dlfcn.h>

namespace morvane {

namespace {
Q_LOGGING_CATEGORY(lcAudio, "Audio")
} // namespace

QString audioModulePath()
{
    // The module lies beside this library: the build's lib folder, the
    // installed one, the bundle's.
    Dl_info info{};
    // dladdr is given this function's own address. It returns 0 when that address lies in no
    // loaded object, and then an empty path comes back.
    if (dladdr(reinterpret_cast<const void *>(&audioModulePath), &info) == 0 || !info.dli_fname)
        return {};
    // For example, a library at /opt/m/lib/libx.so yields "/opt/m/lib/MorvaneAudio".
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/MorvaneAudio");
}

std::unique_ptr<AudioPlayer> loadAudioPlayer(const QString &modulePath)
{
    // QLibrary leaves the module loaded: the players run its code.
    QLibrary module(modulePath);
    using Create = AudioPlayer *(*)();
    // resolve loads the module if needed. It gives null when the module or the symbol is missing,
    // and errorString then says why.
    const auto create = reinterpret_cast<Create>(module.resolve("morvaneCreateAudioPlayer"));
    if (!create) {
        qCWarning(lcAudio) << "no audio player:" << module.errorString();
        return nullptr;
    }
    // The unique_ptr takes ownership of the raw pointer the module's function returns.
    return std::unique_ptr<AudioPlayer>(create());
}

void registerDesktopServices(PlatformServices &services)
{
    // The lambda runs only when the factory is called, so registering the services loads no audio
    // code.
    services.add(PlatformServices::audioPlayer,
                 std::make_shared<AudioPlayerFactory>([] { return loadAudioPlayer(audioModulePath()); }));
    services.add(PlatformServices::fileSelector, std::make_shared<FileSelection>());
    // The entry is stored as the interface pointer, which is the type useRegisteredServices reads
    // back with get<PreferenceStore>.
    services.add(PlatformServices::preferenceStore,
                 std::shared_ptr<PreferenceStore>(std::make_shared<SettingsPreferenceStore>()));
    services.add(PlatformServices::imageCache, std::make_shared<ImageCacheFactory>());
    services.add(PlatformServices::urlLauncher, std::make_shared<UrlLauncher::Opener>([](const QUrl &url) {
                     // Capturing url by reference is fine because without() calls start before it
                     // returns.
                     return OwnEnvironment::without([&] { return QDesktopServices::openUrl(url); });
                 }));
    services.add(PlatformServices::credentialStore,
                 std::shared_ptr<CredentialStore>(std::make_shared<DeferredCredentialStore>(
                     std::make_shared<KeychainCredentialStore>(QStringLiteral("Morvane")))));
}

void useRegisteredServices(const PlatformServices &services)
{
    // Both stores are needed; if either one is missing, SecureStorage is not installed at all.
    if (services.has(PlatformServices::credentialStore) && services.has(PlatformServices::preferenceStore)) {
        SecureStorage::install(services.get<CredentialStore>(PlatformServices::credentialStore),
                               services.get<PreferenceStore>(PlatformServices::preferenceStore));
    }
    if (services.has(PlatformServices::urlLauncher))
        UrlLauncher::setOpener(*services.get<UrlLauncher::Opener>(PlatformServices::urlLauncher));
}

} // namespace morvane
