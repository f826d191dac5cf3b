#pragma once

#include "core/json/Json.h"
#include "core/network/RequestError.h"
#include "features/qset/data/models/QSet.h"
#include "features/qset/data/models/QSetQuestion.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <stdexcept>

namespace morvane {

class ApiClient;

// One page of "/qsets". Strict.
struct QSetListResponse
{
    QList<QSet> list;
    qint64 total = 0;
    qint64 page = 1;
    bool hasNext = false;

    // At most `pageSize` sets, the page size asked for.
    static QSetListResponse fromJson(const json::value &payload, qint64 pageSize);
};

// A set with its questions, from "/qsets/detail" (and merged with "/qsets/items").
struct QSetDetailResponse
{
    QSet qset;
    QList<QSetQuestion> questions;

    static QSetDetailResponse fromJson(const json::value &payload);
};

// The payload of "/qsets/items": every item is rewritten into a question
// object before it is read, so `completed` comes from "finished" alone and
// `order` from "displayOrder" alone.
struct QSetItemsResponse
{
    QString title;
    bool joined = false;
    QList<QSetQuestion> items;

    static QSetItemsResponse fromJson(const json::value &payload);
    // Integers as they are, other numbers truncated; text is not a number here.
    static std::optional<qint64> toInt(const json::value *value);
};

// The whole reply body of "/qsets/join" (not only its payload).
struct JoinQSetResponse
{
    bool ok = false;
    bool needInviteCode = false;
    std::optional<QString> msg;

    static JoinQSetResponse fromJson(const json::value &body);
};

// Where the learner continues in a set the service has just made current.
class ResumeQSetResponse
{
    Q_GADGET
    QML_VALUE_TYPE(resumeQSetResponse)
    Q_PROPERTY(QVariant questionId READ questionIdValue CONSTANT)
    Q_PROPERTY(qint64 qsetId READ qsetIdValue CONSTANT)
public:
    std::optional<qint64> questionId;
    qint64 qsetId = 0;

    static ResumeQSetResponse fromJson(const json::value &payload);

    QVariant questionIdValue() const;
    qint64 qsetIdValue() const { return qsetId; }
    bool operator==(const ResumeQSetResponse &other) const = default;
};

// The items payload was not the shape the detail merge needs.
class QSetItemsPayloadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Arguments of QSetRepository::getQSets; empty query text sends no "q".
struct QSetQuery
{
    std::optional<QString> query = std::nullopt;
    std::optional<int> difficulty = std::nullopt;
    bool joinedOnly = false;
    qint64 page = 1;
    qint64 pageSize = 20;
};

// The one data source for question sets. Holds the shared client and
// nothing else; failures propagate to the caller.
class QSetRepository
{
public:
    explicit QSetRepository(ApiClient &client);

    QCoro::Task<QSetListResponse> getQSets(const QSetQuery &query = {});
    // "/qsets/detail" then "/qsets/items", one after the other, merged.
    QCoro::Task<QSetDetailResponse> getQSetDetail(qint64 id);
    QCoro::Task<JoinQSetResponse> joinQSet(qint64 id, std::optional<QString> inviteCode = std::nullopt);
    QCoro::Task<ResumeQSetResponse> resumeQSet(qint64 id);

    // A body object's "data" when that is an object, else the body itself;
    // a body that is no object gives an empty one.
    static json::object extractDataMap(const json::value &body);
    static QSet mergeQsetFromItems(const QSet &qset, const QSetItemsResponse &items);

private:
    // The coroutines take only values moved in: GCC 12 can destroy a
    // temporary argument of a coroutine twice.
    static QCoro::Task<QSetListResponse> readList(QCoro::Task<Response> reply, qint64 pageSize);
    static QCoro::Task<JoinQSetResponse> readJoin(QCoro::Task<Response> reply);

    ApiClient &m_client;
};

} // namespace morvane

Q_DECLARE_METATYPE(morvane::ResumeQSetResponse)
