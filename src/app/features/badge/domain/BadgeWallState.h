/*
 * The four phases of the badge wall as one variant: not started, loading, loaded with badges and
 * counts, or failed with a message.
 */
#pragma once

#include "features/badge/data/models/Badge.h"

#include <QList>
#include <QString>

#include <variant>

namespace morvane {

struct BadgeWallInitial
{
};
struct BadgeWallLoading
{
};
struct BadgeWallLoaded
{
    QList<Badge> badges;
    BadgeStats stats;
};
struct BadgeWallError
{
    QString message;
};

using BadgeWallState = std::variant<BadgeWallInitial, BadgeWallLoading, BadgeWallLoaded, BadgeWallError>;

} // namespace morvane
