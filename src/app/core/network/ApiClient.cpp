#include "core/network/ApiClient.h"

#include "core/network/Logging.h"
#include "core/network/OneShotBody.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimerEvent>
#include <QUrlQuery>

#include <coroutine>
#include <variant>

namespace morvane {

namespace {

std::unique_ptr<ApiClient> &sharedSlot()
{
    static std::unique_ptr<ApiClient> client;
    return client;
}

// The service sets no cookies we keep: nothing is stored or sent back.
class NoCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
};

// Quotes and line breaks in a part's name or file name are percent-encoded,
// as browsers do, so they cannot end the header early.
QByteArray dispositionValue(QByteArray text)
{
    return text.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
}

QByteArray multipartBody(const QList<FormPart> &parts, const QByteArray &boundary)
{
    QByteArray body;
    for (const FormPart &part : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + dispositionValue(part.name) + '"';
        if (!part.fileName.isEmpty())
            body += "; filename=\"" + dispositionValue(part.fileName) + '"';
        body += "\r\n";
        if (!part.contentType.isEmpty())
            body += "Content-Type: " + part.contentType + "\r\n";
        body += "\r\n" + part.data + "\r\n";
    }
    return body + "--" + boundary + "--\r\n";
}

QString describeTimeout(FailureKind kind)
{
    switch (kind) {
    case FailureKind::ConnectTimeout: return QStringLiteral("连接超时");
    case FailureKind::SendTimeout: return QStringLiteral("发送超时");
    default: return QStringLiteral("接收超时");
    }
}

// Our own connect, send and receive timers over one reply. Activity only
// moves a deadline; the one timer is restarted when it fires early, so a
// reply arriving in many pieces costs no timer work per piece.
class ReplyTimer : public QObject
{
public:
    ReplyTimer(QNetworkReply *reply, const ApiClient::Timeouts &timeouts, const RequestOptions &options,
               bool hasBody)
        : QObject(reply)
        , m_reply(reply)
        , m_path(options.path)
        , m_connectMs(timeouts.connectMs)
        , m_sendMs(options.sendTimeoutMs.value_or(timeouts.sendMs))
        , m_receiveMs(options.receiveTimeoutMs.value_or(timeouts.receiveMs))
    {
        // Qt signals neither a plain TCP connection nor the sending of a
        // request without a body (no requestSent for those). A bodiless
        // request therefore waits under the receive timeout, except while a
        // TLS connection is being set up, which Qt does report.
        const bool secure = reply->url().scheme() == QLatin1String("https");
        if (hasBody)
            arm(FailureKind::ConnectTimeout, m_connectMs);
        else
            arm(FailureKind::ReceiveTimeout, m_receiveMs);
        if (hasBody || secure) {
            connect(reply, &QNetworkReply::socketStartedConnecting, this,
                    [this] { arm(FailureKind::ConnectTimeout, m_connectMs); });
            connect(reply, &QNetworkReply::encrypted, this, [this, hasBody] {
                if (m_phase != FailureKind::ConnectTimeout)
                    return;
                if (hasBody)
                    arm(FailureKind::SendTimeout, m_sendMs);
                else
                    arm(FailureKind::ReceiveTimeout, m_receiveMs);
            });
        }
        if (hasBody) {
            connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
                if (sent > 0 && m_phase == FailureKind::ConnectTimeout)
                    arm(FailureKind::SendTimeout, m_sendMs);
            });
        }
        // The receive timeout is the longest silence while the reply arrives.
        auto receiving = [this] { arm(FailureKind::ReceiveTimeout, m_receiveMs); };
        connect(reply, &QNetworkReply::requestSent, this, receiving);
        connect(reply, &QNetworkReply::metaDataChanged, this, receiving);
        connect(reply, &QNetworkReply::readyRead, this, receiving);
    }

    std::optional<FailureKind> expired() const { return m_expired; }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != m_timerId)
            return;
        killTimer(m_timerId);
        m_timerId = 0;
        check();
    }

private:
    void arm(FailureKind phase, int ms)
    {
        m_phase = phase;
        m_deadline.setRemainingTime(ms);
        // Only a deadline earlier than the pending tick needs the timer now.
        if (!m_timerId || m_deadline < m_tick)
            startTick(ms);
    }
    void startTick(qint64 ms)
    {
        if (m_timerId)
            killTimer(m_timerId);
        m_tick.setRemainingTime(ms);
        m_timerId = startTimer(std::chrono::milliseconds(ms));
    }
    void check()
    {
        if (m_reply->isFinished())
            return;
        if (const qint64 left = m_deadline.remainingTime(); left > 0) {
            startTick(left);
            return;
        }
        m_expired = m_phase;
        qCDebug(lcApi).noquote() << "<--- TIMEOUT" << describeTimeout(m_phase) << LoggingInterceptor::logPath(m_path);
        m_reply->abort();
    }

    QNetworkReply *m_reply;
    QString m_path;
    int m_timerId = 0;
    QDeadlineTimer m_deadline;
    QDeadlineTimer m_tick;
    int m_connectMs;
    int m_sendMs;
    int m_receiveMs;
    FailureKind m_phase = FailureKind::ConnectTimeout;
    std::optional<FailureKind> m_expired;
};

FailureKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return FailureKind::Connection;
    case QNetworkReply::TimeoutError:
        return FailureKind::ReceiveTimeout;
    case QNetworkReply::OperationCanceledError:
        return FailureKind::Cancelled;
    default:
        return FailureKind::Transport;
    }
}

QString describe(QNetworkReply::NetworkError error, std::optional<int> status)
{
    if (status)
        return QStringLiteral("请求失败 (HTTP %1)").arg(*status);
    switch (error) {
    case QNetworkReply::OperationCanceledError: return QStringLiteral("请求已取消");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("安全连接失败，证书无效");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: return QStringLiteral("服务器关闭了连接");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError: return QStringLiteral("代理服务器不可用");
    default: return QStringLiteral("网络请求失败 (%1)").arg(int(error));
    }
}

Response readResponse(QNetworkReply *reply, int status)
{
    Response response;
    response.status = status;
    response.headers = reply->rawHeaderPairs();
    response.raw = reply->readAll();
    if (auto parsed = json::parse(response.raw))
        response.body = std::move(*parsed);
    else if (!response.raw.isEmpty())
        response.body = json::fromQString(QString::fromUtf8(response.raw));
    return response;
}

// Resumes the request inside the reply's finished signal. qCoro's signal
// awaiter resumes through a queued call instead: a turn of the event loop per
// request, and no resumption at all when the reply is deleted before it.
struct ReplyFinished
{
    QNetworkReply *reply;
    bool await_ready() const { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        QObject::connect(reply, &QNetworkReply::finished, reply, [waiting] { waiting.resume(); },
                         Qt::SingleShotConnection);
    }
    void await_resume() const {}
};

RequestError cancelledError(const RequestOptions &options)
{
    return RequestError(options, std::nullopt,
                        ApiException(ApiException::noResponseCode,
                                     describe(QNetworkReply::OperationCanceledError, std::nullopt)));
}

} // namespace

ApiClient &ApiClient::sharedClient()
{
    auto &client = sharedSlot();
    if (!client)
        client = createClient();
    return *client;
}

void ApiClient::setSharedClientForTesting(std::unique_ptr<ApiClient> client)
{
    sharedSlot() = std::move(client);
}

void ApiClient::releaseSharedClient()
{
    sharedSlot().reset();
}

QString ApiClient::serviceOrigin()
{
    return QStringLiteral(MORVANE_SERVICE_ORIGIN);
}

QString ApiClient::defaultBaseUrl()
{
    return serviceOrigin() + QStringLiteral("/api/v1");
}

QByteArray ApiClient::platformTag()
{
    return QByteArrayLiteral(MORVANE_PLATFORM_TAG);
}

std::unique_ptr<ApiClient> ApiClient::createClient(const QString &baseUrl)
{
    std::unique_ptr<ApiClient> client(new ApiClient(baseUrl));
    const QUrl origin(client->origin());
    client->m_interceptors.push_back(std::make_unique<AuthInterceptor>(platformTag(), origin));
    client->m_interceptors.push_back(std::make_unique<JwtCaptureInterceptor>(origin));
    client->m_interceptors.push_back(std::make_unique<ErrorInterceptor>());
    client->m_interceptors.push_back(std::make_unique<LoggingInterceptor>());
    return client;
}

ApiClient::ApiClient(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
    , m_manager(new QNetworkAccessManager(this))
{
    while (m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl.chop(1);
    m_manager->setCookieJar(new NoCookieJar(m_manager));
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager->setCache(nullptr);
}

ApiClient::~ApiClient()
{
    // Whatever still waits on a reply resumes now, as cancelled, so no
    // coroutine is left suspended forever on a reply that will never finish.
    m_closing = true;
    QList<QPointer<QNetworkReply>> waiting;
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly))
        waiting.append(reply);
    for (const QPointer<QNetworkReply> &reply : waiting) {
        if (reply)
            reply->abort();
    }
}

QString ApiClient::origin() const
{
    const QUrl url(m_baseUrl);
    QString text = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1)
        text += QLatin1Char(':') + QString::number(url.port());
    return text;
}

QByteArray ApiClient::formEncode(const Query &fields)
{
    QByteArray body;
    for (const auto &[key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QUrl ApiClient::urlFor(const RequestOptions &options) const
{
    const bool absolute = options.path.startsWith(QLatin1String("http://"))
            || options.path.startsWith(QLatin1String("https://"));
    QString address = absolute ? options.path : m_baseUrl + options.path;
    // Percent-encoded by hand: QUrlQuery leaves "+" alone, which a server
    // reads as a space.
    if (!options.query.isEmpty())
        address += QLatin1Char('?') + QString::fromLatin1(formEncode(options.query));
    return QUrl(address, QUrl::StrictMode);
}

QCoro::Task<std::variant<Response, Failure>> ApiClient::send(const RequestOptions &options)
{
    // No redirect is followed, nothing cached, no cookie kept or sent: the
    // manager is set up so, which costs no attributes per request.
    QNetworkRequest request(urlFor(options));
    request.setRawHeader("Accept", "application/json");
    QByteArray body = options.body;
    if (options.multipart.isEmpty()) {
        request.setRawHeader("Content-Type", options.contentType);
    } else {
        const QByteArray boundary = "----MorvaneBoundary"
                + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        body = multipartBody(options.multipart, boundary);
        request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    }
    for (const auto &[name, value] : options.headers)
        request.setRawHeader(name, value);
    // Never sent twice, even on a dropped connection (an order, a submission).
    const bool hasBody = !body.isEmpty();
    QNetworkReply *reply = sendOnce(*m_manager, request, options.method.toUpper().toLatin1(), std::move(body));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *r) { r->deleteLater(); });
    auto *timer = new ReplyTimer(reply, m_timeouts, options, hasBody);

    co_await ReplyFinished{reply};

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status = statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt())
                                                                : std::nullopt;
    if (status && *status >= 200 && *status <= 299 && reply->error() == QNetworkReply::NoError)
        co_return readResponse(reply, *status);

    Failure failure;
    failure.options = options;
    // A timer that ran out decides, even when the headers had arrived.
    if (timer->expired()) {
        failure.kind = *timer->expired();
        failure.description = describeTimeout(failure.kind);
        co_return failure;
    }
    if (status) {
        failure.kind = FailureKind::Http;
        failure.response = readResponse(reply, *status);
    } else {
        failure.kind = kindOf(reply->error());
    }
    failure.description = describe(reply->error(), status);
    co_return failure;
}

QCoro::Task<Response> ApiClient::request(RequestOptions options)
{
    // The client can go away while a request waits (the app closing): the
    // request then ends as cancelled and touches nothing of the client again.
    QPointer<ApiClient> self(this);
    const auto gone = [&self] { return !self || self->m_closing; };
    if (gone())
        throw cancelledError(options);
    for (size_t i = 0; i < m_interceptors.size(); ++i) {
        co_await m_interceptors[i]->onRequest(options);
        if (gone())
            throw cancelledError(options);
    }

    auto outcome = co_await send(options);
    if (gone())
        throw cancelledError(options);

    if (auto *response = std::get_if<Response>(&outcome)) {
        for (size_t i = 0; i < m_interceptors.size(); ++i) {
            auto rejection = co_await m_interceptors[i]->onResponse(options, *response);
            if (gone())
                throw cancelledError(options);
            if (rejection)
                throw RequestError(options, std::move(*response), std::move(*rejection));
        }
        co_return std::move(*response);
    }

    auto &failure = std::get<Failure>(outcome);
    for (size_t i = 0; i < m_interceptors.size(); ++i) {
        const bool handled = co_await m_interceptors[i]->onError(failure);
        if (gone())
            throw cancelledError(options);
        if (handled)
            break;
    }
    if (!failure.inner)
        failure.inner = ErrorInterceptor::mapFailure(failure);
    throw RequestError(failure.options, failure.response, *failure.inner);
}

QCoro::Task<Response> ApiClient::get(const QString &path, Query query)
{
    RequestOptions options;
    options.method = QStringLiteral("GET");
    options.path = path;
    options.query = std::move(query);
    return request(std::move(options));
}

QCoro::Task<Response> ApiClient::post(const QString &path, const json::value &body, Query query)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.path = path;
    options.query = std::move(query);
    options.body = json::serialize(body);
    return request(std::move(options));
}

QCoro::Task<Response> ApiClient::postQuery(const QString &path, Query query)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.path = path;
    options.query = std::move(query);
    return request(std::move(options));
}

QCoro::Task<Response> ApiClient::postForm(const QString &path, const Query &fields)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.path = path;
    options.body = formEncode(fields);
    options.contentType = "application/x-www-form-urlencoded";
    return request(std::move(options));
}

} // namespace morvane
