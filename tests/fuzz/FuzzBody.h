#pragma once

#include "Json.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace morvane::fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A reply body as the client decodes it: JSON when it parses, else the text.
inline json::value bodyOf(const QByteArray &raw)
{
    if (auto parsed = json::parse(raw))
        return std::move(*parsed);
    if (!raw.isEmpty())
        return json::fromQString(QString::fromUtf8(raw));
    return nullptr;
}

// `data` of an envelope, as Response::data() reads it.
inline const json::value &dataOf(const json::value &body)
{
    static const json::value null;
    const json::value *found = json::field(body, "data");
    return found ? *found : null;
}

// Runs a strict reader: its own type error is the expected answer to bad
// input; anything else escapes and counts as a crash.
template<typename Read>
void readStrict(Read &&read)
{
    try {
        read();
    } catch (const json::JsonTypeError &) {
    }
}

} // namespace morvane::fuzz
