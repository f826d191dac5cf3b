/*
 * Helpers over boost::json for reading decoded bodies at several levels of strictness. as* returns
 * nullopt when a value is absent or of the wrong kind, while the *Loose and *OrText variants also
 * accept numbers written as text or as doubles. require* throws JsonTypeError when a value is
 * absent or of the wrong kind. optional* treats absent and null alike as nullopt, but throws for
 * any other wrong kind. envelopeData and envelopeObject read the top-level "data" member.
 */
#include "core/json/Json.h"

#include <cmath>
#include <limits>

namespace morvane::json {

namespace {

std::string keyText(std::string_view key)
{
    return std::string(key);
}

[[noreturn]] void typeError(std::string_view key, const char *expected)
{
    // The message reads, for example, "field 'id' must be an integer".
    throw JsonTypeError("field '" + keyText(key) + "' must be " + expected);
}

std::optional<qint64> integerFromText(const QString &text)
{
    bool ok = false;
    // The text is trimmed and parsed in base 10, so " 42 " gives 42, while "4.2" or "0x10" give
    // nullopt.
    const qint64 number = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

QString toQString(boost::json::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

boost::json::string fromQString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(utf8.constData(), size_t(utf8.size()));
}

std::optional<value> parse(const QByteArray &bytes)
{
    boost::system::error_code error;
    // The error_code overload reports malformed input through error instead of throwing, so bad
    // bytes give nullopt.
    value parsed = boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), error);
    if (error)
        return std::nullopt;
    return parsed;
}

QByteArray serialize(const value &v)
{
    return QByteArray::fromStdString(boost::json::serialize(v));
}

const value *field(const object &o, std::string_view key)
{
    return o.if_contains(key);
}

// A value that is not an object yields nullptr here rather than throwing.
const value *field(const value &v, std::string_view key)
{
    const object *o = v.if_object();
    return o ? o->if_contains(key) : nullptr;
}

// Null counts as absent: for {"a":null,"b":1} with keys a and b, the result is b's 1.
const value *firstPresent(const object &o, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        const value *found = field(o, key);
        if (found && !found->is_null())
            return found;
    }
    return nullptr;
}

std::optional<QString> firstText(const object &o, std::initializer_list<std::string_view> keys)
{
    const value *found = firstPresent(o, keys);
    if (!found)
        return std::nullopt;
    // The message names only the first key, even when a later key supplied the value.
    if (!found->is_string())
        throw JsonTypeError("expected text for \"" + std::string(*keys.begin()) + "\"");
    return toQString(found->get_string());
}

const object *objectField(const value &v, std::string_view key)
{
    const value *found = field(v, key);
    return found ? found->if_object() : nullptr;
}

const value &envelopeData(const value &body)
{
    // The static null outlives the call, so the returned reference stays valid when "data" is
    // absent.
    static const value null;
    const value *found = field(body, "data");
    return found ? *found : null;
}

const object &objectOrEmpty(const value &data, std::string_view what)
{
    static const object empty;
    // Null gives the shared empty object; any other value that is not an object, such as a list,
    // throws naming `what`.
    if (data.is_null())
        return empty;
    if (const object *o = data.if_object())
        return *o;
    typeError(what, "an object");
}

const object &envelopeObject(const value &body)
{
    return objectOrEmpty(envelopeData(body), "data");
}

std::optional<qint64> asInteger(const value *v)
{
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    // A uint64 above the int64 maximum gives nullopt instead of wrapping. Doubles such as 3.0 also
    // give nullopt here.
    if (v->is_uint64() && v->get_uint64() <= uint64_t(std::numeric_limits<qint64>::max()))
        return qint64(v->get_uint64());
    return std::nullopt;
}

std::optional<qint64> asIntegerOrText(const value *v)
{
    if (auto number = asInteger(v))
        return number;
    if (v && v->is_string())
        return integerFromText(toQString(v->get_string()));
    return std::nullopt;
}

std::optional<double> asNumber(const value *v)
{
    if (!v)
        return std::nullopt;
    if (v->is_double())
        return v->get_double();
    if (v->is_int64())
        return double(v->get_int64());
    if (v->is_uint64())
        return double(v->get_uint64());
    return std::nullopt;
}

std::optional<double> asNumberOrText(const value *v)
{
    if (auto number = asNumber(v))
        return number;
    if (v && v->is_string()) {
        bool ok = false;
        // The text is trimmed first, so " 2.5 " gives 2.5.
        const double number = toQString(v->get_string()).trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

std::optional<qint64> asIntegerLoose(const value *v)
{
    if (auto number = asInteger(v))
        return number;
    if (v && v->is_double()) {
        const double d = v->get_double();
        // The bound 9.0e18 lies below the int64 maximum, so the cast cannot overflow. trunc rounds
        // toward zero: 2.7 gives 2 and -2.7 gives -2, while NaN, infinity and 1e19 give nullopt.
        if (std::isfinite(d) && std::fabs(d) < 9.0e18)
            return qint64(std::trunc(d));
        return std::nullopt;
    }
    // Strings go on to integer parsing, so "2.7" written as text gives nullopt even though the
    // number 2.7 gives 2.
    return asIntegerOrText(v);
}

std::optional<bool> asBool(const value *v)
{
    if (v && v->is_bool())
        return v->get_bool();
    return std::nullopt;
}

std::optional<bool> asBoolLoose(const value *v)
{
    if (!v)
        return std::nullopt;
    if (v->is_bool())
        return v->get_bool();
    // Any number works: 0 and 0.0 are false, and 3 or -1 are true.
    if (auto number = asNumber(v))
        return *number != 0;
    if (v->is_string()) {
        // Case and surrounding spaces are ignored, so " TRUE " is true, while "yes" gives nullopt.
        const QString text = toQString(v->get_string()).trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
    }
    return std::nullopt;
}

std::optional<QString> asString(const value *v)
{
    if (v && v->is_string())
        return toQString(v->get_string());
    return std::nullopt;
}

std::optional<QString> textOf(const value *v)
{
    if (!v || v->is_null())
        return std::nullopt;
    if (v->is_string())
        return toQString(v->get_string());
    // A value that is not a string comes back as its JSON text: 5 gives "5", true gives "true",
    // and objects and lists come back as compact JSON.
    return QString::fromStdString(boost::json::serialize(*v));
}

qint64 requireInteger(const object &o, std::string_view key)
{
    // This is strict: 12.0 and "12" both throw.
    if (auto number = asInteger(field(o, key)))
        return *number;
    typeError(key, "an integer");
}

QString requireString(const object &o, std::string_view key)
{
    if (auto text = asString(field(o, key)))
        return *text;
    typeError(key, "text");
}

boost::json::string_view requireStringView(const object &o, std::string_view key)
{
    const value *found = field(o, key);
    if (!found || !found->is_string())
        typeError(key, "text");
    // The view points into the object's own string storage, so it stays valid only while o is
    // alive.
    return found->get_string();
}

bool requireBool(const object &o, std::string_view key)
{
    if (auto flag = asBool(field(o, key)))
        return *flag;
    typeError(key, "a boolean");
}

const object &requireObject(const value &v, std::string_view what)
{
    if (const object *o = v.if_object())
        return *o;
    typeError(what, "an object");
}

const array &requireArray(const object &o, std::string_view key)
{
    const value *found = field(o, key);
    if (found && found->is_array())
        return found->get_array();
    typeError(key, "a list");
}

// The field as the kind `read` gives, or nullptr when absent or null.
template<typename Read>
auto optionalKind(const object &o, std::string_view key, const char *expected, Read read)
{
    const value *found = field(o, key);
    // The operand of decltype is not evaluated, so *found is never dereferenced here; it only
    // names the pointer type to return.
    if (!found || found->is_null())
        return decltype(read(*found))(nullptr);
    if (const auto *kind = read(*found))
        return kind;
    // This is reached when a value is present but read gave null, for example an object where a
    // list was expected.
    typeError(key, expected);
}

const array *optionalArray(const object &o, std::string_view key)
{
    return optionalKind(o, key, "a list or null", [](const value &v) { return v.if_array(); });
}

const object *optionalObject(const object &o, std::string_view key)
{
    return optionalKind(o, key, "an object or null", [](const value &v) { return v.if_object(); });
}

std::optional<boost::json::string_view> optionalStringView(const object &o, std::string_view key)
{
    const value *found = field(o, key);
    if (!found || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        typeError(key, "text or null");
    return boost::json::string_view(found->get_string());
}

std::optional<QString> optionalString(const object &o, std::string_view key)
{
    if (auto text = optionalStringView(o, key))
        return toQString(*text);
    return std::nullopt;
}

std::optional<qint64> optionalInteger(const object &o, std::string_view key)
{
    const value *found = field(o, key);
    if (!found || found->is_null())
        return std::nullopt;
    // Doubles are rejected here, unlike in asIntegerLoose.
    if (auto number = asInteger(found))
        return number;
    typeError(key, "an integer or null");
}

std::optional<bool> optionalBool(const object &o, std::string_view key)
{
    const value *found = field(o, key);
    if (!found || found->is_null())
        return std::nullopt;
    // This is strict: 1 or "true" throw.
    if (!found->is_bool())
        typeError(key, "a boolean or null");
    return found->get_bool();
}

std::optional<double> optionalNumber(const object &o, std::string_view key)
{
    const value *found = field(o, key);
    if (!found || found->is_null())
        return std::nullopt;
    // Integers and doubles are both accepted here, but numeric text throws.
    if (auto number = asNumber(found))
        return number;
    typeError(key, "a number or null");
}

} // namespace morvane::json
