#include "server/FakeService.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <zlib.h>

namespace morvane::service {

namespace {

// Routes compare these upper-case names as plain strings. A method outside the list becomes OTHER,
// which only a "*" route can match.
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    default:
        return QStringLiteral("OTHER");
    }
}

// A status not listed still goes out with its own number, with Status as its phrase.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

QUrlQuery RecordedRequest::formFields() const
{
    // Each '+' becomes a space before parsing, because QUrlQuery itself leaves '+' unchanged.
    QByteArray text = body;
    text.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(text));
}

ScriptedReply ScriptedReply::json(QByteArray body, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

ScriptedReply ScriptedReply::ok(const QByteArray &dataJson)
{
    // dataJson is spliced in unchecked, so it must itself be valid JSON; ok("[1,2]") ends in
    // "data":[1,2]}.
    return json(R"({"ok":true,"code":0,"msg":"ok","data":)" + dataJson + "}");
}

ScriptedReply ScriptedReply::failure(int code, const QString &msg, int status)
{
    // The object is built through QJsonObject so that quotes or backslashes in msg are escaped.
    // The error lives in the body, while the HTTP status defaults to 200.
    const QJsonObject object{
        {QStringLiteral("ok"), false}, {QStringLiteral("code"), code}, {QStringLiteral("msg"), msg}};
    return json(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

ScriptedReply ScriptedReply::never()
{
    // handleRequest parks such replies, so the request is logged and counted as waiting but never
    // answered.
    ScriptedReply reply;
    reply.neverAnswer = true;
    return reply;
}

ScriptedReply ScriptedReply::closed()
{
    ScriptedReply reply;
    reply.closeConnection = true;
    return reply;
}

ScriptedReply ScriptedReply::streamed(QByteArray piece, Framing framing, qint64 repeats)
{
    ScriptedReply reply;
    reply.body = std::move(piece);
    reply.framing = framing;
    reply.repeats = repeats;
    return reply;
}

ScriptedReply &ScriptedReply::withHeader(QByteArray name, QByteArray value)
{
    headers.append({std::move(name), std::move(value)});
    return *this;
}

ScriptedReply &ScriptedReply::afterMs(int ms)
{
    delayMs = ms;
    return *this;
}

ScriptedReply &ScriptedReply::over(Transport how)
{
    transport = how;
    return *this;
}

ScriptedReply &ScriptedReply::compressed(qint64 padding)
{
    z_stream stream{};
    // windowBits of 15 + 16 makes zlib write a gzip wrapper instead of a zlib one.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY); // gzip
    QByteArray packed;
    char out[64 * 1024];
    const auto pack = [&](const QByteArray &in, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        // deflate runs again while it has filled the whole 64 KB buffer, because more output may
        // be pending. A partly filled buffer means this input is used up.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    pack(body, Z_NO_FLUSH);
    const QByteArray spaces(1024 * 1024, ' ');
    // Padding is fed in slices of the 1 MB run of spaces, so 2.5 MB goes as 1 MB, 1 MB and then
    // 0.5 MB.
    for (; padding > 0; padding -= spaces.size())
        pack(spaces.left(qsizetype(std::min<qint64>(padding, spaces.size()))), Z_NO_FLUSH);
    // Z_FINISH with no new input flushes what is buffered, followed by the gzip trailer.
    pack({}, Z_FINISH);
    deflateEnd(&stream);
    body = packed;
    return withHeader("Content-Encoding", "gzip");
}

FakeService::FakeService(QObject *parent)
    : QAbstractHttpServer(parent)
{
}

FakeService::~FakeService() = default;

quint16 FakeService::start(quint16 port)
{
    // Binds to the loopback address only. m_port keeps the port actually bound, so a request for 0
    // stores the port that was picked, and 0 means failure.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString FakeService::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FakeService::on(const QString &method, const QString &path, Handler handler)
{
    // A script for the same method and path replaces the earlier handler in place. The comparison
    // is case-sensitive, so "get" and "GET" are separate routes.
    for (auto &route : m_routes) {
        if (route.method == method && route.path == path) {
            route.handler = std::move(handler);
            return;
        }
    }
    m_routes.push_back({method, path, std::move(handler)});
}

void FakeService::on(const QString &method, const QString &path, ScriptedReply reply)
{
    on(method, path, [reply](const RecordedRequest &) { return reply; });
}

void FakeService::onSequence(const QString &method, const QString &path, QList<ScriptedReply> replies)
{
    // The counter is shared so that every copy of the handler advances the same position. The
    // index stops at the last reply, so [a, b] answers a, b, b, b.
    auto next = std::make_shared<qsizetype>(0);
    on(method, path, [replies, next](const RecordedRequest &) {
        const qsizetype index = std::min(*next, replies.size() - 1);
        ++*next;
        return replies.at(index);
    });
}

void FakeService::clearScripts()
{
    m_routes.clear();
}

QList<RecordedRequest> FakeService::requestsTo(const QString &path) const
{
    QList<RecordedRequest> found;
    for (const auto &request : m_requests) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

const FakeService::Route *FakeService::findRoute(const QString &method, const QString &path) const
{
    const Route *prefixMatch = nullptr;
    for (const auto &route : m_routes) {
        if (route.method != method && route.method != QLatin1String("*"))
            continue;
        if (route.path == path)
            return &route;
        if (route.path.endsWith(QLatin1Char('*')) && path.startsWith(route.path.chopped(1))) {
            if (!prefixMatch || route.path.size() > prefixMatch->path.size())
                prefixMatch = &route;
        }
    }
    return prefixMatch;
}

bool FakeService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The request is logged and signalled before routing, so unmatched and aborted requests are
    // counted too.
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path();
    recorded.query = request.query();
    // Names are lower-cased to match RecordedRequest::header. A name sent twice keeps only its
    // last value, because QHash::insert overwrites.
    for (const auto &[name, value] : request.headers())
        recorded.headers.insert(name.toLower(), value);
    recorded.body = request.body();
    m_requests.append(recorded);
    emit requestReceived(recorded);

    const Route *route = findRoute(recorded.method, recorded.path);
    ScriptedReply reply =
        route ? route->handler(recorded) : ScriptedReply::json(R"({"ok":false,"code":404,"msg":"no route"})", 404);

    if (reply.closeConnection) {
        // The connection drops at once, with no response and no entry in the waiting count.
        socket->abort();
        return true;
    }
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    const QString path = recorded.path;
    // Every request that will be answered first counts as waiting here. An immediate answer lowers
    // the count at once, a delayed one lowers it when its timer fires, and a parked one never
    // does. mostAtOnce keeps the peak.
    int &waiting = m_waiting[path];
    m_mostAtOnce[path] = std::max(m_mostAtOnce.value(path), ++waiting);
    if (reply.neverAnswer) {
        m_parked.push_back(responder);
        return true;
    }
    if (reply.delayMs > 0) {
        // The client may have given up and closed the socket meanwhile.
        QTimer::singleShot(reply.delayMs, socket, [this, responder, reply, path] {
            --m_waiting[path];
            answer(*responder, reply);
        });
        return true;
    }
    --waiting;
    answer(*responder, reply);
    // Returning true tells QAbstractHttpServer that the request is handled.
    return true;
}

void FakeService::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    socket->abort();
}

void FakeService::answer(QHttpServerResponder &responder, const ScriptedReply &reply)
{
    // Written by hand so any status, header and raw body can be sent.
    QTcpSocket *socket = responder.socket();
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Every transport except Whole goes through deliver, which announces the plain body length and
    // ignores framing and repeats.
    if (reply.transport != Transport::Whole) {
        deliver(socket, head, reply);
        return;
    }
    if (reply.framing == Framing::Length && reply.repeats == 1) {
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
        socket->write(head);
        socket->write(reply.body);
        return;
    }
    if (reply.framing == Framing::Length) {
        // The announced length is the body times its copies, so 10 bytes sent 3 times gives 30. An
        // endless body announces 2^40 bytes.
        const qint64 length = reply.repeats < 0 ? qint64(1) << 40 : reply.body.size() * reply.repeats;
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    } else if (reply.framing == Framing::Chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else {
        // UntilClose announces no length, so the client reads until stream disconnects.
        head += "Connection: close\r\n";
    }
    socket->write(head + "\r\n");
    stream(socket, reply);
}

void FakeService::deliver(QTcpSocket *socket, const QByteArray &head, const ScriptedReply &reply)
{
    // Every write leaves at once, so the client meets the pieces as cut.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Held writes only these headers and leaves the connection open, so the client waits for a
    // body that never comes.
    const QByteArray length = "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    switch (reply.transport) {
    case Transport::Whole:
    case Transport::Held:
        socket->write(head + length);
        return;
    case Transport::Truncated:
        // Sends half the body rounded down (5 of 11 bytes) with no length header, then closes once
        // the queued bytes are written.
        socket->write(head + "Connection: close\r\n\r\n" + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return;
    case Transport::Drip:
    case Transport::Pieces:
        break;
    }
    const bool drip = reply.transport == Transport::Drip;
    // Drip sends the headers at once and only the body byte by byte. Pieces cuts headers and body
    // alike, so even the header block can arrive split.
    auto rest = std::make_shared<QByteArray>(drip ? reply.body : head + length + reply.body);
    if (drip)
        socket->write(head + length);
    // The timer is parented to the socket, so it goes with the connection. When the bytes run out
    // it is stopped, not deleted.
    auto *timer = new QTimer(socket);
    // Every other piece is a whole 4 KB, as a network's buffers hand them on;
    // the rest are of any size. Either way they cut characters apart.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, rest, drip, whole = false]() mutable {
        whole = !whole;
        // Pieces alternate between 4096 bytes and a random 1 to 4096 bytes, starting with a whole
        // one. Drip always sends one byte, every dripMs.
        const qsizetype size = drip ? 1 : whole ? 4096 : 1 + qsizetype(QRandomGenerator::global()->bounded(4096));
        socket->write(rest->left(size));
        rest->remove(0, std::min(size, rest->size()));
        if (rest->isEmpty() || socket->state() != QAbstractSocket::ConnectedState)
            timer->stop();
    });
    timer->start(drip ? reply.dripMs : 1);
}

void FakeService::stream(QTcpSocket *socket, const ScriptedReply &reply)
{
    // Copies are written only while little waits to be sent, so a body
    // without end costs the server no memory and stops when the client does.
    struct Stream
    {
        QByteArray piece;
        Framing framing;
        qint64 left;
    };
    auto state = std::make_shared<Stream>(Stream{reply.body, reply.framing, reply.repeats});
    if (state->framing == Framing::Chunked)
        state->piece = QByteArray::number(state->piece.size(), 16) + "\r\n" + state->piece + "\r\n";
    auto pump = [socket, state] {
        // Writing stops once more than four copies plus 64 KB are queued, and each bytesWritten
        // signal refills the queue.
        while (state->left != 0 && socket->bytesToWrite() < 4 * state->piece.size() + 65536) {
            socket->write(state->piece);
            // A left of -1 never reaches 0 past this guard, so an endless stream runs until the
            // client goes. After the last counted copy, a chunked body gets its zero-length
            // terminator and UntilClose closes the connection.
            if (state->left > 0 && --state->left == 0) {
                if (state->framing == Framing::Chunked)
                    socket->write("0\r\n\r\n");
                else if (state->framing == Framing::UntilClose)
                    socket->disconnectFromHost();
            }
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

} // namespace morvane::service
