#pragma once

#include "ApiException.h"
#include "Json.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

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

// `data` of an envelope, as Response::data() reads it. An input without
// one is read as the data itself: most seeds are a reader's object alone,
// and the readers are the part under test.
inline const json::value &dataOf(const json::value &body)
{
    const json::value *found = json::field(body, "data");
    return found ? *found : body;
}

// A reply as the client receives it: an input without a `data` field is
// taken as the data of a successful envelope, so a seed that is a reader's
// object alone reaches the reader behind the envelope rule.
inline json::value envelopeOf(const json::value &body)
{
    if (json::field(body, "data"))
        return body;
    return json::object{{"ok", true}, {"code", 0}, {"msg", "ok"}, {"data", body}};
}

// Runs `read` on an input as a reply, and again behind a successful
// envelope when it has none.
template<typename Read>
int readAsReplies(const uint8_t *data, size_t size, Read &&read)
{
    const json::value body = bodyOf(bytesOf(data, size));
    read(body);
    if (const json::value reply = envelopeOf(body); reply != body)
        read(reply);
    return 0;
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

// Runs a reader that may also refuse a reply with the client's own error.
template<typename Read>
void readRefusing(Read &&read)
{
    try {
        read();
    } catch (const json::JsonTypeError &) {
    } catch (const ApiException &) {
    }
}

// The objects a reader meets in a reply: `data` itself, the elements of
// `data` when it is a list, and those of the lists it holds under `keys`.
template<typename Visit>
void forEachObject(const json::value &data, std::initializer_list<std::string_view> keys, Visit &&visit)
{
    auto visitList = [&](const json::value *list) {
        if (!list || !list->is_array())
            return;
        for (const json::value &element : list->get_array()) {
            if (const json::object *o = element.if_object())
                visit(*o);
        }
    };
    if (const json::object *o = data.if_object()) {
        visit(*o);
        for (std::string_view key : keys)
            visitList(json::field(*o, key));
    }
    visitList(&data);
}

} // namespace morvane::fuzz
