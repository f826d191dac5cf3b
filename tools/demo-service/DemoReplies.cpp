/*
 * Builds the JSON bodies that demo endpoints answer with: successes are wrapped in the
 * ok/code/msg/data envelope, and refusals carry ok false. It also keeps a process-wide list of
 * feature registrars, which registerDemoFeatures runs against one service.
 */
#include "DemoReplies.h"

#include <QJsonDocument>
#include <QList>

namespace morvane::demo {

QByteArray envelope(const QJsonValue &data)
{
    return QJsonDocument(QJsonObject{{"ok", true}, {"code", 0}, {"msg", "ok"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

service::ScriptedReply ok(const QJsonValue &data)
{
    return service::ScriptedReply::json(envelope(data));
}

service::ScriptedReply refusal(int code, const QString &msg, int status, const QJsonValue &data)
{
    QJsonObject body{{"ok", false}, {"code", code}, {"msg", msg}};
    if (!data.isUndefined())
        body.insert("data", data);
    return service::ScriptedReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

QJsonObject bodyOf(const service::RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

namespace {
QList<DemoFeature> &features()
{
    // The list is built on first call, so feature files whose static initialisers call
    // addDemoFeature before this file's statics exist still find a constructed list.
    static QList<DemoFeature> list;
    return list;
}
} // namespace

BenchScale &benchScale()
{
    static BenchScale scale;
    return scale;
}

bool addDemoFeature(DemoFeature feature)
{
    features().append(feature);
    return true;
}

void registerDemoFeatures(service::FakeService &service)
{
    for (DemoFeature feature : features())
        feature(service);
}

} // namespace morvane::demo
