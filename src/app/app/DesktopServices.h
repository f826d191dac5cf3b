#pragma once

#include "core/platform/AudioPlayer.h"
#include "core/platform/PlatformServices.h"

#include <QStringList>

namespace morvane {

// What the file selector needs to know: the picker itself is the platform's
// own open panel (Qt Quick Dialogs' FileDialog), limited to pictures.
struct FileSelection
{
    QStringList imageNameFilters{QStringLiteral("图片 (*.png *.jpg *.jpeg *.webp *.bmp *.gif)")};
};

// Registers the desktop's native services in the host's order: audio player,
// file selector, preference store, image cache, URL launcher, credential
// store. Nothing else: the image cropper stays missing.
void registerDesktopServices(PlatformServices &services);

// The read-aloud player comes from a module loaded with the first sound
// (Qt Multimedia and the libraries under it stay out of start-up). Without
// the module there is no player, and the sound fails with its message.
QString audioModulePath();
std::unique_ptr<AudioPlayer> loadAudioPlayer(const QString &modulePath);

// Hands the registered services to the parts of the app that use them.
void useRegisteredServices(const PlatformServices &services);

} // namespace morvane
