#include "support/qml/QmlFakeService.h"

#include "core/network/ApiClient.h"
#include "core/state/RootScope.h"
#include "core/storage/SecureStorage.h"

#include <QQmlEngine>

namespace morvane::test {

namespace {

QString apiPath(const QString &path)
{
    // apiPath({}) gives "/api/v1" itself, which the client uses as its base.
    return QStringLiteral("/api/v1") + path;
}

service::ScriptedReply replyOf(const QVariantMap &spec)
{
    // The spec keys are body, status and delayMs; status defaults to 200 and the delay to 0.
    // {body:"{}"} answers 200 at once.
    service::ScriptedReply reply = service::ScriptedReply::json(spec.value(QStringLiteral("body")).toString().toUtf8(),
                                                                spec.value(QStringLiteral("status"), 200).toInt());
    reply.afterMs(spec.value(QStringLiteral("delayMs"), 0).toInt());
    return reply;
}

} // namespace

QmlFakeService::QmlFakeService(QObject *parent)
    : QObject(parent)
    , m_service(std::make_unique<service::FakeService>())
{
    // A zero from start() ends the test run.
    if (m_service->start() == 0)
        qFatal("fake service could not listen on 127.0.0.1");
    // Reset first, so no holder from an earlier page survives. The stores and the client are then
    // replaced by this service's own.
    RootScope::reset();
    SecureStorage::install(std::make_shared<MemoryCredentialStore>(), std::make_shared<MemoryPreferenceStore>());
    ApiClient::setSharedClientForTesting(ApiClient::createClient(m_service->origin() + apiPath({})));
}

// The scope and the client stay until the next service replaces them: pages
// torn down with the engine may still read their holders.
QmlFakeService::~QmlFakeService() = default;

void QmlFakeService::reset()
{
    RootScope::reset();
    m_service->clearScripts();
    m_service->clearRequests();
}

void QmlFakeService::on(const QString &method, const QString &path, const QString &body, int status, int delayMs)
{
    m_service->on(method, apiPath(path),
                  replyOf({{QStringLiteral("body"), body},
                           {QStringLiteral("status"), status},
                           {QStringLiteral("delayMs"), delayMs}}));
}

void QmlFakeService::onOk(const QString &method, const QString &path, const QString &dataJson, int delayMs)
{
    service::ScriptedReply reply = service::ScriptedReply::ok(dataJson.toUtf8());
    reply.afterMs(delayMs);
    m_service->on(method, apiPath(path), reply);
}

void QmlFakeService::onSequence(const QString &method, const QString &path, const QVariantList &replies)
{
    QList<service::ScriptedReply> scripted;
    for (const QVariant &spec : replies)
        scripted.append(replyOf(spec.toMap()));
    // An empty list scripts nothing for the path.
    if (!scripted.isEmpty())
        m_service->onSequence(method, apiPath(path), scripted);
}

void QmlFakeService::onQuery(const QString &method, const QString &path, const QString &key, const QVariantMap &replies)
{
    QHash<QString, service::ScriptedReply> scripted;
    for (auto it = replies.cbegin(); it != replies.cend(); ++it)
        scripted.insert(it.key(), replyOf(it.value().toMap()));
    // The map is captured by value. A request whose parameter value is not in it gets "{}" with
    // 404.
    m_service->on(method, apiPath(path), [key, scripted](const service::RecordedRequest &request) {
        return scripted.value(request.queryValue(key), service::ScriptedReply::json("{}", 404));
    });
}

void QmlFakeService::onNever(const QString &method, const QString &path)
{
    m_service->on(method, apiPath(path), service::ScriptedReply::never());
}

QVariantList QmlFakeService::requests(const QString &path) const
{
    const QList<service::RecordedRequest> recorded =
        path.isEmpty() ? m_service->requests() : m_service->requestsTo(apiPath(path));
    QVariantList list;
    for (const auto &request : recorded) {
        QVariantMap query;
        // Keys are fully decoded; when a key repeats, the last value wins in the map.
        for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
            query.insert(key, value);
        list.append(QVariantMap{{QStringLiteral("method"), request.method},
                                {QStringLiteral("path"), request.path},
                                {QStringLiteral("query"), query},
                                {QStringLiteral("body"), QString::fromUtf8(request.body)}});
    }
    return list;
}

int QmlFakeService::count(const QString &path) const
{
    return m_service->countOf(apiPath(path));
}

int QmlFakeService::mostAtOnce(const QString &path) const
{
    return m_service->mostAtOnce(apiPath(path));
}

void QmlFakeService::clearRequests()
{
    m_service->clearRequests();
}

void registerQmlFakeService()
{
    // Registration happens once per process, however many engines are created.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<QmlFakeService>("Morvane.Test", 1, 0, "FakeService");
}

} // namespace morvane::test
