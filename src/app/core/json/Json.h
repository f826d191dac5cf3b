#pragma once

#include <QString>

#include <boost/json.hpp>

#include <initializer_list>
#include <optional>
#include <stdexcept>

// Small readers over Boost.JSON so that each model states its reading rules
// once: strict readers throw JsonTypeError, lenient ones fall back.
namespace morvane::json {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// A value of the wrong JSON type where a model expects an exact type.
class JsonTypeError : public std::runtime_error
{
public:
    explicit JsonTypeError(const std::string &what)
        : std::runtime_error(what)
    {
    }
};

QString toQString(boost::json::string_view text);
boost::json::string fromQString(const QString &text);

// Parses a whole text; none when it is not JSON.
std::optional<value> parse(const QByteArray &bytes);
QByteArray serialize(const value &v);

// The field, or nullptr when absent.
const value *field(const object &o, std::string_view key);
// The field when `v` is an object holding it, else nullptr.
const value *field(const value &v, std::string_view key);
// The first of `keys` present and not null, or nullptr.
const value *firstPresent(const object &o, std::initializer_list<std::string_view> keys);
// The text under the first of `keys` present and not null; none when all are
// absent; any other kind than text throws JsonTypeError.
std::optional<QString> firstText(const object &o, std::initializer_list<std::string_view> keys);

// The object under `key`, or nullptr when absent or not an object.
const object *objectField(const value &v, std::string_view key);

// --- the service envelope {"ok", "code", "msg", "data"} -----------------

// The envelope's `data` (null when the body is no object or has none).
const value &envelopeData(const value &body);
// `data` as an object: absent or null gives an empty object; any other kind
// throws JsonTypeError.
const object &envelopeObject(const value &body);
// A `data` value read as an object the same way.
const object &objectOrEmpty(const value &data, std::string_view what);

// --- lenient readers (nullptr or the wrong kind gives none) -------------

// A JSON integer (an integral number such as 130, not 130.0).
std::optional<qint64> asInteger(const value *v);
// A JSON integer, or a text holding a decimal integer.
std::optional<qint64> asIntegerOrText(const value *v);
// Any number, integral or not, truncated toward zero; or numeric text.
std::optional<qint64> asIntegerLoose(const value *v);
std::optional<double> asNumber(const value *v);
// A number or a text holding a number.
std::optional<double> asNumberOrText(const value *v);
// A boolean; a number (non-zero is true); the texts "true"/"1", "false"/"0".
std::optional<bool> asBoolLoose(const value *v);
// A JSON boolean only.
std::optional<bool> asBool(const value *v);
// A JSON string only.
std::optional<QString> asString(const value *v);
// The text form of any value: strings as they are, numbers and booleans as
// written, null as none, objects and arrays serialised.
std::optional<QString> textOf(const value *v);

inline qint64 intOr(const value *v, qint64 fallback)
{
    return asIntegerOrText(v).value_or(fallback);
}
inline QString textOr(const value *v, const QString &fallback = {})
{
    return textOf(v).value_or(fallback);
}

// --- strict readers (throw JsonTypeError) --------------------------------

qint64 requireInteger(const object &o, std::string_view key);
QString requireString(const object &o, std::string_view key);
// As requireString, without copying the text out of the document.
boost::json::string_view requireStringView(const object &o, std::string_view key);
bool requireBool(const object &o, std::string_view key);
const object &requireObject(const value &v, std::string_view what);
const array &requireArray(const object &o, std::string_view key);
// Absent or null gives none; any other kind than the expected one throws.
std::optional<QString> optionalString(const object &o, std::string_view key);
// As optionalString, without copying the text out of the document.
std::optional<boost::json::string_view> optionalStringView(const object &o, std::string_view key);
std::optional<qint64> optionalInteger(const object &o, std::string_view key);
std::optional<bool> optionalBool(const object &o, std::string_view key);
std::optional<double> optionalNumber(const object &o, std::string_view key);
// A list or an object, or nullptr when absent or null; any other kind throws.
const array *optionalArray(const object &o, std::string_view key);
const object *optionalObject(const object &o, std::string_view key);

} // namespace morvane::json
