/*
 * Fetches question sets from the service and turns their payloads into models. List, join and
 * resume take one request each. Detail takes two, "/qsets/detail" then "/qsets/items", and merges
 * them: the items' title, membership and questions win, and the detail's are kept where the items
 * give nothing. The items payload is rewritten item by item into question objects, so one question
 * parser serves both sources. The parsers throw on shape errors in required fields; only client
 * failures of the second detail request are absorbed.
 */
#include "features/qset/data/QSetRepository.h"

#include "core/json/JsonPage.h"
#include "core/network/ApiClient.h"

namespace morvane {

namespace {

using json::optionalArray;
using json::optionalObject;

QList<QSetQuestion> readQuestions(const json::array &list)
{
    QList<QSetQuestion> questions;
    // Reserving the array's size avoids regrowth; every element is parsed and none is skipped.
    questions.reserve(qsizetype(list.size()));
    for (const json::value &element : list)
        questions.append(QSetQuestion::fromJson(element));
    return questions;
}

void copyIfPresent(const json::object &from, json::object &to, std::string_view key)
{
    // An absent key stays absent in the target instead of becoming null.
    if (const json::value *found = json::field(from, key))
        to[key] = *found;
}

QString keyList(const json::object &o)
{
    QStringList keys;
    for (const auto &entry : o)
        keys.append(json::toQString(entry.key()));
    // Used for error text only: keys "a" and "b" give "[a, b]".
    return QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QSetListResponse QSetListResponse::fromJson(const json::value &payload, qint64 pageSize)
{
    const json::object &o = json::requireObject(payload, "data");
    QSetListResponse response;
    // The list must be an array; pageOf keeps at most the page size asked for.
    const auto list = json::pageOf(json::requireArray(o, "list"), pageSize);
    response.list.reserve(qsizetype(list.size()));
    for (const json::value &element : list)
        response.list.append(QSet::fromJson(element));
    // Missing counters fall back to a total of 0, page 1 and no next page.
    response.total = json::optionalInteger(o, "total").value_or(0);
    response.page = json::optionalInteger(o, "page").value_or(1);
    response.hasNext = json::optionalBool(o, "hasNext").value_or(false);
    json::optionalInteger(o, "pageSize"); // checked, not kept
    return response;
}

QSetDetailResponse QSetDetailResponse::fromJson(const json::value &payload)
{
    const json::object &o = json::requireObject(payload, "data");
    QSetDetailResponse response;
    const json::object *own = optionalObject(o, "qset");
    // The set may come nested under "qset" or be the payload itself.
    response.qset = QSet::fromJson(own ? json::value(*own) : payload);
    const json::array *list = optionalArray(o, "questions");
    // "items" is read only when "questions" gives no array.
    if (!list)
        list = optionalArray(o, "items");
    if (list)
        response.questions = readQuestions(*list);
    return response;
}

std::optional<qint64> QSetItemsResponse::toInt(const json::value *value)
{
    // On a number the loose reader truncates; text never reaches it here.
    return value && value->is_number() ? json::asIntegerLoose(value) : std::nullopt;
}

QSetItemsResponse QSetItemsResponse::fromJson(const json::value &payload)
{
    const json::object &o = json::requireObject(payload, "data");
    // Read once, before the loop, for the isCurrent fallback.
    const std::optional<qint64> currentItemId = toInt(json::field(o, "currentItemId"));
    QSetItemsResponse response;
    response.title = json::optionalString(o, "title").value_or(QString());
    response.joined = json::optionalBool(o, "joined").value_or(false);

    const json::array *list = optionalArray(o, "items");
    if (!list)
        return response;
    for (const json::value &element : *list) {
        const json::object *item = element.if_object();
        // Items that are not objects are skipped without error.
        if (!item)
            continue;
        // The question id is preferred over the item's own id.
        json::object question;
        std::optional<qint64> id = toInt(json::field(*item, "questionId"));
        if (!id)
            id = toInt(json::field(*item, "id"));
        // An item with neither id gets id 0.
        question["id"] = id.value_or(0);
        for (const auto key : {"itemId", "title", "requiredFlag", "submitCount", "firstAcTime", "displayOrder"})
            copyIfPresent(*item, question, key);
        const json::value *difficulty = json::field(*item, "difficulty");
        // A missing difficulty becomes empty text and a missing finished becomes false, so the
        // question parser always finds both.
        question["difficulty"] = difficulty ? *difficulty : json::value("");
        const json::value *finished = json::field(*item, "finished");
        question["finished"] = finished ? *finished : json::value(false);
        if (auto current = json::optionalBool(*item, "isCurrent")) {
            question["isCurrent"] = *current;
        } else {
            const std::optional<qint64> itemId = toInt(json::field(*item, "itemId"));
            // Without an explicit flag, an item is current when its itemId equals the payload's
            // currentItemId. With currentItemId 7, itemId 7 is current, while itemId 8 or a
            // missing itemId is not; with no currentItemId, no item is current.
            question["isCurrent"] = currentItemId.has_value() && itemId == currentItemId;
        }
        response.items.append(QSetQuestion::fromJson(question));
    }
    return response;
}

JoinQSetResponse JoinQSetResponse::fromJson(const json::value &body)
{
    // The whole body, not only its data, must be an object.
    const json::object &o = json::requireObject(body, "body");
    JoinQSetResponse response;
    response.ok = json::optionalBool(o, "ok").value_or(false);
    if (const json::object *data = optionalObject(o, "data")) {
        // needInviteCode is read only when data is an object; otherwise it stays false.
        response.needInviteCode = json::optionalBool(*data, "needInviteCode").value_or(false);
        // Checked, not kept.
        json::optionalBool(*data, "joined");
        json::optionalInteger(*data, "qsetId");
    }
    response.msg = json::optionalString(o, "msg");
    return response;
}

ResumeQSetResponse ResumeQSetResponse::fromJson(const json::value &payload)
{
    const json::object &o = json::requireObject(payload, "data");
    ResumeQSetResponse response;
    response.questionId = json::optionalInteger(o, "questionId");
    // qsetId is required and throws when missing, while questionId may be absent.
    response.qsetId = json::requireInteger(o, "qsetId");
    return response;
}

QVariant ResumeQSetResponse::questionIdValue() const
{
    // An absent question id reaches QML as null rather than 0.
    return questionId ? QVariant(*questionId) : QVariant::fromValue(nullptr);
}

QSetRepository::QSetRepository(ApiClient &client)
    : m_client(client)
{
}

json::object QSetRepository::extractDataMap(const json::value &body)
{
    const json::object *o = body.if_object();
    if (!o)
        return {};
    // {"data": {...}} gives the inner object, while {"data": 5} gives the whole body.
    if (const json::object *data = json::objectField(body, "data"))
        return *data;
    return *o;
}

QSet QSetRepository::mergeQsetFromItems(const QSet &qset, const QSetItemsResponse &items)
{
    // joined always comes from the items; the title only when the items give a non-empty one.
    QSetChanges changes{.joined = items.joined};
    if (!items.title.isEmpty())
        changes.title = items.title;
    return qset.copyWith(changes);
}

QCoro::Task<QSetListResponse> QSetRepository::getQSets(const QSetQuery &query)
{
    ApiClient::Query arguments;
    // Empty query text sends no "q", while joinedOnly, page and pageSize are always sent.
    if (query.query && !query.query->isEmpty())
        arguments.append({QStringLiteral("q"), *query.query});
    if (query.difficulty)
        arguments.append({QStringLiteral("difficulty"), QString::number(*query.difficulty)});
    arguments.append(
        {QStringLiteral("joinedOnly"), query.joinedOnly ? QStringLiteral("true") : QStringLiteral("false")});
    arguments.append({QStringLiteral("page"), QString::number(query.page)});
    arguments.append({QStringLiteral("pageSize"), QString::number(query.pageSize)});
    QCoro::Task<Response> reply = m_client.get(QStringLiteral("/qsets"), std::move(arguments));
    // This function is no coroutine itself: it builds the request and returns the task that awaits
    // and parses the reply.
    return readList(std::move(reply), query.pageSize);
}

QCoro::Task<QSetListResponse> QSetRepository::readList(QCoro::Task<Response> reply, qint64 pageSize)
{
    const Response response = co_await reply;
    co_return QSetListResponse::fromJson(response.data(), pageSize);
}

QCoro::Task<QSetDetailResponse> QSetRepository::getQSetDetail(qint64 id)
{
    // The repository may be gone when the first reply arrives (signed out).
    ApiClient &client = m_client;
    const ApiClient::Query arguments{{QStringLiteral("id"), QString::number(id)}};
    const Response detailReply = co_await client.get(QStringLiteral("/qsets/detail"), arguments);
    // A failure of the first request or of its parse propagates, and no items request is made
    // then.
    QSetDetailResponse detail = QSetDetailResponse::fromJson(extractDataMap(detailReply.body));

    // A failed items request keeps the detail; a reply of the wrong shape
    // (not the client's error) still fails the call.
    std::optional<Response> itemsReply;
    // Only the client's RequestError and ApiException are absorbed; any other exception still
    // fails the call.
    try {
        itemsReply = co_await client.get(QStringLiteral("/qsets/items"), arguments);
    } catch (const RequestError &) {
    } catch (const ApiException &) {
    }
    if (!itemsReply)
        co_return detail;

    const json::object payload = extractDataMap(itemsReply->body);
    const json::value *items = json::field(payload, "items");
    // An items reply without a list is tolerated only when the detail already brought questions.
    if (!items || !items->is_array()) {
        if (!detail.questions.isEmpty())
            co_return detail;
        throw QSetItemsPayloadError(
            ("Invalid /qsets/items payload: expected data.items list, but got keys " + keyList(payload)).toStdString());
    }
    const QSetItemsResponse parsed = QSetItemsResponse::fromJson(payload);
    QSetDetailResponse merged;
    merged.qset = mergeQsetFromItems(detail.qset, parsed);
    // Non-empty items replace the detail's questions entirely; an empty list keeps the detail's.
    merged.questions = parsed.items.isEmpty() ? detail.questions : parsed.items;
    co_return merged;
}

QCoro::Task<JoinQSetResponse> QSetRepository::joinQSet(qint64 id, std::optional<QString> inviteCode)
{
    ApiClient::Query arguments{{QStringLiteral("id"), QString::number(id)}};
    // The invite code is sent only when given; a given empty string is still sent.
    if (inviteCode)
        arguments.append({QStringLiteral("inviteCode"), *inviteCode});
    // The arguments go in the query string of a POST.
    QCoro::Task<Response> reply = m_client.postQuery(QStringLiteral("/qsets/join"), std::move(arguments));
    return readJoin(std::move(reply));
}

QCoro::Task<JoinQSetResponse> QSetRepository::readJoin(QCoro::Task<Response> reply)
{
    const Response response = co_await reply;
    co_return JoinQSetResponse::fromJson(response.body);
}

QCoro::Task<ResumeQSetResponse> QSetRepository::resumeQSet(qint64 id)
{
    ApiClient::Query arguments{{QStringLiteral("id"), QString::number(id)}};
    const Response response = co_await m_client.postQuery(QStringLiteral("/qsets/resume"), std::move(arguments));
    // Parses the reply's data, which must hold qsetId.
    co_return ResumeQSetResponse::fromJson(response.data());
}

} // namespace morvane
