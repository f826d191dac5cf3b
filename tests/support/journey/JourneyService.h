#pragma once

#include "server/FakeService.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace morvane::test {

// How one request fails.
enum class Fault { Closed, ServerError, Timeout };

// One learner of the journey, as `replies.json` names them.
struct JourneyLearner
{
    QString key;
    QString account;
    QString token;
    QJsonObject values; // what the replies' "@name@" marks become
};

// The replies of a whole journey through the app, one set for every route
// (tests/support/journey/replies.json), served by a fake service. Each reply
// is made for the learner whose session token came with the request (the
// sign-in's for its account), so a reply never carries another learner's
// data; "@origin@" becomes the service's own origin, where every picture is
// a small PNG under "/pics/". The cart keeps the ticks it was sent.
class JourneyService
{
public:
    explicit JourneyService(service::FakeService &service);

    const JourneyLearner &learner(const QString &key) const;
    // "@tag@" and the other marks of `text` filled in for that learner.
    QString forLearner(const QString &text, const QString &learnerKey) const;

    // The next request to `route` ("GET /qsets") fails, once (a closed GET
    // also on Qt's own resend).
    void failOnce(const QString &route, Fault fault);
    // The next reply to `route` is made as usual, then `carry` changes how
    // it travels (in pieces, dripping, cut short, …), once.
    void carryOnce(const QString &route, std::function<void(service::ScriptedReply &)> carry);
    // While down, every request of the API has its connection closed.
    void setDown(bool down) { m_down = down; }
    // From now on the learner's session token is refused (HTTP 401).
    void refuseSession(const QString &learnerKey) { m_refused.insert(learner(learnerKey).token); }
    // Requests to `route` since the start.
    int countOf(const QString &route) const { return m_counts.value(route); }
    // Requests to the API since the start.
    int requestCount() const { return m_requests; }
    // Routes asked for since the last take that the set has no reply for.
    QStringList takeUnscripted() { return std::exchange(m_unscripted, {}); }

private:
    service::ScriptedReply answer(const service::RecordedRequest &request);
    const JourneyLearner *learnerOf(const service::RecordedRequest &request) const;
    QJsonValue fill(const QJsonValue &value, const JourneyLearner *learner) const;

    service::FakeService &m_service;
    QHash<QString, JourneyLearner> m_learners;
    QJsonObject m_shapes;
    // Route → its replies, those with a query first.
    QHash<QString, QList<QJsonObject>> m_replies;
    // Route → its fault and how many requests it still fails.
    QHash<QString, std::pair<Fault, int>> m_faults;
    QHash<QString, std::function<void(service::ScriptedReply &)>> m_carriers;
    QHash<QString, int> m_counts;
    int m_requests = 0;
    QStringList m_unscripted;
    bool m_down = false;
    QSet<QString> m_refused;
    // The cart's ticks as the learner set them, over the replies' own.
    QHash<qint64, bool> m_cartTicks;
    QByteArray m_picture;
};

} // namespace morvane::test
