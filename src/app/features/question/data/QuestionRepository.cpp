/*
 * Turns question-service replies into the structs of the header and issues the requests that fetch
 * them. Each request goes through the shared ApiClient, awaits the reply and passes its data to a
 * static fromJson, so the parsing itself never waits. The anonymous helpers read ids, counts and
 * times leniently: numbers, numeric text and ISO dates are all accepted, and a value that cannot
 * be read becomes an empty optional rather than an error. Favourites come in pages of
 * favoritesPageSize, and a page's hasMore is worked out from the reply when the service leaves it
 * out.
 */
#include "features/question/data/QuestionRepository.h"

#include "core/json/JsonPage.h"
#include "core/network/ApiClient.h"
#include "core/utils/ResourceUrl.h"

#include <cmath>
#include <limits>

namespace morvane {

namespace {

// Narrows a 64-bit value to int and gives none rather than a wrapped number: 3000000000 yields
// none, while -5 yields -5.
std::optional<int> fitInt(std::optional<qint64> number)
{
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

// A JSON integer as it is, another number truncated, or text that is a whole
// integer with nothing around it (" 7" gives none); in 64 bits, as ids are.
std::optional<qint64> plainId(const json::value *v)
{
    if (!v)
        return std::nullopt;
    if (auto number = json::asInteger(v))
        return number;
    // The value is truncated toward zero, then the 2^63 bound keeps the cast within qint64; NaN
    // and infinities give none. So 7.9 gives 7 and -7.9 gives -7.
    if (v->is_double()) {
        const double d = std::trunc(v->get_double());
        if (!std::isfinite(d) || std::fabs(d) >= 0x1p63)
            return std::nullopt;
        return qint64(d);
    }
    if (!v->is_string())
        return std::nullopt;
    const QString text = json::toQString(v->get_string());
    // Empty text and text with surrounding space are turned away before parsing; "7x" then fails
    // toLongLong and also gives none, while "42" gives 42.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// The same reading for a count or a page, within int.
std::optional<int> plainInt(const json::value *v)
{
    return fitInt(plainId(v));
}

// Shared by both directions, which differ only in the key of the neighbour's id. An absent or
// unreadable id leaves questionId empty, which marks no neighbour; the value of the has-flag does
// not enter the result. A missing data object reads as empty, so every field comes back empty.
AdjacentQuestionResponse adjacentFrom(const json::value &value, std::string_view idKey, std::string_view hasKey)
{
    const json::object &o = json::objectOrEmpty(value, "data");
    json::optionalBool(o, hasKey);
    return {plainId(json::field(o, idKey)), plainId(json::field(o, "questionSetId")),
            plainInt(json::field(o, "currentOrder"))};
}

// Accepts epoch milliseconds as an integer or a truncated double, or ISO text with optional
// milliseconds; null, absent and unparsable values give none. The 9.0e15 ms bound on doubles keeps
// the cast inside qint64.
std::optional<QDateTime> readFavoritedAt(const json::value *v)
{
    if (!v || v->is_null())
        return std::nullopt;
    if (auto ms = json::asInteger(v))
        return QDateTime::fromMSecsSinceEpoch(*ms);
    if (v->is_double()) {
        const double d = std::trunc(v->get_double());
        if (!std::isfinite(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(d));
    }
    const QDateTime parsed = QDateTime::fromString(json::textOr(v), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // A text with a zone designator or offset is held in UTC, else local.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

json::value questionIdBody(qint64 questionId)
{
    return json::object{{"questionId", questionId}};
}

// Both ids travel as decimal text in the query, for example questionId=12 and questionSetId=3.
ApiClient::Query adjacentQuery(qint64 questionId, qint64 questionSetId)
{
    return {{QStringLiteral("questionId"), QString::number(questionId)},
            {QStringLiteral("questionSetId"), QString::number(questionSetId)}};
}

} // namespace

AdjacentQuestionResponse AdjacentQuestionResponse::fromNextJson(const json::value &value)
{
    return adjacentFrom(value, "nextQuestionId", "hasNextQuestion");
}

AdjacentQuestionResponse AdjacentQuestionResponse::fromPreviousJson(const json::value &value)
{
    return adjacentFrom(value, "preQuestionId", "hasPreQuestion");
}

FavoriteQuestionItem FavoriteQuestionItem::fromJson(const json::object &o)
{
    FavoriteQuestionItem item;
    item.id = plainId(json::field(o, "id")).value_or(0);
    item.title = json::asString(json::field(o, "title")).value_or(QString());
    item.summary = json::asString(json::field(o, "summary")).value_or(QString());
    item.thumbnail = resolveResourceUrl(json::asString(json::field(o, "thumbnail")));
    item.favoritedAt = readFavoritedAt(json::field(o, "favoritedAt"));
    return item;
}

FavoriteQuestionListResponse FavoriteQuestionListResponse::fromJson(const json::value &data, int requestedPage)
{
    FavoriteQuestionListResponse out;
    // The requested page is set first, so a reply whose data is not an object still gives that
    // page, no items, a total of 0 and hasMore false.
    out.page = requestedPage;
    const json::object *o = data.if_object();
    if (!o)
        return out;
    // The items the service sent count, also those past the page's cut.
    int sent = 0;
    bool cut = false;
    if (const json::value *items = json::field(*o, "items"); items && items->is_array()) {
        const json::array &all = items->get_array();
        // Only one page's worth of items is kept, and cut records that the service sent more than
        // that. sent counts every object in the whole array, so it becomes the total when no total
        // field comes.
        const auto page = json::pageOf(all, QuestionRepository::favoritesPageSize);
        for (const json::value &item : page) {
            if (const json::object *entry = item.if_object())
                out.items.append(FavoriteQuestionItem::fromJson(*entry));
        }
        sent = int(std::count_if(all.begin(), all.end(), [](const json::value &item) { return item.is_object(); }));
        cut = page.size() < all.size();
    }
    out.total = plainInt(json::field(*o, "total")).value_or(sent);
    out.page = plainInt(json::field(*o, "page")).value_or(requestedPage);
    const int pageSize = plainInt(json::field(*o, "pageSize")).value_or(QuestionRepository::favoritesPageSize);
    // An explicit hasMore wins. Otherwise, with page 2, pageSize 20 and total 45, 40 < 45 gives
    // true, and page 3 gives 60 < 45, which is false. The product is taken in 64 bits so a large
    // page cannot overflow int.
    if (auto hasMore = json::asBool(json::field(*o, "hasMore")))
        out.hasMore = *hasMore;
    else
        out.hasMore = cut || qint64(out.page) * pageSize < out.total;
    return out;
}

QuestionRepository::QuestionRepository(ApiClient &client)
    : m_client(client)
{
}

QCoro::Task<Question> QuestionRepository::getQuestionDetail(qint64 id)
{
    // Built before the wait: GCC 12 miscompiles brace lists inside co_await.
    ApiClient::Query query{{QStringLiteral("id"), QString::number(id)}};
    const Response response = co_await m_client.get(QStringLiteral("/questions/detail"), std::move(query));
    co_return Question::fromJson(response.data());
}

QCoro::Task<AdjacentQuestionResponse> QuestionRepository::getNextQuestion(qint64 questionId, qint64 questionSetId)
{
    const Response response =
        co_await m_client.get(QStringLiteral("/questions/nextquestion"), adjacentQuery(questionId, questionSetId));
    co_return AdjacentQuestionResponse::fromNextJson(response.data());
}

QCoro::Task<AdjacentQuestionResponse> QuestionRepository::getPreviousQuestion(qint64 questionId, qint64 questionSetId)
{
    const Response response =
        co_await m_client.get(QStringLiteral("/questions/prequestion"), adjacentQuery(questionId, questionSetId));
    co_return AdjacentQuestionResponse::fromPreviousJson(response.data());
}

QCoro::Task<void> QuestionRepository::favoriteQuestion(qint64 questionId)
{
    // Nothing of the reply is used; the task completes once the post has been awaited.
    co_await m_client.post(QStringLiteral("/questions/favorite"), questionIdBody(questionId));
}

QCoro::Task<void> QuestionRepository::unfavoriteQuestion(qint64 questionId)
{
    co_await m_client.post(QStringLiteral("/questions/unfavorite"), questionIdBody(questionId));
}

QCoro::Task<FavoriteQuestionListResponse> QuestionRepository::getFavoriteQuestions(int page)
{
    // The page size sent is always favoritesPageSize, the same size that fromJson cuts the items
    // by and falls back to.
    ApiClient::Query query{{QStringLiteral("page"), QString::number(page)},
                           {QStringLiteral("pageSize"), QString::number(favoritesPageSize)}};
    const Response response = co_await m_client.get(QStringLiteral("/questions/favorites"), std::move(query));
    co_return FavoriteQuestionListResponse::fromJson(response.data(), page);
}

} // namespace morvane
