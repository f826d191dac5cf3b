#pragma once

#include "features/home/data/models/HomeModels.h"

#include <QString>

#include <variant>

namespace morvane {

struct HomeInitial
{
};

// loadHomeData is running.
struct HomeLoading
{
};

struct HomeLoaded
{
    HomePayload payload;
    qint64 unreadCount = 0;

    HomeLoaded copyWith(HomePayload next) const { return {std::move(next), unreadCount}; }
};

// The last load failed; the page never shows the message.
struct HomeError
{
    QString message;
};

using HomeState = std::variant<HomeInitial, HomeLoading, HomeLoaded, HomeError>;

} // namespace morvane
