#pragma once

#include "ApiException.h"
#include "BodyParser.h"
#include "Json.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace morvane::fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// An input is a body as it arrives: its bytes up to the last NUL (all of
// them when it has none), then the sizes of the pieces they arrive in, two
// bytes each, taken in turn. JSON holds no raw NUL, so the split costs the
// readers nothing. Without a NUL the sizes are read from the body's own last
// bytes, backwards, so every input arrives in pieces the fuzzer can change.
struct Arrival
{
    QByteArray body;
    QList<qsizetype> pieces;
};

inline Arrival arrivalOf(const uint8_t *data, size_t size)
{
    Arrival arrival;
    const QByteArray input = bytesOf(data, size);
    const qsizetype split = input.lastIndexOf('\0');
    arrival.body = split < 0 ? input : input.left(split);
    const auto size16 = [&](qsizetype at) { return 1 + (uint8_t(input[at]) | uint8_t(input[at + 1]) << 8) % 16384; };
    for (qsizetype at = split + 1; split >= 0 && at + 1 < input.size(); at += 2)
        arrival.pieces.append(size16(at));
    for (qsizetype at = input.size() - 2; split < 0 && at >= 0 && arrival.pieces.size() < 32; at -= 2)
        arrival.pieces.append(size16(at));
    return arrival;
}

// Reads `bytes` as the client reads a body, in the pieces of `arrival`; a
// cut that changes what is read, or what is not, is a fault.
inline std::optional<json::value> readInPieces(const QByteArray &bytes, const Arrival &arrival)
{
    BodyParser parser;
    qsizetype next = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype piece =
            arrival.pieces.isEmpty() ? bytes.size() : arrival.pieces.at(next++ % arrival.pieces.size());
        parser.write(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        at += piece;
    }
    std::optional<json::value> parsed = parser.finish();
    const std::optional<json::value> whole = json::parse(bytes);
    // Compared as text: a number like 0e600 reads as NaN, which is unequal
    // to itself however it was read.
    if (parsed.has_value() != whole.has_value()
        || (parsed && boost::json::serialize(*parsed) != boost::json::serialize(*whole)))
        __builtin_trap();
    return parsed;
}

// A reply body as the client decodes it, arrived in pieces: JSON when it
// parses, else the text (as a failed reply's body is kept).
inline json::value bodyOf(const Arrival &arrival)
{
    if (auto parsed = readInPieces(arrival.body, arrival))
        return std::move(*parsed);
    if (!arrival.body.isEmpty())
        return json::fromQString(QString::fromUtf8(arrival.body));
    return nullptr;
}

inline json::value bodyOf(const uint8_t *data, size_t size)
{
    return bodyOf(arrivalOf(data, size));
}

// A text as a reply's field carries it: the input's text inside a reply
// read in its pieces, or the text itself where it cannot be JSON.
inline QString textOf(const uint8_t *data, size_t size)
{
    const Arrival arrival = arrivalOf(data, size);
    const boost::json::string text(arrival.body.constData(), size_t(arrival.body.size()));
    const std::optional<json::value> reply =
        readInPieces("{\"data\":" + QByteArray::fromStdString(boost::json::serialize(text)) + "}", arrival);
    if (const json::value *field = reply ? json::field(*reply, "data") : nullptr; field && field->is_string())
        return json::toQString(field->get_string());
    return QString::fromUtf8(arrival.body);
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
    const json::value body = bodyOf(data, size);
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
