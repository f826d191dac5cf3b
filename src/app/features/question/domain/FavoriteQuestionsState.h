/*
 * Holds the favourite-question list as one of four states in a std::variant: nothing asked yet,
 * loading, a loaded list, or an error message. The loaded state keeps the items gathered so far
 * and changes only through copyWith, which returns a new value and leaves the old one untouched.
 */
#pragma once

#include "features/question/data/QuestionRepository.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace morvane {

// The learner's favourite questions, page by page.
struct FavoriteQuestionsInitial
{
};
struct FavoriteQuestionsLoading
{
};
struct FavoriteQuestionsLoaded
{
    QList<FavoriteQuestionItem> items;
    int total = 0;
    int page = 1; // the last page loaded
    bool hasMore = false;
    bool isLoadingMore = false;

    // Each field left as nullopt keeps the current value in copyWith, while a set field replaces
    // it, so a caller passes only what changed.
    struct Changes
    {
        std::optional<QList<FavoriteQuestionItem>> items = std::nullopt;
        std::optional<int> total = std::nullopt;
        std::optional<int> page = std::nullopt;
        std::optional<bool> hasMore = std::nullopt;
    };
    FavoriteQuestionsLoaded copyWith(bool loadingMore) const { return copyWith(loadingMore, Changes{}); }
    // Always sets isLoadingMore to the given flag, even with no changes. So copyWith(true) marks a
    // further page as in progress and keeps the list, and copyWith(false, {.items = more, .page =
    // 3}) ends it with the new list and page.
    FavoriteQuestionsLoaded copyWith(bool loadingMore, Changes changes) const
    {
        FavoriteQuestionsLoaded copy = *this;
        copy.isLoadingMore = loadingMore;
        // The items are moved out of the changes, which the method takes by value, so the caller's
        // own list is not emptied.
        if (changes.items)
            copy.items = std::move(*changes.items);
        if (changes.total)
            copy.total = *changes.total;
        if (changes.page)
            copy.page = *changes.page;
        if (changes.hasMore)
            copy.hasMore = *changes.hasMore;
        return copy;
    }
};
struct FavoriteQuestionsError
{
    QString message;
};
using FavoriteQuestionsState =
    std::variant<FavoriteQuestionsInitial, FavoriteQuestionsLoading, FavoriteQuestionsLoaded, FavoriteQuestionsError>;

} // namespace morvane
