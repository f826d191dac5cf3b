/*
 * Fetches learning paths, one path's ability map and a node's bound question sets through the API
 * client, and turns each enveloped reply into models with the static read helpers. getNodeBinds
 * does the most work: it waits for a turn at the binds gate, reads the bind list, fetches each
 * distinct set's detail at the same time to get its title, then pairs each bind with its title.
 * Title lookups turn their own failures into a fallback title. Failures of the path, map and bind
 * requests propagate to the caller.
 */
#include "features/learning_path/data/LearningPathRepository.h"

#include "core/network/ApiClient.h"
#include "features/qset/data/models/QSet.h"

#include <vector>

namespace morvane {

LearningPathRepository::LearningPathRepository(ApiClient &client)
    : m_client(client)
{
}

QList<LearningPathInfo> LearningPathRepository::readPaths(const json::value &body)
{
    // If the reply's data is not an array, the result is an empty list. Items that are not objects
    // are skipped and do not fail the read.
    const json::array *list = json::envelopeData(body).if_array();
    if (!list)
        return {};
    QList<LearningPathInfo> paths;
    for (const json::value &element : *list) {
        if (const json::object *item = element.if_object())
            paths.append(LearningPathInfo::fromJson(*item));
    }
    return paths;
}

LearningPathMapData LearningPathRepository::readMap(const json::value &body, const QString &pathCode)
{
    const json::object *data = json::envelopeData(body).if_object();
    // If the data is not an object, the result is the empty map named after the requested code, so
    // the screen still has a name to show.
    return data ? LearningPathMapData::fromJson(*data) : LearningPathMapData::emptyOf(pathCode);
}

QString LearningPathRepository::fallbackTitle(qint64 id)
{
    return QStringLiteral("题表 %1").arg(id);
}

QString LearningPathRepository::readQSetTitle(const json::value &body, qint64 id)
{
    const json::value &data = json::envelopeData(body);
    if (!data.is_object())
        return fallbackTitle(id);
    // The detail reply holds the set under "qset" beside its questions.
    const json::object *nested = json::objectField(data, "qset");
    try {
        // A model type error becomes the fallback title. Any other exception thrown here goes up
        // to loadQSetTitle, which catches everything.
        return QSet::fromJson(nested ? json::value(*nested) : data).title();
    } catch (const json::JsonTypeError &) {
        return fallbackTitle(id);
    }
}

QCoro::Task<QList<LearningPathInfo>> LearningPathRepository::getPaths()
{
    ApiClient &client = m_client;
    const Response reply = co_await client.get(QStringLiteral("/learningpath/paths"));
    co_return readPaths(reply.body);
}

QCoro::Task<LearningPathMapData> LearningPathRepository::getAbilityMap(QString pathCode)
{
    ApiClient &client = m_client;
    const QString code = std::move(pathCode);
    // Built before the wait: GCC 12 miscompiles brace lists inside co_await.
    ApiClient::Query query{{QStringLiteral("pathCode"), code}};
    const Response reply = co_await client.get(QStringLiteral("/learningpath/map"), std::move(query));
    co_return readMap(reply.body, code);
}

QCoro::Task<QString> LearningPathRepository::loadQSetTitle(ApiClient &client, qint64 id)
{
    // Any failure, whether of the request or of the reply body, ends as the fallback title, so one
    // unreadable set never fails the whole bind list.
    try {
        ApiClient::Query query{{QStringLiteral("id"), QString::number(id)}};
        const Response reply = co_await client.get(QStringLiteral("/qsets/detail"), std::move(query));
        co_return readQSetTitle(reply.body, id);
    } catch (...) {
        co_return fallbackTitle(id);
    }
}

QCoro::Task<QHash<qint64, QString>> LearningPathRepository::loadQSetTitles(ApiClient &client, QList<qint64> ids)
{
    // Tasks start at once, so every request is out before the first wait.
    std::vector<QCoro::Task<QString>> requests;
    requests.reserve(size_t(ids.size()));
    for (const qint64 id : ids)
        requests.push_back(loadQSetTitle(client, id));
    QHash<qint64, QString> titles;
    // Results are collected in the order of the ids. All requests are already in flight, so the
    // total wait is about that of the slowest one.
    for (qsizetype i = 0; i < ids.size(); ++i)
        titles.insert(ids.at(i), co_await std::move(requests[size_t(i)]));
    co_return titles;
}

QCoro::Task<QList<LearningPathNodeBind>> LearningPathRepository::getNodeBinds(qint64 nodeId)
{
    // The pass is held until this coroutine ends, so it covers the bind request and every title
    // lookup that follows it.
    const RequestGate::Pass turn = co_await m_bindsGate.enter();
    ApiClient &client = m_client;
    ApiClient::Query query{{QStringLiteral("nodeId"), QString::number(nodeId)}};
    const Response reply = co_await client.get(QStringLiteral("/learningpath/binds"), std::move(query));
    const json::object *data = json::envelopeData(reply.body).if_object();
    // Binds sit under "list" in the data object. Any other shape reads as no binds.
    const json::value *list = data ? json::field(*data, "list") : nullptr;
    QList<const json::object *> items;
    if (list && list->is_array()) {
        for (const json::value &element : list->get_array()) {
            if (const json::object *item = element.if_object())
                items.append(item);
        }
    }
    // When there are no object items, no title lookup is made and the result is empty.
    if (items.isEmpty())
        co_return {};

    QList<qint64> ids;
    for (const json::object *item : std::as_const(items)) {
        const qint64 id = learningPathJson::readId(*item, "question_set_id");
        // Ids of 0 or below are not looked up, and a repeated id is asked for only once. For
        // example, binds with set ids [7, 7, 0] make a single request, for 7.
        if (id > 0 && !ids.contains(id))
            ids.append(id);
    }
    const QHash<qint64, QString> titles = co_await loadQSetTitles(client, std::move(ids));

    QList<LearningPathNodeBind> binds;
    for (const json::object *item : std::as_const(items)) {
        const qint64 setId = learningPathJson::readId(*item, "question_set_id");
        // Binds whose set id is 0 or below are dropped. Every kept bind's id was looked up, so the
        // map holds a title for it.
        if (setId > 0)
            binds.append(LearningPathNodeBind::fromJson(*item, titles.value(setId)));
    }
    co_return binds;
}

} // namespace morvane
