/*
 * Parses ISO date-times from UTF-8 text in two steps: a reader for the service's fixed-width shape
 * checks each separator by position, reads the digit fields, then an optional three-digit fraction
 * and a zone suffix, and declines anything it does not fully recognise; declined text becomes a
 * QString for Qt's ISODateWithMs parser.
 */
#include "core/utils/IsoDateTime.h"

#include <QString>

#include <optional>

namespace morvane {

namespace {

// The value of count ASCII digits at text[at], or -1.
int digits(std::string_view text, size_t at, size_t count)
{
    // The bounds check comes first, so a text too short gives -1 instead of reading past its end.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "yyyy-MM-ddTHH:mm:ss", an optional ".zzz", then "Z", "±HH:mm" or nothing.
// None for any other shape, and for the cases Qt treats specially (24:00).
std::optional<QDateTime> readCommonShape(std::string_view text)
{
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':'
        || text[16] != ':')
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // Month and day are checked later by QDate::isValid; year 0, hour 24 and second 60 decline
    // here and go to Qt's parser.
    if (year <= 0 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59)
        return std::nullopt;
    size_t at = 19;
    int msec = 0;
    if (at < text.size() && text[at] == '.') {
        msec = digits(text, at + 1, 3);
        // Exactly three fraction digits are read: a fourth digit, as in ".1234", sends the text to
        // Qt's parser.
        if (msec < 0 || (at + 4 < text.size() && text[at + 4] >= '0' && text[at + 4] <= '9'))
            return std::nullopt;
        at += 4;
    }
    Qt::TimeSpec spec = Qt::LocalTime;
    int offset = 0;
    // With no suffix the time stays local; "Z" must be the last character, and an offset must be
    // the last six: "+08:00" gives (8 * 60 + 0) * 60 = 28800 seconds.
    if (at == text.size() - 1 && (text[at] == 'Z' || text[at] == 'z')) {
        spec = Qt::UTC;
    } else if (at + 6 == text.size() && (text[at] == '+' || text[at] == '-') && text[at + 3] == ':') {
        const int offsetHours = digits(text, at + 1, 2), offsetMinutes = digits(text, at + 4, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offset = (text[at] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes) * 60;
        spec = Qt::OffsetFromUTC;
    } else if (at != text.size()) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(hour, minute, second, msec), spec, offset);
}

} // namespace

QDateTime parseIsoDateTime(std::string_view text)
{
    if (auto common = readCommonShape(text))
        return *common;
    return QDateTime::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())), Qt::ISODateWithMs);
}

} // namespace morvane
