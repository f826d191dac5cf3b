/*
 * Parses a system notice from JSON and accepts either snake_case or camelCase keys for the publish
 * time and the read status. The time may be ISO text, integer milliseconds or a whole-valued
 * double. For text, the digits past the milliseconds are kept apart in publishMicros because
 * QDateTime holds only milliseconds. publishTimeText formats the time in a given zone and appends
 * those digits.
 */
#include "features/notice/data/models/NoticeItem.h"

#include "core/utils/IsoDateTime.h"

#include <QRegularExpression>

#include <cmath>

namespace morvane {

namespace {

// "publish_time", or when absent or null "publishTime".
const json::value *eitherKey(const json::object &o, std::string_view snake, std::string_view camel)
{
    const json::value *value = json::field(o, snake);
    // A snake key that is present but null also falls back to the camel key.
    return value && !value->is_null() ? value : json::field(o, camel);
}

void readPublishTime(const json::value *value, NoticeItem &item)
{
    if (!value)
        return;
    if (const std::optional<QString> text = json::asString(value)) {
        const QDateTime time = parseIsoDateTime(text->toStdString());
        // Text that does not parse leaves both the time and publishMicros untouched.
        if (!time.isValid())
            return;
        item.publishTime = time;
        // Captures the 1 to 3 digits after a three-digit fraction: "12:30:45.123456" gives "456",
        // and ".1234" gives "4", which is padded to "400".
        static const QRegularExpression fraction(QStringLiteral(R"(\d:\d\d\.\d{3}(\d{1,3}))"));
        if (const QRegularExpressionMatch match = fraction.match(*text); match.hasMatch()) {
            const QString micros = match.captured(1).leftJustified(3, QLatin1Char('0'));
            // ".123000" is a whole millisecond: written ".123".
            if (micros != QLatin1String("000"))
                item.publishMicros = micros;
        }
        return;
    }
    if (value->is_int64() || value->is_uint64()) {
        // Integers are milliseconds since the epoch. If asInteger gives none, value_or(0) makes
        // the time the epoch itself.
        item.publishTime = QDateTime::fromMSecsSinceEpoch(json::asInteger(value).value_or(0));
        return;
    }
    if (value->is_double()) {
        const double ms = value->as_double();
        // A whole number of milliseconds within 64 bits; anything else is no time.
        if (std::isfinite(ms) && std::trunc(ms) == ms && std::fabs(ms) < 0x1p63)
            item.publishTime = QDateTime::fromMSecsSinceEpoch(qint64(ms));
    }
}

bool readFlag(const json::value *value)
{
    // Only true, or a number exactly equal to 1, counts as read; a missing value and any other
    // number are unread.
    if (!value)
        return false;
    if (value->is_bool())
        return value->as_bool();
    const std::optional<double> number = json::asNumber(value);
    return number && *number == 1.0;
}

} // namespace

NoticeItem NoticeItem::fromJson(const json::value &v)
{
    const json::object &o = json::requireObject(v, "notice");
    NoticeItem item;
    const json::value *id = json::field(o, "id");
    const std::optional<double> number = json::asNumber(id);
    // The id must be a finite number below 2^63 in magnitude. An int64 is kept exactly and any
    // other number is truncated, so 7.9 gives 7.
    if (!number || !std::isfinite(*number) || std::fabs(*number) >= 0x1p63)
        throw json::JsonTypeError("notice: \"id\" is not a number");
    item.id = id->is_int64() ? id->as_int64() : qint64(std::trunc(*number));
    item.title = json::textOf(json::field(o, "title")).value_or(QString());
    item.content = json::textOf(json::field(o, "content"));
    readPublishTime(eitherKey(o, "publish_time", "publishTime"), item);
    item.read = readFlag(eitherKey(o, "read_status", "readStatus"));
    return item;
}

QString NoticeItem::publishTimeText(const QTimeZone &zone) const
{
    if (!publishTime)
        return {};
    // A time carrying publishMicros "456" becomes, for example, "2024-05-01 20:00:00.123456" in
    // the chosen zone.
    return publishTime->toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + publishMicros;
}

} // namespace morvane
