#pragma once

#include <QDateTime>

#include <string_view>

namespace morvane {

// The same value as QDateTime::fromString(text, Qt::ISODateWithMs) (invalid
// when unreadable), from UTF-8 text. The shape the service sends,
// "2027-06-30T23:59:59.000+08:00", is read without building a QString; every
// other text goes to Qt's own parser.
QDateTime parseIsoDateTime(std::string_view text);

} // namespace morvane
