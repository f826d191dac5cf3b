#pragma once

#include "core/json/Json.h"

#include <QDateTime>
#include <QString>

namespace morvane {

// A code a parent's account uses to bind itself to this account, and the
// text its QR code carries.
struct InviteCode
{
    static constexpr qint64 defaultExpiresInSeconds = 600;

    QString code;
    QString qrPayload;
    QDateTime expiresAt;

    // `nowMs` is the moment of reading, the base of "expiresIn".
    static InviteCode fromJson(const json::value &json, qint64 nowMs);
    // Milliseconds left at `nowMs`, never negative.
    qint64 remainingTime(qint64 nowMs) const;

    bool operator==(const InviteCode &other) const = default;
};

// What the confirmation screen shows before a binding is confirmed.
struct BindingConfirmInfo
{
    QString inviteCode;
    QString note; // no screen shows it

    static BindingConfirmInfo fromCode(const QString &code) { return {code, QString()}; }
    bool operator==(const BindingConfirmInfo &other) const = default;
};

} // namespace morvane
