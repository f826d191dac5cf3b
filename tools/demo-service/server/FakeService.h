#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <vector>

namespace morvane::service {

// One request as it reached the server.
struct RecordedRequest
{
    QString method; // upper case
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QString queryValue(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
    // Fields of a form-encoded body, "+" read as a space as a form decoder does.
    QUrlQuery formFields() const;
};

// How a body's end is told: its length in the headers, chunked transfer
// coding, or the server closing the connection.
enum class Framing { Length, Chunked, UntilClose };

// How a reply travels, as a hostile network between client and service
// carries it.
enum class Transport {
    Whole, // at once
    Pieces, // in pieces of 1 to 4,096 bytes cut anywhere, one every millisecond
    Drip, // the headers, then one body byte every `dripMs`
    Truncated, // no length; half the body, then the connection closes
    Held, // the headers, then nothing
};

// What the server answers.
struct ScriptedReply
{
    int status = 200;
    QByteArray body;
    Framing framing = Framing::Length;
    // The body is sent this many times over, one copy after another as the
    // client reads them; -1 sends it without end (with Length framing the
    // headers then announce a length of 1 TB).
    qint64 repeats = 1;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool neverAnswer = false;
    bool closeConnection = false;
    Transport transport = Transport::Whole;
    int dripMs = 100;

    static ScriptedReply json(QByteArray body, int status = 200);
    // {"ok":true,"code":0,"msg":"ok","data":<data>}
    static ScriptedReply ok(const QByteArray &dataJson);
    // {"ok":false,"code":<code>,"msg":<msg>}
    static ScriptedReply failure(int code, const QString &msg, int status = 200);
    static ScriptedReply never();
    static ScriptedReply closed();
    // `piece` sent `repeats` times (-1: without end) in the given framing.
    static ScriptedReply streamed(QByteArray piece, Framing framing, qint64 repeats);
    ScriptedReply &withHeader(QByteArray name, QByteArray value);
    ScriptedReply &afterMs(int ms);
    ScriptedReply &over(Transport how);
    // The body gzip-compressed (Content-Encoding: gzip) with `padding`
    // spaces after it: a few KB that inflate past any bound.
    ScriptedReply &compressed(qint64 padding = 0);
};

using Handler = std::function<ScriptedReply(const RecordedRequest &)>;

// A real HTTP server on 127.0.0.1 that records every request and answers
// what a test (or the demo) scripted for its method and path.
class FakeService : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit FakeService(QObject *parent = nullptr);
    ~FakeService() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString origin() const;

    // Scripts the answer to METHOD path ("GET", "/api/v1/users/me"); the latest
    // script for a route wins. A path ending in "*" matches every path below it.
    void on(const QString &method, const QString &path, Handler handler);
    void on(const QString &method, const QString &path, ScriptedReply reply);
    // Answers in turn, the last one repeating.
    void onSequence(const QString &method, const QString &path, QList<ScriptedReply> replies);
    void clearScripts();

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    int countOf(const QString &path) const { return int(requestsTo(path).size()); }
    // The most requests to `path` that were waiting for their answer at once.
    int mostAtOnce(const QString &path) const { return m_mostAtOnce.value(path); }
    void clearRequests()
    {
        m_requests.clear();
        m_mostAtOnce.clear();
    }

signals:
    void requestReceived(const morvane::service::RecordedRequest &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route
    {
        QString method;
        QString path;
        Handler handler;
    };
    const Route *findRoute(const QString &method, const QString &path) const;
    void answer(QHttpServerResponder &responder, const ScriptedReply &reply);
    static void stream(QTcpSocket *socket, const ScriptedReply &reply);
    static void deliver(QTcpSocket *socket, const QByteArray &head, const ScriptedReply &reply);

    quint16 m_port = 0;
    std::vector<Route> m_routes;
    QList<RecordedRequest> m_requests;
    QHash<QString, int> m_waiting;
    QHash<QString, int> m_mostAtOnce;
    // Replies that are never sent keep their connection open until the end.
    std::vector<std::shared_ptr<QHttpServerResponder>> m_parked;
};

} // namespace morvane::service
