/*
 * Encodes PNG images by hand from raw RGB rows, and draws QR codes with libqrencode into such rows
 * first. encodePng prefixes each row with a filter byte, compresses the image data, and wraps it
 * in the signature and CRC-checked chunks that PNG requires.
 */
#include "DemoPictures.h"

#include <QtEndian>

#include <qrencode.h>

#include <array>

namespace morvane::demo {

namespace {

// The CRC-32 that PNG chunks carry, using a table for the reflected polynomial that is built once
// on first call.
quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// PNG chunk layout: the length counts the data alone, while the CRC covers the type and the data.
QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

} // namespace

QByteArray encodePng(int width, int height, const QByteArray &rgbRows)
{
    QByteArray raw;
    // rgbRows must hold at least width * 3 * height bytes. Each output row is one filter byte
    // followed by width * 3 colour bytes.
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // no filter
        raw.append(rgbRows.mid(qsizetype(y) * width * 3, qsizetype(width) * 3));
    }
    QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height));
    header.append(char(8)); // bit depth
    header.append(char(2)); // truecolour
    header.append(3, '\0'); // compression, filter, interlace
    // qCompress gives a zlib stream behind a 4-byte length.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(raw, 9).mid(4))
        + chunk("IEND", {});
}

QByteArray qrPng(const QString &text, int scale)
{
    // Version 0 lets the library choose the smallest symbol that fits; a null result gives an
    // empty array.
    QRcode *code = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return {};
    constexpr int quiet = 4;
    // A quiet zone of four modules on every side: a 25-module code at scale 8 gives (25 + 8) * 8 =
    // 264 px square.
    const int modules = code->width + 2 * quiet;
    const int size = modules * scale;
    QByteArray rows(qsizetype(size) * size * 3, char(0xFF));
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each module byte marks a dark module, which is painted black over the white
            // fill.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                const qsizetype row = qsizetype((y + quiet) * scale + dy) * size * 3;
                std::fill_n(rows.data() + row + qsizetype((x + quiet) * scale) * 3, scale * 3, char(0));
            }
        }
    }
    // The code is freed only after all modules have been copied into rows.
    QRcode_free(code);
    return encodePng(size, size, rows);
}

service::ScriptedReply pngReply(const QByteArray &png)
{
    service::ScriptedReply reply;
    reply.body = png;
    reply.contentType = "image/png";
    return reply.withHeader("Cache-Control", "max-age=86400");
}

} // namespace morvane::demo
