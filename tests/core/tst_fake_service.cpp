/*
 * Drives the fake HTTP service end to end through a real network manager. The test starts the
 * service, scripts one POST reply and sends a request. It then checks both what the client
 * received and what the service recorded about the request.
 */
#include "server/FakeService.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using morvane::service::FakeService;
using morvane::service::ScriptedReply;

class FakeServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void recordsRequestsAndAnswersScripts()
    {
        FakeService service;
        // The test needs a nonzero result from start() before any request is sent.
        QVERIFY(service.start() != 0);
        service.on("POST", "/api/v1/x", ScriptedReply::json("[1,2]", 201).withHeader("Jwt", "t"));
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(service.origin() + "/api/v1/x?a=C%2B%2B"));
        request.setRawHeader("X-Test", "1");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
        QNetworkReply *reply = manager.post(request, QByteArray("body"));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        QCOMPARE(reply->readAll(), QByteArray("[1,2]"));
        // The lookup name differs in case from the scripted header name, and the test expects it
        // to match anyway.
        QCOMPARE(reply->rawHeader("jwt"), QByteArray("t"));
        QCOMPARE(service.requests().size(), 1);
        const auto recorded = service.requests().first();
        QCOMPARE(recorded.method, QString("POST"));
        // The query was sent percent-encoded, so the recorded value must come back decoded.
        QCOMPARE(recorded.queryValue("a"), QString("C++"));
        // Recorded request headers are also looked up by a lowercase name.
        QCOMPARE(recorded.header("x-test"), QByteArray("1"));
        QCOMPARE(recorded.body, QByteArray("body"));
        reply->deleteLater();
    }
};

QTEST_MAIN(FakeServiceTest)
#include "tst_fake_service.moc"
