/*
 * Drives ApiClient against a scripted local service from TestEnvironment and against raw
 * QTcpServer peers, checking how each kind of reply becomes a Response or a RequestError. The
 * areas covered are envelope failures, HTTP status wording, unreadable and oversized bodies,
 * timeouts, token capture and origin scoping, dropped connections, cancellation and request
 * encoding. init installs a message handler that appends every log line, as "category:message", to
 * g_log, so tests can assert what was and was not logged; cleanup removes that handler again.
 * requestErrorOf and failureOf await a request that must fail and return its RequestError or the
 * ApiException inside it. Each slot builds its own TestEnvironment.
 */
#include "support/TestEnvironment.h"

#include "core/network/ApiClient.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace morvane;
using namespace morvane::test;

namespace {

// Shared between captureLog and the assertions. init clears it, so it holds only the current
// slot's lines.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The category prefix lets assertions tell "API:" lines from "Auth:" lines, e.g. "API:---> GET
    // /x".
    g_log << QString::fromUtf8(context.category) + QLatin1Char(':') + message;
}

// Runs a request and returns the error it failed with.
RequestError requestErrorOf(QCoro::Task<Response> &&task)
{
    // Only a RequestError is caught. Any other exception passes out to the calling slot.
    try {
        await(std::move(task));
    } catch (const RequestError &error) {
        return error;
    }
    // A request that succeeded leaves no error to return, so the whole run is aborted instead.
    qFatal("request did not fail");
}

// Drops the request context and keeps only the code, message and trace id that callers compare.
ApiException failureOf(QCoro::Task<Response> &&task)
{
    return requestErrorOf(std::move(task)).apiException();
}

} // namespace

// ScriptedReply is carried in QTest data columns, which requires a meta-type.
Q_DECLARE_METATYPE(morvane::service::ScriptedReply)

class ApiClientTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        g_log.clear();
        // Turns on debug output for the API and Auth categories. Without it their debug lines
        // would be filtered out before reaching captureLog, and the log assertions would fail.
        QLoggingCategory::setFilterRules(QStringLiteral("API.debug=true\nAuth.debug=true"));
        qInstallMessageHandler(captureLog);
    }
    // Restores Qt's default handler so later output is not captured into g_log.
    void cleanup() { qInstallMessageHandler(nullptr); }

    // The code is read from a number or from numeric text; unreadable or missing, it becomes -1.
    // The message comes from "msg" before "message" and is kept untrimmed (" a "). A present but
    // empty "msg" stays empty. Only a missing message gets the client's default sentence.
    void envelopeFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("traceId");
        QTest::newRow("full") << QByteArray(R"({"ok":false,"code":1002,"msg":"账号不存在","traceId":"t1"})") << 1002
                              << "账号不存在"
                              << "t1";
        QTest::newRow("code as text") << QByteArray(R"({"ok":false,"code":"1002"})") << 1002 << "请求失败"
                                      << "";
        QTest::newRow("unreadable code") << QByteArray(R"({"ok":false,"code":"x","message":"m"})") << -1 << "m"
                                         << "";
        QTest::newRow("no code") << QByteArray(R"({"ok":false,"msg":""})") << -1 << ""
                                 << "";
        QTest::newRow("msg before message")
            << QByteArray(R"({"ok":false,"code":3,"msg":" a ","message":"b"})") << 3 << " a "
            << "";
    }
    void envelopeFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, traceId);
        TestEnvironment env;
        env.service().on("GET", "/api/v1/x", ScriptedReply::json(body));
        // The reply is HTTP 200, so the failure comes from reading the envelope's "ok": false, not
        // from the status.
        const ApiException error = failureOf(env.client().get("/x"));
        QCOMPARE(error.code(), code);
        QCOMPARE(error.message(), message);
        // The trace id is optional; rows without one expect it absent.
        QCOMPARE(error.traceId().value_or(QString()), traceId);
        // A rejection in the response phase logs no response line.
        QVERIFY(g_log.contains("API:---> GET /x"));
        QVERIFY(!g_log.join('\n').contains("<---"));
    }

    // Only an object whose "ok" is the boolean false is a failure. "ok" as the text "false", an
    // array, a bare string and an empty body all count as success.
    void successBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("ok as text") << QByteArray(R"({"ok":"false","data":1})");
        QTest::newRow("list") << QByteArray("[1,2]");
        QTest::newRow("text") << QByteArray(R"("hello")");
        QTest::newRow("empty") << QByteArray();
    }
    void successBodies()
    {
        QFETCH(QByteArray, body);
        TestEnvironment env;
        env.service().on("GET", "/api/v1/x", ScriptedReply::json(body));
        const Response response = await(env.client().get("/x"));
        QCOMPARE(response.status, 200);
        QCOMPARE(response.raw, body);
        if (body == R"("hello")")
            QCOMPARE(json::toQString(response.body.as_string()), QString("hello"));
        // A success logs its response line, unlike the rejections in envelopeFailures.
        QVERIFY(g_log.contains("API:<--- 200 /x"));
    }

    // A 200 whose body cannot be read as JSON is no success: for a request
    // that creates something, whether it did is unknown.
    void unreadableBodiesFail_data()
    {
        using service::Transport;
        QTest::addColumn<ScriptedReply>("reply");
        const QByteArray envelope = R"({"ok":true,"code":0,"msg":"ok","data":{"text":"反馈已收到"}})";
        QTest::newRow("plain text") << ScriptedReply::json("hello");
        QTest::newRow("cut short") << ScriptedReply::json(envelope).over(Transport::Truncated);
        // indexOf gives the byte offset of the first byte of a three-byte UTF-8 character, and +1
        // keeps just that byte, so the body ends inside the character.
        QTest::newRow("cut inside a character") << ScriptedReply::json(envelope.left(envelope.indexOf("收") + 1));
        // The bytes 0xFF and 0xFE never occur in valid UTF-8.
        QTest::newRow("not UTF-8") << ScriptedReply::json("{\"data\":\"\xff\xfe\"}");
        // Two top-level values in one body cannot be read as a single document.
        QTest::newRow("two values") << ScriptedReply::json("{}{}");
        ScriptedReply cutCompressed = ScriptedReply::json(envelope).compressed();
        // Dropping the last 12 bytes of the compressed stream makes inflation end early.
        cutCompressed.body.chop(12);
        QTest::newRow("compressed, cut short") << cutCompressed;
        // The header names a coding the client did not ask for, over a body that is not encoded
        // that way.
        QTest::newRow("a coding never asked for") << ScriptedReply::json(envelope).withHeader("Content-Encoding", "br");
    }
    void unreadableBodiesFail()
    {
        QFETCH(ScriptedReply, reply);
        TestEnvironment env;
        // "*" matches any method, so the same reply answers both the GET and the POST below.
        env.service().on("*", "/api/v1/x", reply);
        // Both a reading and a creating request must end with the malformed-reply sentence and be
        // marked as having an unknown outcome.
        for (const bool creating : {false, true}) {
            const RequestError error =
                requestErrorOf(creating ? env.client().post("/x", json::object{{"a", 1}}) : env.client().get("/x"));
            QCOMPARE(error.apiException().message(), malformedReplyMessage());
            QVERIFY(error.outcomeUnknown());
        }
        // Qt itself may send a GET again when its connection closes early;
        // the creating request goes once.
        const auto sent = env.service().requests();
        const auto posts =
            std::count_if(sent.cbegin(), sent.cend(), [](const auto &each) { return each.method == "POST"; });
        // GETs are left uncounted because Qt may resend them; the POST must arrive exactly once.
        QCOMPARE(int(posts), 1);
    }

    // A compressed body is read as it inflates; one that inflates past the
    // bound is refused as such while it arrives, not when a timer runs out.
    void compressedBodies()
    {
        TestEnvironment env;
        // Long receive and answer deadlines make sure the oversized body is refused by its size,
        // not by a timer.
        env.client().setTimeouts({.connectMs = 1000, .sendMs = 1000, .receiveMs = 30000, .answerMs = 30000});
        env.service().on("GET", "/api/v1/small", ScriptedReply::ok(R"("小")").compressed(1000));
        QCOMPARE(await(env.client().get("/small")).data().as_string(), "小");
        // The client advertises gzip, which is why the service may compress at all.
        QVERIFY(env.service().requests().first().header("Accept-Encoding").contains("gzip"));
        env.service().on("GET", "/api/v1/bomb", ScriptedReply::ok("1").compressed(24 * 1024 * 1024));
        const ApiException error = failureOf(env.client().get("/bomb"));
        // The oversized reply gets a fixed sentence, and a TOO LARGE response line is logged.
        QCOMPARE(error.message(), QString("服务器返回的数据过大"));
        QVERIFY(g_log.contains("API:<--- TOO LARGE /bomb"));
    }

    // Chinese text arriving in pieces cut anywhere, inside its characters
    // too, reads as it was sent: long enough to cross the parser's buffer.
    void chineseTextInPieces()
    {
        QString text;
        // 7000 characters: every 50th is a four-byte emoji (140 in all) and the rest cycle through
        // 2000 three-byte CJK code points, giving 6860 × 3 + 140 × 4 = 21140 bytes of UTF-8.
        for (int i = 0; i < 7000; ++i)
            text += i % 50 == 49 ? QStringLiteral("\U0001F600") : QString(QChar(0x4E00 + i % 2000));
        const QByteArray body = "{\"ok\":true,\"data\":{\"content\":\"" + text.toUtf8() + "\",\"tail\":\"尾\"}}";
        TestEnvironment env;
        env.service().on("GET", "/api/v1/article", ScriptedReply::json(body).over(service::Transport::Pieces));
        // Three rounds on the same client and service; each must read the body unchanged.
        for (int round = 0; round < 3; ++round) {
            const Response response = await(env.client().get("/article"));
            // The raw bytes match exactly, and so does the decoded text.
            QCOMPARE(response.raw, body);
            QCOMPARE(json::toQString(response.data().at("content").as_string()), text);
        }
    }

    // However steadily a reply trickles in, it ends at its deadline, as a
    // time-out; one the service may have acted on has an unknown outcome.
    void aDrippingReplyEndsAtItsDeadline()
    {
        TestEnvironment env;
        // Gaps of 20 ms between pieces never trip the 1000 ms receive timeout, so only the 600 ms
        // answer deadline can end the reply.
        env.client().setTimeouts({.connectMs = 1000, .sendMs = 1000, .receiveMs = 1000, .answerMs = 600});
        ScriptedReply drip = ScriptedReply::ok(QByteArray(1000, '1')).over(service::Transport::Drip);
        drip.dripMs = 20;
        env.service().on("*", "/api/v1/drip", drip);
        for (const bool creating : {false, true}) {
            const RequestError error = requestErrorOf(creating ? env.client().post("/drip", json::object{{"a", 1}})
                                                               : env.client().get("/drip"));
            QCOMPARE(error.apiException().message(), QString("网络连接超时"));
            // The GET may or may not be marked unknown; the POST must be.
            QVERIFY(error.outcomeUnknown() || !creating);
        }
        // Exactly one TIMEOUT line per request, both labelled with the receive stage.
        QCOMPARE(g_log.filter("TIMEOUT"),
                 (QStringList{"API:<--- TIMEOUT 接收超时 /drip", "API:<--- TIMEOUT 接收超时 /drip"}));
    }

    void httpFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // An empty 404 gets the status table's wording with the path. A "msg" is trimmed and used
        // instead of the table. A "msg" that is blank after trimming falls to the table and
        // ignores "message". An "error" key is read too. A body's own code is ignored in favour of
        // the status. Unknown statuses, 302 included, get generic wording with the number.
        QTest::newRow("404 empty") << 404 << QByteArray() << "接口不存在 (404): /x";
        QTest::newRow("404 trimmed msg") << 404 << QByteArray(R"({"msg":"  gone  "})") << "gone";
        QTest::newRow("blank msg falls to table")
            << 400 << QByteArray(R"({"msg":"  ","message":"m"})") << "请求参数错误 (400)";
        QTest::newRow("error key") << 403 << QByteArray(R"({"error":"denied"})") << "denied";
        QTest::newRow("500 body code ignored") << 500 << QByteArray(R"({"ok":false,"code":1002,"msg":"x"})") << "x";
        QTest::newRow("500 table") << 500 << QByteArray("oops") << "服务器内部错误 (500)";
        QTest::newRow("502") << 502 << QByteArray() << "服务暂时不可用 (502)";
        QTest::newRow("504") << 504 << QByteArray() << "服务暂时不可用 (504)";
        QTest::newRow("418 own wording") << 418 << QByteArray() << "请求失败 (HTTP 418)";
        QTest::newRow("302 is an error") << 302 << QByteArray() << "请求失败 (HTTP 302)";
    }
    void httpFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TestEnvironment env;
        ScriptedReply reply = ScriptedReply::json(body, status);
        if (status == 302)
            reply.withHeader("Location", "http://127.0.0.1:1/elsewhere");
        env.service().on("GET", "/api/v1/x", reply);
        // The query carries a marker value so the log can be searched for it afterwards.
        const ApiException error = failureOf(env.client().get("/x", {{"q", "secret"}}));
        // The exception's code is the HTTP status itself.
        QCOMPARE(error.code(), status);
        QCOMPARE(error.message(), message);
        QVERIFY(!error.traceId());
        // A failed status is not retried.
        QCOMPARE(env.service().requests().size(), 1);
        // Nothing logs a query string.
        QVERIFY(!g_log.join('\n').contains("secret"));
    }

    void headersAndTokenLifecycle()
    {
        TestEnvironment env;
        // The token arrives in a lowercase "jwt" header, and a cookie comes alongside it.
        env.service().on("GET", "/api/v1/a",
                         ScriptedReply::ok("1").withHeader("jwt", "tok-2").withHeader("Set-Cookie", "sid=1; Path=/"));
        env.service().on("GET", "/api/v1/denied", ScriptedReply::json("{}", 401));
        env.service().on("GET", "/api/v1/b", ScriptedReply::ok("1"));

        await(env.client().get("/a"));
        const auto first = env.service().requests().at(0);
        // Nothing is stored yet, so the first request carries no token.
        QVERIFY(!first.hasHeader("Jwt"));
        QCOMPARE(first.header("X-Platform"), ApiClient::platformTag());
        QCOMPARE(first.header("Accept"), QByteArray("application/json"));
        QCOMPARE(env.credentials().peek("jwt_token"), std::optional<QString>("tok-2"));
        // The expiry is stored as decimal text of the current clock plus the token lifetime.
        QCOMPARE(env.credentials().peek("token_expiry"),
                 std::optional<QString>(QString::number(env.nowMs() + SecureStorage::tokenLifetimeMs)));
        QVERIFY(g_log.contains("Auth:JWT token saved from response header"));

        await(env.client().get("/b"));
        QCOMPARE(env.service().requests().at(1).header("Jwt"), QByteArray("tok-2"));
        // No cookie is kept or sent back.
        QVERIFY(!env.service().requests().at(1).hasHeader("Cookie"));

        // A 401 clears both the token and its expiry, so the next request goes without a token.
        const ApiException denied = failureOf(env.client().get("/denied"));
        QCOMPARE(denied.message(), QString("登录已过期，请重新登录 (401)"));
        QVERIFY(!env.credentials().peek("jwt_token"));
        QVERIFY(!env.credentials().peek("token_expiry"));
        await(env.client().get("/b"));
        QVERIFY(!env.service().requests().last().hasHeader("Jwt"));
    }

    void tokenCaptureRules()
    {
        TestEnvironment env;
        // A renewed token on an envelope failure is stored; a 500 stores nothing.
        env.service().on("GET", "/api/v1/fail", ScriptedReply::failure(401, "x").withHeader("Jwt", "renewed"));
        env.service().on("GET", "/api/v1/boom", ScriptedReply::json("{}", 500).withHeader("Jwt", "bad"));
        failureOf(env.client().get("/fail"));
        // An envelope failure still updates the stored token.
        QCOMPARE(env.credentials().peek("jwt_token"), std::optional<QString>("renewed"));
        failureOf(env.client().get("/boom"));
        // The token from the 500 reply was not stored; the earlier one remains.
        QCOMPARE(env.credentials().peek("jwt_token"), std::optional<QString>("renewed"));
    }

    void expiredTokenIsClearedAndNotSent()
    {
        TestEnvironment env;
        env.storeToken("old");
        // Moves the clock one millisecond past the token's lifetime.
        env.setNowMs(env.nowMs() + SecureStorage::tokenLifetimeMs + 1);
        env.service().on("GET", "/api/v1/b", ScriptedReply::ok("1"));
        await(env.client().get("/b"));
        // An expired token is not sent and is removed from storage when the request is made.
        QVERIFY(!env.service().requests().first().hasHeader("Jwt"));
        QVERIFY(!env.credentials().peek("jwt_token"));
    }

    void receiveTimeout()
    {
        TestEnvironment env;
        // Positional order is connect, send, receive, so this sets a 200 ms receive timeout.
        env.client().setTimeouts({1000, 1000, 200});
        env.service().on("GET", "/api/v1/slow", ScriptedReply::never());
        const ApiException error = failureOf(env.client().get("/slow"));
        // -1 is the code a timeout ends with.
        QCOMPARE(error.code(), -1);
        QCOMPARE(error.message(), QString("网络连接超时"));
    }

    // Requests in flight together each end at their own timeout: a short one
    // started after a long one does not wait for it, nor is the long one cut
    // off with the short one.
    void requestsInFlightTogetherEndAtTheirOwnTimeouts()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/slow", ScriptedReply::never());
        env.client().setTimeouts({1000, 1000, 200});
        QStringList ended;
        // Takes the task by value so the coroutine owns it, and records how each request ended, in
        // the order they ended.
        auto watch = [&ended](QString name, QCoro::Task<Response> task) -> QCoro::Task<void> {
            try {
                co_await task;
                ended << name + QStringLiteral(" answered");
            } catch (const RequestError &error) {
                ended << name + QLatin1Char(' ') + error.apiException().message();
            }
        };
        RequestOptions patient;
        patient.path = QStringLiteral("/slow");
        // Overrides the client's 200 ms receive timeout for this request only.
        patient.receiveTimeoutMs = 1500;
        auto longer = watch(QStringLiteral("long"), env.client().request(patient));
        auto shorter = watch(QStringLiteral("short"), env.client().get("/slow"));
        // Within about a second only the short request may have ended.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, scaledMs(1000));
        QCOMPARE(ended.first(), QString("short 网络连接超时"));
        // The long request ends later, at its own 1500 ms.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, scaledMs(3000));
        QCOMPARE(ended.last(), QString("long 网络连接超时"));
    }

    // A raw server that reads the request and answers only `prefix`, then
    // stalls: each row stops the reply at another point.
    void timeoutsAfterTheRequestAreReceiveTimeouts_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("prefix");
        // Content-Length promises 40 body bytes that never all arrive.
        const QByteArray headers = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 40\r\n\r\n";
        const QByteArray failed = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 40\r\n\r\n";
        for (const char *method : {"GET", "POST"}) {
            QTest::addRow("%s, accepted and silent", method) << method << QByteArray();
            QTest::addRow("%s, headers only", method) << method << headers;
            QTest::addRow("%s, part of the body", method) << method << headers + R"({"ok":true,)";
            QTest::addRow("%s, error headers only", method) << method << failed;
        }
    }
    void timeoutsAfterTheRequestAreReceiveTimeouts()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, prefix);
        // A bare TCP server gives byte-level control over where the reply stops.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, prefix] {
            QTcpSocket *socket = server.nextPendingConnection();
            // seen collects request bytes across reads until the blank line that ends the headers.
            // prefix is written once and then cleared, so later reads, such as a POST body, send
            // nothing more.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, prefix, seen = QByteArray()]() mutable {
                seen += socket->readAll();
                // An empty prefix means the server accepts the connection and stays silent.
                if (seen.contains("\r\n\r\n") && !prefix.isEmpty()) {
                    socket->write(prefix);
                    prefix.clear();
                }
            });
        });
        TestEnvironment env;
        auto client = ApiClient::createClient(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(server.serverPort()));
        // The connect and send timeouts are far longer: a request left under
        // either would end later, and by its name. (Shorter ones raced Qt's
        // network thread on a loaded machine: its word that the request went
        // out came after they had run out.)
        client->setTimeouts({5000, 5000, 300});
        const ApiException error = failureOf(
            method == QLatin1String("GET") ? client->get("/slow") : client->post("/slow", json::object{{"a", 1}}));
        QCOMPARE(error.code(), -1);
        QCOMPARE(error.message(), QString("网络连接超时"));
        // Whatever point the reply stalls at, exactly one TIMEOUT line with the receive label is
        // logged.
        QCOMPARE(g_log.filter("TIMEOUT"), QStringList{"API:<--- TIMEOUT 接收超时 /slow"});
    }

    // A body that keeps arriving, each piece well within the receive
    // timeout, is never cut off, however long it takes in all.
    void aReplyArrivingInPiecesOutlastsTheReceiveTimeout()
    {
        const QByteArray text(80, 'x');
        // The body is 19 + 80 + 2 = 101 bytes, sent in 13 pieces of at most 8 bytes, 120 ms apart.
        const QByteArray body = "{\"ok\":true,\"data\":\"" + text + "\"}";
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, body] {
            QTcpSocket *socket = server.nextPendingConnection();
            // Parented to the socket, so the timer is destroyed with the connection.
            auto *pieces = new QTimer(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, pieces, body] {
                socket->readAll();
                // Once pieces are flowing, further reads are drained and ignored, so the headers
                // go out only once.
                if (pieces->isActive())
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n");
                // Shared so the timer's slot can shrink the remaining body across ticks.
                auto rest = std::make_shared<QByteArray>(body);
                QObject::connect(pieces, &QTimer::timeout, socket, [socket, pieces, rest] {
                    socket->write(rest->left(8));
                    rest->remove(0, 8);
                    if (rest->isEmpty())
                        pieces->stop();
                });
                pieces->start(120);
            });
        });
        TestEnvironment env;
        auto client = ApiClient::createClient(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(server.serverPort()));
        // About 1.4 s in all, against a 400 ms receive timeout.
        client->setTimeouts({400, 400, 400});
        QCOMPARE(await(client->get("/slow")).data().as_string(), text.constData());
        QVERIFY(g_log.filter("TIMEOUT").isEmpty());
    }

    // The token belongs to the service: another host (here another port)
    // never sees it, and cannot plant or clear one.
    void tokenStaysOnTheServiceOrigin()
    {
        TestEnvironment env;
        FakeService other;
        // The second service must start successfully, giving another port on the same host.
        QVERIFY(other.start() != 0);
        env.storeToken("mine");
        other.on("GET", "/pay", ScriptedReply::ok("1").withHeader("Jwt", "planted"));
        other.on("GET", "/denied", ScriptedReply::json("{}", 401));
        env.service().on("GET", "/api/v1/own", ScriptedReply::ok("1"));

        // An absolute URL bypasses the client's base URL, so this request goes to the other port.
        await(env.client().get(other.origin() + "/pay"));
        QVERIFY(!other.requests().at(0).hasHeader("Jwt"));
        // The platform tag still goes to the other host; only the token is withheld.
        QCOMPARE(other.requests().at(0).header("X-Platform"), ApiClient::platformTag());
        QCOMPARE(env.credentials().peek("jwt_token"), std::optional<QString>("mine"));
        // A 401 from the other host leaves the stored token in place.
        failureOf(env.client().get(other.origin() + "/denied"));
        QCOMPARE(env.credentials().peek("jwt_token"), std::optional<QString>("mine"));

        await(env.client().get(env.service().origin() + "/api/v1/own"));
        // An absolute URL on the service's own origin still carries the token.
        QCOMPARE(env.service().requests().at(0).header("Jwt"), QByteArray("mine"));
    }

    void connectionFailures()
    {
        // Listening and then closing yields a port on which nothing listens, so the connection is
        // refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        TestEnvironment env;
        auto client = ApiClient::createClient(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port));
        const ApiException refused = failureOf(client->get("/x"));
        // A refused connection ends with code -2, unlike the -1 of a timeout.
        QCOMPARE(refused.code(), -2);
        QCOMPARE(refused.message(), QString("当前网络不可用"));
    }

    // The app closing with requests in flight: each waiting caller hears of
    // it once, as cancelled, and the client takes no new request meanwhile.
    void clientGoingAwayCancelsWhatWaits()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/slow", ScriptedReply::never());
        env.service().on("POST", "/api/v1/order", ScriptedReply::never());
        // A separate client, so it can be destroyed while requests are in flight.
        auto client = ApiClient::createClient(env.service().origin() + QStringLiteral("/api/v1"));
        // A raw pointer kept for the retry, which runs inside the catch while the client is being
        // destroyed.
        ApiClient *closing = client.get();
        QList<QString> outcomes;
        std::optional<QCoro::Task<Response>> retry;
        auto watch = [&](QCoro::Task<Response> task) -> QCoro::Task<void> {
            try {
                co_await task;
                outcomes << QStringLiteral("answered");
            } catch (const RequestError &error) {
                outcomes << error.apiException().toString();
                // A caller trying again from its error path.
                if (!retry)
                    retry.emplace(closing->get(QStringLiteral("/slow")));
            }
        };
        auto slow = watch(client->get(QStringLiteral("/slow")));
        auto order = watch(client->post(QStringLiteral("/order"), json::object{{"orderNo", "A1"}}));
        // Waits until both requests have reached the service before the client is destroyed.
        QTRY_COMPARE(env.service().requests().size(), 2);

        // Destroying the client resumes both waiting tasks with the cancellation error, -999,
        // before reset returns.
        client.reset();
        QCOMPARE(outcomes, QList<QString>(2, QStringLiteral("ApiException: [-999] 请求已取消")));
        // The retry issued during destruction is already finished, refused without being sent.
        QVERIFY(retry && retry->isReady());
        QTest::qWait(scaledMs(50)); // nothing more: the retry is not sent
        QCOMPARE(env.service().requests().size(), 2);
    }

    // Qt's HTTP layer sends a request again when the connection drops before
    // the answer. A GET only reads: sent again, it is answered. An order or a
    // submission must never arrive twice.
    void droppedConnection_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("arrivals");
        QTest::addRow("GET") << "GET" << 2;
        QTest::addRow("JSON POST") << "POST" << 1;
        QTest::addRow("form POST") << "FORM" << 1;
        QTest::addRow("multipart POST") << "MULTIPART" << 1;
    }
    void droppedConnection()
    {
        QFETCH(QString, method);
        QFETCH(int, arrivals);
        TestEnvironment env;
        // The first arrival is closed without an answer; a second arrival would get 1.
        env.service().onSequence("*", "/api/v1/drop", {ScriptedReply::closed(), ScriptedReply::ok("1")});
        env.service().on("GET", "/api/v1/after", ScriptedReply::ok("2"));
        RequestOptions options;
        options.path = QStringLiteral("/drop");
        // FORM and MULTIPART are both POSTs that differ only in their body.
        options.method = method == QLatin1String("GET") ? method : QStringLiteral("POST");
        if (method == QLatin1String("POST"))
            options.body = R"({"orderNo":"A1"})";
        if (method == QLatin1String("FORM"))
            options.body = ApiClient::formEncode({{"password", "p"}});
        if (method == QLatin1String("MULTIPART"))
            options.multipart = {{"file", "a.png", "image/png", QByteArray(64 * 1024, 'x')}};

        // POSTs of any body kind end with -999 and the closed-connection message; the GET is
        // resent and answered with 1.
        if (arrivals == 1) {
            const ApiException dropped = failureOf(env.client().request(options));
            QCOMPARE(dropped.code(), -999);
            QCOMPARE(dropped.message(), QString("服务器关闭了连接"));
        } else {
            QCOMPARE(await(env.client().request(options)).data().as_int64(), 1);
        }
        QTest::qWait(scaledMs(100)); // nothing more: not sent again later
        // The GET arrives twice (the drop and the resend); every POST arrives once.
        QCOMPARE(env.service().countOf("/api/v1/drop"), arrivals);
        // The client goes on working on a new connection.
        QCOMPARE(await(env.client().get("/after")).data().as_int64(), 2);
    }

    // A GET the service drops every time is not sent forever.
    void droppedGetEndsInError()
    {
        TestEnvironment env;
        env.service().on("GET", "/api/v1/drop", ScriptedReply::closed());
        const ApiException dropped = failureOf(env.client().get("/drop"));
        QCOMPARE(dropped.code(), -999);
        QCOMPARE(dropped.message(), QString("服务器关闭了连接"));
        QTest::qWait(scaledMs(100)); // nothing more: no further attempt
        const int arrivals = env.service().countOf("/api/v1/drop");
        // The resends are bounded: more than one arrival but fewer than ten.
        QVERIFY2(arrivals > 1 && arrivals < 10, qPrintable(QString::number(arrivals)));
    }

    // A body above the bound is refused with the client's sentence as soon
    // as its size shows: bodies without end prove the client stopped reading.
    void oversizedBodies_data()
    {
        using service::Framing;
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("refused");
        // 64 KiB pieces let the size bound be crossed after a number of pieces.
        const QByteArray piece(64 * 1024, ' ');
        const qint64 bound = ApiClient::maxReplyBytes;
        QTest::addRow("announced length") << ScriptedReply::streamed(piece, Framing::Length, -1) << true;
        QTest::addRow("chunked") << ScriptedReply::streamed(piece, Framing::Chunked, -1) << true;
        QTest::addRow("no length") << ScriptedReply::streamed(piece, Framing::UntilClose, -1) << true;
        // One byte more than the bound, in a plain body with a known length.
        QTest::addRow("one byte over") << ScriptedReply::json(QByteArray(bound + 1, ' ')) << true;
        QTest::addRow("chunked, one byte over")
            << ScriptedReply::streamed(QByteArray(bound / 256, ' ') + ' ', Framing::Chunked, 256) << true;
        ScriptedReply failing = ScriptedReply::streamed(piece, Framing::Chunked, -1);
        failing.status = 500;
        // A failing status is refused by size too, rather than its body being read for an error
        // message.
        QTest::addRow("failure status") << failing << true;
        // "[" + (bound − 2) spaces + "]" is exactly the bound in bytes, is valid JSON, and is
        // accepted.
        QTest::addRow("at the bound") << ScriptedReply::json("[" + QByteArray(bound - 2, ' ') + "]") << false;
    }
    void oversizedBodies()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, refused);
        TestEnvironment env;
        env.service().on("GET", "/api/v1/big", reply);
        env.service().on("GET", "/api/v1/after", ScriptedReply::ok("2"));
        if (!refused) {
            QCOMPARE(await(env.client().get("/big")).raw.size(), ApiClient::maxReplyBytes);
        } else {
            const ApiException error = failureOf(env.client().get("/big"));
            QCOMPARE(error.code(), ErrorInterceptor::tooLargeCode);
            QCOMPARE(error.message(), QString("服务器返回的数据过大"));
            QVERIFY(g_log.contains("API:<--- TOO LARGE /big"));
        }
        // After a refusal the client still serves a new request.
        QCOMPARE(await(env.client().get("/after")).data().as_int64(), 2);
    }

    void multipartBody()
    {
        TestEnvironment env;
        env.service().on("POST", "/api/v1/avatar/upload", ScriptedReply::ok("null"));
        RequestOptions options;
        options.method = QStringLiteral("POST");
        options.path = QStringLiteral("/avatar/upload");
        // The filename holds a quote and CR LF, which must come out percent-encoded as %22%0D%0A.
        // The second part has no filename or type, so it gets neither header.
        options.multipart = {{"file", "me\"\r\n.png", "image/png", QByteArray("\x89PNG\r\n", 6)},
                             {"note", {}, {}, "hi"}};
        await(env.client().request(options));

        const auto sent = env.service().requests().at(0);
        const QByteArray type = sent.header("Content-Type");
        QVERIFY(type.startsWith("multipart/form-data; boundary="));
        // The boundary is whatever follows '=' in the Content-Type header.
        const QByteArray boundary = type.mid(type.indexOf('=') + 1);
        // Each part is "--boundary", CR LF, its headers, a blank line, its data and CR LF; the
        // closing line is "--boundary--" followed by CR LF.
        QCOMPARE(sent.body,
                 "--" + boundary
                     + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"me%22%0D%0A.png\"\r\n"
                       "Content-Type: image/png\r\n\r\n\x89PNG\r\n\r\n--"
                     + boundary + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhi\r\n--" + boundary
                     + "--\r\n");
    }

    void encodesQueriesAndForms()
    {
        TestEnvironment env;
        env.service().on("*", "/api/v1/*", ScriptedReply::ok("null"));
        // postQuery puts the pairs in the URL query and sends an empty body; '+', spaces, '&' and
        // '=' must survive the round trip.
        await(env.client().postQuery("/qsets/join", {{"id", "3"}, {"inviteCode", "C++ a b&c=d"}}));
        const auto join = env.service().requests().at(0);
        QCOMPARE(join.method, QString("POST"));
        QCOMPARE(join.queryValue("inviteCode"), QString("C++ a b&c=d"));
        QVERIFY(join.body.isEmpty());

        await(env.client().postForm("/auth/login", {{"identifier", "a@b.c"}, {"password", "p+ss w&rd="}}));
        const auto login = env.service().requests().at(1);
        QCOMPARE(login.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // The form body decodes back to the exact password, '+' and '&' included.
        QCOMPARE(login.formFields().queryItemValue("password", QUrl::FullyDecoded), QString("p+ss w&rd="));

        json::object body;
        body["b"] = 1;
        body["a"] = "中";
        await(env.client().post("/p", body));
        // The JSON body keeps insertion order and sends the CJK character as raw UTF-8.
        QCOMPARE(env.service().requests().at(2).body, QByteArray(R"({"b":1,"a":"中"})"));
    }

    void printedFormAndMessageRule()
    {
        const ApiException api(1002, QStringLiteral("账号不存在"), QStringLiteral("t"));
        QCOMPARE(api.toString(), QString("ApiException: [1002] 账号不存在"));
        // errorMessage unwraps a RequestError to the message of the ApiException it holds.
        const RequestError wrapped(RequestOptions{}, std::nullopt, api);
        QCOMPARE(errorMessage(wrapped), QString("账号不存在"));
        QCOMPARE(errorMessage(api), QString("账号不存在"));
        // A plain standard exception gives its what() text.
        QCOMPARE(errorMessage(std::runtime_error("boom")), QString("boom"));

        // A reply of the wrong shape shows one sentence; the detail is logged.
        const QString malformed = QStringLiteral("服务返回的数据有误，请稍后重试");
        // A JsonTypeError shows only the fixed sentence; its detail goes to the log instead.
        QCOMPARE(errorMessage(json::JsonTypeError("field 'id' must be an integer")), malformed);
        // A value read as the wrong kind and a missing key read with at() must throw, and
        // errorMessage on the caught exception_ptr gives the same fixed sentence.
        for (const auto &misread : std::initializer_list<std::function<void()>>{[] { json::value(1).as_string(); },
                                                                                [] { json::object().at("id"); }}) {
            try {
                misread();
                QFAIL("a reply misread without an error");
            } catch (...) {
                QCOMPARE(errorMessage(std::current_exception()), malformed);
            }
        }
        // The JsonTypeError's detail is logged under the API category.
        QVERIFY(g_log.contains("API:Malformed reply: field 'id' must be an integer"));
    }
};

QTEST_GUILESS_MAIN(ApiClientTest)
#include "tst_api_client.moc"
