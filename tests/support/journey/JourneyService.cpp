/*
 * Serves the journey's scripted API from replies.json through the fake service. The constructor
 * loads learners, shapes and per-route replies, then registers a single handler for every GET and
 * POST under /api/v1, and a second handler that answers every /pics/ path with the same small PNG.
 * answer() checks, in this order, the down switch, refused tokens and one-shot faults, then takes
 * the first reply whose query matches. It fills that reply's marks for the learner the request
 * belongs to, and finally lets a one-shot carrier change how it is sent. Counters are bumped for
 * every request, including those that then fail.
 */
#include "support/journey/JourneyService.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

namespace morvane::test {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

// Route keys leave this prefix out: "GET /qsets" stands for GET /api/v1/qsets.
constexpr auto apiPrefix = QLatin1StringView("/api/v1");

QJsonObject readFixture()
{
    // A missing or unparsable file ends the whole test run through qFatal.
    QFile file(QStringLiteral(MORVANE_TESTS_DIR "/support/journey/replies.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        qFatal("the journey's replies are not JSON: %s", qPrintable(error.errorString()));
    return document.object();
}

// Built once per service; every /pics/ path is answered with these same bytes.
QByteArray smallPicture()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0x42, 0x85, 0xF4));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every key of the reply's "query" must equal the request's value, and extra request parameters
// are ignored. A reply with no "query" matches any request. For example, {"query":{"page":"2"}}
// matches only ?page=2.
bool queryMatches(const QJsonObject &reply, const RecordedRequest &request)
{
    const QJsonObject query = reply.value(QStringLiteral("query")).toObject();
    for (auto it = query.begin(); it != query.end(); ++it) {
        if (request.queryValue(it.key()) != it.value().toString())
            return false;
    }
    return true;
}

} // namespace

JourneyService::JourneyService(service::FakeService &service)
    : m_service(service)
    , m_picture(smallPicture())
{
    const QJsonObject fixture = readFixture();
    const QJsonObject learners = fixture.value(QStringLiteral("learners")).toObject();
    for (auto it = learners.begin(); it != learners.end(); ++it) {
        // The learner's whole object becomes its values, so "account" and "token" can also be used
        // as marks.
        const QJsonObject values = it.value().toObject();
        m_learners.insert(it.key(),
                          {it.key(), values.value(QStringLiteral("account")).toString(),
                           values.value(QStringLiteral("token")).toString(), values});
    }
    m_shapes = fixture.value(QStringLiteral("shapes")).toObject();
    for (const QJsonValue &entry : fixture.value(QStringLiteral("replies")).toArray()) {
        const QJsonObject reply = entry.toObject();
        QList<QJsonObject> &replies = m_replies[reply.value(QStringLiteral("route")).toString()];
        // Replies with a query go to the front, so they are tried before the catch-all. Among
        // several of them, the one read last comes first.
        if (reply.contains(QStringLiteral("query")))
            replies.prepend(reply);
        else
            replies.append(reply);
    }
    const auto handler = [this](const RecordedRequest &request) { return answer(request); };
    for (const char *method : {"GET", "POST"})
        m_service.on(QString::fromLatin1(method), QStringLiteral("/api/v1/*"), handler);
    // The picture route does not pass through answer(), so it is neither counted nor affected by
    // faults or setDown().
    m_service.on(QStringLiteral("GET"), QStringLiteral("/pics/*"), [this](const RecordedRequest &) {
        // json() carries the raw PNG bytes; the content type is then replaced.
        ScriptedReply reply = ScriptedReply::json(m_picture);
        reply.contentType = "image/png";
        return reply;
    });
}

const JourneyLearner &JourneyService::learner(const QString &key) const
{
    const auto found = m_learners.constFind(key);
    if (found == m_learners.constEnd())
        qFatal("no learner %s in the journey's replies", qPrintable(key));
    return *found;
}

QString JourneyService::forLearner(const QString &text, const QString &learnerKey) const
{
    return fill(text, &learner(learnerKey)).toString();
}

void JourneyService::failOnce(const QString &route, Fault fault)
{
    // Qt sends a GET again by itself on a connection closed before the
    // answer; closing that one too is what fails it.
    m_faults.insert(route, {fault, fault == Fault::Closed && route.startsWith(u"GET ") ? 2 : 1});
}

void JourneyService::carryOnce(const QString &route, std::function<void(ScriptedReply &)> carry)
{
    m_carriers.insert(route, std::move(carry));
}

const JourneyLearner *JourneyService::learnerOf(const RecordedRequest &request) const
{
    // A sign-in has no token yet, so the learner is chosen by the account form field. An unknown
    // account yields null, and the reply is filled as if signed out.
    if (request.path == apiPrefix + QStringLiteral("/auth/login")) {
        const QString account = request.formFields().queryItemValue(QStringLiteral("account"), QUrl::FullyDecoded);
        for (const JourneyLearner &learner : m_learners) {
            if (learner.account == account)
                return &learner;
        }
        return nullptr;
    }
    const QString token = QString::fromUtf8(request.header("Jwt"));
    for (const JourneyLearner &learner : m_learners) {
        // An empty token never matches, even a learner whose own token is empty.
        if (!token.isEmpty() && learner.token == token)
            return &learner;
    }
    return nullptr;
}

// Shapes ("@user@") and numbers ("@score@") replace the whole string; other
// marks are filled in where they stand. Without a learner (signed out) the
// marks of one are left empty.
QJsonValue JourneyService::fill(const QJsonValue &value, const JourneyLearner *learner) const
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(fill(item, learner));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = fill(it.value(), learner);
        return object;
    }
    if (!value.isString())
        return value;
    QString text = value.toString();
    // A whole-string mark has exactly two '@', one at each end, and at least one character between
    // them. "@score@" gives the name "score"; "@a@b@" fails the count and is filled in place
    // instead.
    if (text.size() > 2 && text.startsWith(u'@') && text.endsWith(u'@') && text.count(u'@') == 2) {
        const QString name = text.mid(1, text.size() - 2);
        // Shapes win over learner values and are filled recursively for the same learner.
        if (m_shapes.contains(name))
            return fill(m_shapes.value(name), learner);
        // A numeric value keeps its JSON number type instead of turning into text.
        if (learner && learner->values.value(name).isDouble())
            return learner->values.value(name);
        // Signed out, every whole-string mark except origin becomes the number 0, text marks such
        // as "@tag@" too. A learner's non-number value falls through to in-place replacement.
        if (!learner && name != u"origin")
            return QJsonValue(0);
    }
    text.replace(QStringLiteral("@origin@"), m_service.origin());
    if (learner) {
        for (auto it = learner->values.begin(); it != learner->values.end(); ++it)
            text.replace(u'@' + it.key() + u'@', it.value().toVariant().toString());
    }
    return text;
}

ScriptedReply JourneyService::answer(const RecordedRequest &request)
{
    // "POST /api/v1/auth/login" becomes the key "POST /auth/login".
    const QString route = request.method + u' ' + request.path.mid(apiPrefix.size());
    ++m_counts[route];
    ++m_requests;
    if (m_down)
        return ScriptedReply::closed();
    // This check comes before faults, so a refused session gets 401 on a faulted route and does
    // not use up that fault.
    if (m_refused.contains(QString::fromUtf8(request.header("Jwt"))))
        return ScriptedReply::json(R"({"ok":false,"code":401,"msg":"登录已过期"})", 401);
    if (const auto fault = m_faults.find(route); fault != m_faults.end()) {
        const Fault kind = fault->first;
        // The count drops on each hit and the entry goes at zero, so a closed GET fails two
        // requests in a row.
        if (--fault->second == 0)
            m_faults.erase(fault);
        switch (kind) {
        case Fault::Closed:
            return ScriptedReply::closed();
        case Fault::ServerError:
            return ScriptedReply::json(R"({"ok":false,"code":500,"msg":"服务器开小差了"})", 500);
        case Fault::Timeout:
            return ScriptedReply::never();
        }
    }
    const QList<QJsonObject> replies = m_replies.value(route);
    const auto reply = std::find_if(replies.begin(), replies.end(),
                                    [&](const QJsonObject &candidate) { return queryMatches(candidate, request); });
    if (reply == replies.end()) {
        // Each unmatched route is listed once until takeUnscripted() empties the list.
        if (!m_unscripted.contains(route))
            m_unscripted.append(route);
        return ScriptedReply::json(R"({"ok":false,"code":404,"msg":"no route"})", 404);
    }
    const JourneyLearner *learner = learnerOf(request);
    // Ticks are recorded only once a reply for this route exists. A body
    // {"ids":"3,5","selected":true} ticks ids 3 and 5; empty pieces are skipped.
    if (route == u"POST /store/cart/select") {
        const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
        for (const QString &id : sent.value(QStringLiteral("ids")).toString().split(u',', Qt::SkipEmptyParts))
            m_cartTicks.insert(id.toLongLong(), sent.value(QStringLiteral("selected")).toBool());
    }
    QJsonObject body;
    // A "body" entry is the whole envelope as written. Otherwise "data" is wrapped in the usual ok
    // envelope.
    if (reply->contains(QStringLiteral("body"))) {
        body = fill(reply->value(QStringLiteral("body")), learner).toObject();
    } else {
        body = {{QStringLiteral("ok"), true},
                {QStringLiteral("code"), 0},
                {QStringLiteral("msg"), QStringLiteral("ok")},
                {QStringLiteral("data"), fill(reply->value(QStringLiteral("data")), learner)}};
    }
    // Every cart line whose id was ticked gets that tick over the value in the reply.
    if (route == u"GET /store/cart") {
        QJsonArray lines = body.value(QStringLiteral("data")).toArray();
        for (QJsonValueRef line : lines) {
            QJsonObject item = line.toObject();
            const qint64 id = item.value(QStringLiteral("id")).toInteger();
            if (m_cartTicks.contains(id))
                item.insert(QStringLiteral("selected"), m_cartTicks.value(id));
            line = item;
        }
        body.insert(QStringLiteral("data"), lines);
    }
    ScriptedReply scripted = ScriptedReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
    // The token travels in the Jwt header only when the sign-in's account belongs to a known
    // learner.
    if (route == u"POST /auth/login" && learner)
        scripted.withHeader("Jwt", learner->token.toUtf8());
    // take() removes the carrier, so it shapes only this one reply.
    if (m_carriers.contains(route))
        m_carriers.take(route)(scripted);
    return scripted;
}

} // namespace morvane::test
