#pragma once

#include "server/FakeService.h"

#include <QByteArray>
#include <QString>

// Pictures the demo draws in code, so it needs no files.
namespace morvane::demo {

// A PNG of 8-bit RGB rows, `width` * 3 bytes each, top row first.
QByteArray encodePng(int width, int height, const QByteArray &rgbRows);
// A QR code of `text`, black on white with a quiet zone, `scale` px a module.
QByteArray qrPng(const QString &text, int scale = 8);
// A PNG reply, cached by the browser for a day.
service::ScriptedReply pngReply(const QByteArray &png);

} // namespace morvane::demo
