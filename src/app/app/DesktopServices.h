#pragma once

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

// Hands the registered services to the parts of the app that use them.
void useRegisteredServices(const PlatformServices &services);

} // namespace morvane
