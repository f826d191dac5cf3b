#pragma once

#include "core/json/Json.h"
#include "features/question/data/models/Question.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace morvane {

class ApiClient;

// The neighbour of a question inside a set; no `questionId` means there is
// none in that direction.
struct AdjacentQuestionResponse
{
    std::optional<qint64> questionId;
    std::optional<qint64> questionSetId;
    std::optional<int> currentOrder;

    static AdjacentQuestionResponse fromNextJson(const json::value &value);
    static AdjacentQuestionResponse fromPreviousJson(const json::value &value);

    bool operator==(const AdjacentQuestionResponse &other) const = default;
};

// One favourite in the learner's list.
struct FavoriteQuestionItem
{
    qint64 id = 0;
    QString title;
    QString summary;
    std::optional<QString> thumbnail;
    std::optional<QDateTime> favoritedAt;

    static FavoriteQuestionItem fromJson(const json::object &o);

    bool operator==(const FavoriteQuestionItem &other) const = default;
};

// One page of favourites.
struct FavoriteQuestionListResponse
{
    QList<FavoriteQuestionItem> items;
    int total = 0;
    int page = 1;
    bool hasMore = false;

    static FavoriteQuestionListResponse fromJson(const json::value &data, int requestedPage);
};

// The question calls of the service: one question, its neighbours in a set,
// and the learner's favourites.
class QuestionRepository
{
public:
    static constexpr int favoritesPageSize = 20;

    explicit QuestionRepository(ApiClient &client);

    QCoro::Task<Question> getQuestionDetail(qint64 id);
    QCoro::Task<AdjacentQuestionResponse> getNextQuestion(qint64 questionId, qint64 questionSetId);
    QCoro::Task<AdjacentQuestionResponse> getPreviousQuestion(qint64 questionId, qint64 questionSetId);
    QCoro::Task<void> favoriteQuestion(qint64 questionId);
    QCoro::Task<void> unfavoriteQuestion(qint64 questionId);
    QCoro::Task<FavoriteQuestionListResponse> getFavoriteQuestions(int page);

private:
    ApiClient &m_client;
};

} // namespace morvane
