#pragma once

#include "core/json/Json.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace morvane {

// One system message to the learner, read or unread.
struct NoticeItem
{
    qint64 id = 0;
    QString title;
    std::optional<QString> content; // HTML
    std::optional<QDateTime> publishTime;
    // The digits after the milliseconds when the service sent microseconds
    // ("456" of ".123456"), which QDateTime does not keep.
    QString publishMicros;
    bool read = false;

    // "id" must be a number; anything else throws JsonTypeError.
    static NoticeItem fromJson(const json::value &v);

    // "2024-05-01 20:00:00.000" in `zone`, microseconds appended when sent;
    // empty without a time.
    QString publishTimeText(const QTimeZone &zone) const;
};

} // namespace morvane
