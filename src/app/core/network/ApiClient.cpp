#include "core/network/ApiClient.h"

#include "core/constants/BuildInfo.h"
#include "core/network/BodyParser.h"
#include "core/network/Logging.h"
#include "core/network/OneShotBody.h"

#include <QBasicTimer>
#include <QDeadlineTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimerEvent>
#include <QUrlQuery>

#include <zlib.h>

#include <climits>
#include <coroutine>
#include <variant>

namespace morvane {

namespace {

// Every request's "Content-Type" unless it says otherwise.
constexpr char defaultContentType[] = "application/json";
// Asked for by name, so that Qt leaves the body compressed and the reader
// counts the bytes it inflates to as they come.
constexpr char acceptedEncodings[] = "gzip, deflate";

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

// What stopped a reply before its end: a timeout or the size bound.
QString describeStop(FailureKind kind)
{
    switch (kind) {
    case FailureKind::ConnectTimeout:
        return QStringLiteral("连接超时");
    case FailureKind::SendTimeout:
        return QStringLiteral("发送超时");
    case FailureKind::TooLarge:
        return ErrorInterceptor::tooLargeMessage();
    default:
        return QStringLiteral("接收超时");
    }
}

} // namespace

// Our own connect, send and receive timeouts of every reply in flight, on one
// timer for the client. Activity only moves a reply's deadline; the timer
// ticks at the earliest deadline it may meet, so neither a request nor a
// reply arriving in many pieces costs timer work of its own.
class ReplyClock : public QObject
{
public:
    using QObject::QObject;

    void watch(QNetworkReply *reply, const ApiClient::Timeouts &timeouts, const RequestOptions &options, bool hasBody)
    {
        Watch &entry = m_watches[reply];
        entry.path = options.path;
        entry.connectMs = timeouts.connectMs;
        entry.sendMs = options.sendTimeoutMs.value_or(timeouts.sendMs);
        entry.receiveMs = options.receiveTimeoutMs.value_or(timeouts.receiveMs);
        // However steadily it trickles in, the whole answer has a deadline.
        const int answerMs = options.multipart.isEmpty() ? timeouts.answerMs : timeouts.uploadMs;
        entry.answer.setRemainingTime(std::max(answerMs, entry.sendMs + entry.receiveMs));
        // Qt signals neither a plain TCP connection nor the sending of a
        // request without a body (no requestSent for those). A bodiless
        // request therefore waits under the receive timeout, except while a
        // TLS connection is being set up, which Qt does report.
        const bool secure = reply->url().scheme() == QLatin1String("https");
        if (hasBody)
            arm(entry, FailureKind::ConnectTimeout, entry.connectMs);
        else
            arm(entry, FailureKind::ReceiveTimeout, entry.receiveMs);
        // The clock is the context: a reply it no longer watches is not found.
        if (hasBody || secure) {
            connect(reply, &QNetworkReply::socketStartedConnecting, this, [this, reply] {
                if (Watch *watch = find(reply))
                    arm(*watch, FailureKind::ConnectTimeout, watch->connectMs);
            });
            connect(reply, &QNetworkReply::encrypted, this, [this, reply, hasBody] {
                Watch *watch = find(reply);
                if (!watch || watch->phase != FailureKind::ConnectTimeout)
                    return;
                if (hasBody)
                    arm(*watch, FailureKind::SendTimeout, watch->sendMs);
                else
                    arm(*watch, FailureKind::ReceiveTimeout, watch->receiveMs);
            });
        }
        // The receive timeout is the longest silence while the reply arrives.
        auto receiving = [this, reply] {
            if (Watch *watch = find(reply))
                arm(*watch, FailureKind::ReceiveTimeout, watch->receiveMs);
        };
        if (hasBody) {
            connect(reply, &QNetworkReply::uploadProgress, this, [this, reply](qint64 sent, qint64) {
                Watch *watch = find(reply);
                if (watch && sent > 0 && watch->phase == FailureKind::ConnectTimeout)
                    arm(*watch, FailureKind::SendTimeout, watch->sendMs);
            });
            connect(reply, &QNetworkReply::requestSent, this, receiving);
        }
        connect(reply, &QNetworkReply::metaDataChanged, this, receiving);
        connect(reply, &QNetworkReply::readyRead, this, receiving);
    }

    // Stops watching the reply; the timeout that ended it, if one did. The
    // timer is left to run out (it then finds nothing to do) rather than
    // stopped and started again for every request.
    std::optional<FailureKind> release(QNetworkReply *reply)
    {
        const auto found = m_watches.constFind(reply);
        if (found == m_watches.constEnd())
            return std::nullopt;
        const std::optional<FailureKind> expired = found->expired;
        m_watches.erase(found);
        return expired;
    }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != m_timer.timerId())
            return;
        m_timer.stop();
        // Aborting ends a request at once, and its end stops the watch:
        // the watches are read to the end before any reply is aborted.
        QList<QPointer<QNetworkReply>> expired;
        std::optional<qint64> next;
        for (auto it = m_watches.begin(); it != m_watches.end(); ++it) {
            Watch &watch = it.value();
            if (watch.expired || it.key()->isFinished())
                continue;
            if (const qint64 left = watch.due().remainingTime(); left > 0) {
                next = next ? std::min(*next, left) : left;
                continue;
            }
            watch.expired = watch.phase;
            qCDebug(lcApi).noquote() << "<--- TIMEOUT" << describeStop(watch.phase)
                                     << LoggingInterceptor::logPath(watch.path);
            expired.append(it.key());
        }
        if (next)
            startTick(*next);
        for (const QPointer<QNetworkReply> &reply : expired) {
            if (reply)
                reply->abort();
        }
    }

private:
    struct Watch
    {
        QString path;
        // The end of the current phase, and of the whole answer.
        QDeadlineTimer deadline;
        QDeadlineTimer answer;
        int connectMs = 0;
        int sendMs = 0;
        int receiveMs = 0;
        FailureKind phase = FailureKind::ConnectTimeout;
        std::optional<FailureKind> expired;

        QDeadlineTimer due() const { return std::min(deadline, answer); }
    };

    Watch *find(QNetworkReply *reply)
    {
        const auto found = m_watches.find(reply);
        return found == m_watches.end() || found->expired ? nullptr : &found.value();
    }
    void arm(Watch &watch, FailureKind phase, int ms)
    {
        watch.phase = phase;
        watch.deadline.setRemainingTime(ms);
        // Only a deadline earlier than the pending tick needs the timer now.
        const QDeadlineTimer due = watch.due();
        if (!m_timer.isActive() || due < m_tick)
            startTick(std::max<qint64>(due.remainingTime(), 0));
    }
    void startTick(qint64 ms)
    {
        m_tick.setRemainingTime(ms);
        m_timer.start(int(std::min<qint64>(ms, INT_MAX)), this);
    }

    QHash<QNetworkReply *, Watch> m_watches;
    QBasicTimer m_timer;
    QDeadlineTimer m_tick;
};

namespace {

// Inflates a gzip or zlib body as it arrives, a bounded piece at a time,
// so that a body which inflates past the bound is refused as soon as it does.
class Inflater
{
public:
    Inflater() { m_ready = inflateInit2(&m_stream, 15 + 32) == Z_OK; } // either header
    ~Inflater() { inflateEnd(&m_stream); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Hands every inflated piece to `take` until it returns false; false when
    // the bytes are not a compressed body or `take` stopped.
    template<typename Take>
    bool inflate(const QByteArray &bytes, Take &&take)
    {
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        m_stream.avail_in = uInt(bytes.size());
        char out[64 * 1024];
        // Until the input is used up and nothing more waits to come out.
        bool more = m_stream.avail_in > 0;
        while (m_ready && !m_ended && more) {
            m_stream.next_out = reinterpret_cast<Bytef *>(out);
            m_stream.avail_out = sizeof out;
            const int result = ::inflate(&m_stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                m_ready = false;
            m_ended = result == Z_STREAM_END;
            const qsizetype made = qsizetype(sizeof out - m_stream.avail_out);
            if (made > 0 && !take(QByteArrayView(out, made)))
                return false;
            more = result != Z_BUF_ERROR && (m_stream.avail_in > 0 || m_stream.avail_out == 0);
        }
        // Bytes after the end of the stream are no part of a body.
        return m_ready && !(m_ended && m_stream.avail_in > 0);
    }
    bool ended() const { return m_ended; }

private:
    z_stream m_stream{};
    bool m_ready = false;
    bool m_ended = false;
};

// Takes a reply's body as it arrives, through a small read buffer so the
// network is throttled rather than buffered without end, and refuses it
// once it passes the bound: by the length its headers announce, or by the
// bytes come so far (chunked, no length, or once inflated). The JSON is
// parsed piece by piece as it comes, so a large reply never holds the UI
// thread for the whole parse at once.
class BodyReader
{
public:
    BodyReader(QNetworkReply *reply, const RequestOptions &options)
        : m_reply(reply)
        , m_path(options.path)
    {
        reply->setReadBufferSize(readBufferBytes);
        m_connections[0] = QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] {
            bool known = false;
            const qint64 length = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
            if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate")
                m_inflater = std::make_unique<Inflater>();
            else if (!encoding.isEmpty() && encoding != "identity")
                m_unreadable = true; // a coding we never asked for
            if (known && length > ApiClient::maxReplyBytes)
                refuse(); // the last thing done here
            else if (known && !m_inflater && length > m_body.capacity())
                m_body.reserve(length); // one block, filled as the body comes
        });
        m_connections[1] = QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { readSome(); });
    }
    ~BodyReader()
    {
        for (const QMetaObject::Connection &connection : m_connections)
            QObject::disconnect(connection);
    }
    BodyReader(const BodyReader &) = delete;
    BodyReader &operator=(const BodyReader &) = delete;

    bool tooLarge() const { return m_tooLarge; }
    // The whole body, once the reply has finished, and its JSON: none when
    // it is empty or cannot be read as JSON.
    struct Body
    {
        QByteArray raw;
        std::optional<json::value> parsed;
        bool unreadable = false;
    };
    Body take()
    {
        if (!m_tooLarge)
            readSome();
        Body body;
        if (m_inflater && m_arrived && !m_inflater->ended())
            m_unreadable = true; // cut short
        if (!m_body.isEmpty() && !m_unreadable)
            body.parsed = m_parser.finish();
        body.unreadable = m_unreadable || (!m_body.isEmpty() && !body.parsed);
        body.raw = std::move(m_body);
        return body;
    }

private:
    static constexpr qint64 readBufferBytes = 256 * 1024;

    void readSome()
    {
        const QByteArray piece = m_reply->readAll();
        if (piece.isEmpty() || m_tooLarge)
            return;
        m_arrived = true;
        const bool fits = m_inflater ? m_inflater->inflate(piece, [this](QByteArrayView part) { return append(part); })
                                     : append(piece);
        if (fits)
            return;
        if (!m_overBound)
            m_unreadable = true; // not a compressed body after all
        else
            refuse(); // the last thing done here
    }

    // False once the body would pass the bound.
    bool append(QByteArrayView piece)
    {
        if (m_body.size() + piece.size() > ApiClient::maxReplyBytes) {
            m_overBound = true;
            return false;
        }
        m_body += piece;
        m_parser.write(piece);
        return true;
    }

    // Ends the request at once: the request may be over, and this reader
    // gone, when it returns.
    void refuse()
    {
        qCDebug(lcApi).noquote() << "<--- TOO LARGE" << LoggingInterceptor::logPath(m_path);
        m_tooLarge = true;
        m_body = QByteArray();
        m_parser.reset();
        m_reply->abort();
    }

    QNetworkReply *m_reply;
    QString m_path;
    QByteArray m_body;
    BodyParser m_parser;
    std::unique_ptr<Inflater> m_inflater;
    bool m_arrived = false;
    bool m_unreadable = false;
    bool m_overBound = false;
    bool m_tooLarge = false;
    QMetaObject::Connection m_connections[2];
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
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
        return FailureKind::Dropped;
    default:
        return FailureKind::Transport;
    }
}

QString describe(QNetworkReply::NetworkError error, std::optional<int> status)
{
    if (status)
        return QStringLiteral("请求失败 (HTTP %1)").arg(*status);
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("请求已取消");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("安全连接失败，证书无效");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
        return QStringLiteral("服务器关闭了连接");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return QStringLiteral("代理服务器不可用");
    default:
        return QStringLiteral("网络请求失败 (%1)").arg(int(error));
    }
}

// A failed reply's body that is not JSON is kept as its text, for the
// failure's message rules.
Response readResponse(QNetworkReply *reply, int status, BodyReader::Body body)
{
    Response response;
    response.status = status;
    response.headers = reply->rawHeaderPairs();
    response.raw = std::move(body.raw);
    if (body.parsed)
        response.body = std::move(*body.parsed);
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
        QObject::connect(
            reply, &QNetworkReply::finished, reply, [waiting] { waiting.resume(); }, Qt::SingleShotConnection);
    }
    void await_resume() const {}
};

// A failure is rare and large: kept off the request's frame.
using Outcome = std::variant<Response, std::unique_ptr<Failure>>;

Outcome outcomeOf(QNetworkReply *reply, std::optional<FailureKind> expired, BodyReader &body,
                  const RequestOptions &options)
{
    if (!expired && body.tooLarge())
        expired = FailureKind::TooLarge;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt()) : std::nullopt;
    auto failure = std::make_unique<Failure>();
    failure->options = options;
    const bool accepted = status && *status >= 200 && *status <= 299;
    if (accepted && reply->error() == QNetworkReply::NoError) {
        BodyReader::Body read = body.take();
        if (!read.unreadable)
            return readResponse(reply, *status, std::move(read));
    }
    // Cut short (the connection ended inside the body) or never JSON: not an
    // answer one can go by.
    if (accepted && !expired && reply->error() != QNetworkReply::OperationCanceledError) {
        qCDebug(lcApi).noquote() << "<--- MALFORMED" << *status << LoggingInterceptor::logPath(options.path);
        failure->kind = FailureKind::Malformed;
        failure->description = malformedReplyMessage();
        return failure;
    }

    // A timer that ran out, or the size bound, decides, even when the headers
    // had arrived.
    if (expired) {
        failure->kind = *expired;
        failure->description = describeStop(failure->kind);
        return failure;
    }
    if (status) {
        failure->kind = FailureKind::Http;
        failure->response = readResponse(reply, *status, body.take());
    } else {
        failure->kind = kindOf(reply->error());
    }
    failure->description = describe(reply->error(), status);
    return failure;
}

RequestError cancelledError(const RequestOptions &options)
{
    return RequestError(
        options, std::nullopt,
        ApiException(ApiException::noResponseCode, describe(QNetworkReply::OperationCanceledError, std::nullopt)));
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
    return buildinfo::serviceOrigin();
}

QString ApiClient::defaultBaseUrl()
{
    return serviceOrigin() + QStringLiteral("/api/v1");
}

QByteArray ApiClient::platformTag()
{
    return buildinfo::platformTag();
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
    , m_clock(new ReplyClock(this))
{
    while (m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl.chop(1);
    m_base = QUrl(m_baseUrl, QUrl::StrictMode);
    m_basePath = m_base.path(QUrl::FullyEncoded);
    m_manager->setCookieJar(new NoCookieJar(m_manager));
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager->setCache(nullptr);
    m_getTemplate.setRawHeader("Accept", "application/json");
    m_getTemplate.setRawHeader("Content-Type", defaultContentType);
    m_getTemplate.setRawHeader("Accept-Encoding", acceptedEncodings);
    m_onceTemplate = m_getTemplate;
    prepareForSendOnce(m_onceTemplate);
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
    const bool absolute =
        options.path.startsWith(QLatin1String("http://")) || options.path.startsWith(QLatin1String("https://"));
    // Percent-encoded by hand: QUrlQuery leaves "+" alone, which a server
    // reads as a space.
    const QString query = options.query.isEmpty() ? QString() : QString::fromLatin1(formEncode(options.query));
    if (absolute)
        return QUrl(query.isNull() ? options.path : options.path + QLatin1Char('?') + query, QUrl::StrictMode);
    // The base address is parsed once; a request sets only its query and
    // path, the path last since each setter clears the error of the one before.
    QUrl url = m_base;
    if (!query.isNull())
        url.setQuery(query, QUrl::StrictMode);
    url.setPath(m_basePath + options.path, QUrl::StrictMode);
    return url;
}

QNetworkReply *ApiClient::send(const RequestOptions &options)
{
    // No redirect is followed, nothing cached, no cookie kept or sent: the
    // manager is set up so, which costs no attributes per request.
    const QByteArray verb = options.method.toUpper().toLatin1();
    // A GET only reads, so Qt may send it again when the service drops the
    // connection before answering, as HTTP allows: the learner then gets the
    // answer rather than an error. Anything else reaches the service at most
    // once, even on a dropped connection (an order, a submission).
    const bool plainGet = verb == "GET" && options.body.isEmpty() && options.multipart.isEmpty();
    QNetworkRequest request = plainGet ? m_getTemplate : m_onceTemplate;
    request.setUrl(urlFor(options));
    QByteArray body = options.body;
    if (!options.multipart.isEmpty()) {
        const QByteArray boundary =
            "----MorvaneBoundary" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        body = multipartBody(options.multipart, boundary);
        request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    } else if (options.contentType != defaultContentType) {
        request.setRawHeader("Content-Type", options.contentType);
    }
    for (const auto &[name, value] : options.headers)
        request.setRawHeader(name, value);
    if (plainGet)
        return m_manager->get(request);
    return sendOnce(*m_manager, std::move(request), verb, std::move(body));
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

    // Waited for here rather than in a coroutine of its own: one frame and
    // one hand-over fewer per request.
    Outcome outcome;
    {
        ReplyClock *clock = m_clock;
        const auto done = [clock](QNetworkReply *reply) {
            clock->release(reply);
            reply->deleteLater();
        };
        std::unique_ptr<QNetworkReply, decltype(done)> reply(send(options), done);
        BodyReader body(reply.get(), options);
        const bool hasBody = !options.body.isEmpty() || !options.multipart.isEmpty();
        clock->watch(reply.get(), m_timeouts, options, hasBody);
        co_await ReplyFinished{reply.get()};
        outcome = outcomeOf(reply.get(), clock->release(reply.get()), body, options);
    }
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

    Failure &failure = *std::get<std::unique_ptr<Failure>>(outcome);
    for (size_t i = 0; i < m_interceptors.size(); ++i) {
        const bool handled = co_await m_interceptors[i]->onError(failure);
        if (gone())
            throw cancelledError(options);
        if (handled)
            break;
    }
    if (!failure.inner)
        failure.inner = ErrorInterceptor::mapFailure(failure);
    throw RequestError(failure.options, failure.response, *failure.inner, failure.kind);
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
