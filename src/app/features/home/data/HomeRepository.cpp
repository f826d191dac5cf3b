/*
 * Reads the dashboard's user stats, unread notice count, latest articles and banners from the API.
 * Each call catches every failure, logs it under HomeRepository and returns an empty or zeroed
 * value. Replies are read loosely: integers may come as numbers or as text through readInt.
 * Article lists may be the data array itself or sit under one of several keys.
 */
#include "features/home/data/HomeRepository.h"

#include "core/json/JsonPage.h"
#include "core/network/ApiClient.h"
#include "features/auth/data/UserStatsRequest.h"

#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcHomeRepository, "HomeRepository")

namespace morvane {

namespace {

// Logs the label followed by the failure's text as errorMessage gives it, without quotes.
void logFailure(const char *what, const std::exception_ptr &error)
{
    qCWarning(lcHomeRepository).noquote() << what << errorMessage(error);
}

// The latest articles are one page of this size.
constexpr qint64 latestArticleCount = 6;

// An object's items read in order; items that are no object are skipped.
template<typename T, typename List>
QList<T> readObjects(const List &list)
{
    QList<T> items;
    for (const json::value &element : list) {
        if (element.is_object())
            items.append(T::fromJson(element));
    }
    return items;
}

} // namespace

HomeRepository::HomeRepository(ApiClient &client)
    : m_client(client)
{
}

std::optional<qint64> HomeRepository::readInt(const json::value *value)
{
    // Null and a missing value give none, the same as unreadable text.
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_int64())
        return value->as_int64();
    // Unsigned values above the qint64 maximum give none rather than wrapping.
    if (value->is_uint64())
        return value->as_uint64() <= quint64(std::numeric_limits<qint64>::max())
            ? std::optional(qint64(value->as_uint64()))
            : std::nullopt;
    if (value->is_double()) {
        // Doubles are truncated toward zero, so 3.9 gives 3 and -2.7 gives -2. The 9.2e18 bound
        // lies below 2^63, about 9.22e18, so the cast cannot overflow, and 1e19 gives none.
        const double number = std::trunc(value->as_double());
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
            return std::nullopt;
        return qint64(number);
    }
    const std::optional<QString> text = json::textOf(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Text is trimmed first, so " 42 " gives 42, while "4.5" or "12abc" fail toLongLong and give
    // none.
    const qint64 parsed = text->trimmed().toLongLong(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

qint64 HomeRepository::asInt(const json::value *value)
{
    return readInt(value).value_or(0);
}

QCoro::Task<UserLearningStats> HomeRepository::getUserStats()
{
    ApiClient &client = m_client;
    try {
        // A reply without a data object yields zero streak days and zero solved.
        const Response reply = co_await fetchUserStats(client);
        const json::object *data = json::objectField(reply.body, "data");
        if (!data)
            co_return UserLearningStats{};
        co_return UserLearningStats{asInt(json::field(*data, "streakDays")), asInt(json::field(*data, "todaySolved"))};
    } catch (...) {
        logFailure("Failed to get user stats", std::current_exception());
    }
    co_return UserLearningStats{};
}

QCoro::Task<UnreadCount> HomeRepository::getUnreadCount()
{
    ApiClient &client = m_client;
    try {
        const Response reply = co_await client.get(QStringLiteral("/sysnotice/unread"));
        const json::value *data = json::field(reply.body, "data");
        if (!data || data->is_null())
            co_return UnreadCount{};
        // Non-object data throws into the catch below, which logs it and returns a zero count, as
        // for missing data.
        if (!data->is_object())
            throw json::JsonTypeError("unread count: \"data\" is no object");
        const std::optional<qint64> count = json::optionalInteger(data->get_object(), "count");
        co_return UnreadCount{count.value_or(0)};
    } catch (...) {
        logFailure("Failed to get unread count", std::current_exception());
    }
    co_return UnreadCount{};
}

QCoro::Task<QList<ArticleBrief>> HomeRepository::getLatestArticles()
{
    ApiClient &client = m_client;
    try {
        // Asks for the first page of latestArticleCount items, with both query values sent as
        // text.
        ApiClient::Query query{{QStringLiteral("page"), QStringLiteral("1")},
                               {QStringLiteral("pageSize"), QString::number(latestArticleCount)}};
        const Response reply = co_await client.get(QStringLiteral("/lastnews"), std::move(query));
        const json::value *data = json::field(reply.body, "data");
        const json::value *items = nullptr;
        // data may be the array itself or an object. From an object, the first of list, items and
        // records that is present and not null is taken, even if it is no array; the check below
        // then gives an empty list.
        if (data && data->is_array()) {
            items = data;
        } else if (data && data->is_object()) {
            for (const auto key : {"list", "items", "records"}) {
                const json::value *found = json::field(data->get_object(), key);
                if (found && !found->is_null()) {
                    items = found;
                    break;
                }
            }
        }
        if (!items || !items->is_array())
            co_return QList<ArticleBrief>{};
        // One article that fromJson rejects, such as one without a title, throws into the catch
        // and empties the whole result.
        co_return readObjects<ArticleBrief>(json::pageOf(items->get_array(), latestArticleCount));
    } catch (...) {
        logFailure("Failed to get latest articles", std::current_exception());
    }
    co_return QList<ArticleBrief>{};
}

QCoro::Task<QList<HomeBanner>> HomeRepository::getBanners()
{
    ApiClient &client = m_client;
    try {
        const Response reply = co_await client.get(QStringLiteral("/banner"));
        const json::object *body = reply.body.if_object();
        if (!body)
            co_return QList<HomeBanner>{};
        const json::value *codeValue = json::field(*body, "code");
        const std::optional<qint64> code = readInt(codeValue);
        const json::value *ok = json::field(*body, "ok");
        const bool okAbsent = !ok || ok->is_null();
        // Success is ok true, a code of 200 or 0, or neither ok nor a readable code. So {}
        // succeeds, while {"ok":false} and {"code":500} do not. An unreadable code with no ok
        // counts as absent and succeeds.
        const bool succeeded =
            (ok && ok->is_bool() && ok->get_bool()) || code == 200 || code == 0 || (okAbsent && !code);
        if (!succeeded) {
            qCWarning(lcHomeRepository).noquote() << QStringLiteral("Banner API failed: code=%1")
                                                         .arg(code ? QString::number(*code) : QStringLiteral("null"));
            co_return QList<HomeBanner>{};
        }
        const json::value *data = json::field(*body, "data");
        // Banners are only read from a data array; anything else gives an empty list without a
        // warning.
        if (!data || !data->is_array())
            co_return QList<HomeBanner>{};
        co_return readObjects<HomeBanner>(data->get_array());
    } catch (...) {
        logFailure("Failed to get banners", std::current_exception());
    }
    co_return QList<HomeBanner>{};
}

} // namespace morvane
