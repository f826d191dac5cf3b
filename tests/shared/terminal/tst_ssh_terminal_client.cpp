/*
 * Tests IoSshTerminalClient against a local SshTestServer, using a host-key store that init
 * rebuilds in a fresh temporary directory before each test. A Recorder captures the client's
 * output text and status events in order. The tests drive connect, a coroutine run to completion
 * with QCoro::waitFor, along with sendCommand and resizeTerminal. They then compare what the
 * recorder saw with what the server recorded. The cases cover event order, pseudo-terminal setup
 * and later resizes, byte-exact input, characters split across packets, and input validation. They
 * also cover host-key recording and mismatch, timeouts, superseded and abandoned attempts, drained
 * notices, and lost connections.
 */
#include "shared/terminal/HostKeyStore.h"
#include "shared/terminal/IoSshTerminalClient.h"
#include "support/ssh/SshFormRows.h"
#include "support/ssh/SshTestServer.h"
#include "support/TestTiming.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using morvane::test::SshTestServer;

namespace {

const QString loopback = QStringLiteral("127.0.0.1");
const QString user = QStringLiteral("alice");
// The blanks around the password check that it is sent untrimmed, while host and user are trimmed.
const QString password = QStringLiteral(" s3cret ");

// Everything one client emitted, in order.
struct Recorder
{
    // The connections have no context object, so they stay in place for as long as the client
    // exists. Each signal is appended as it arrives.
    explicit Recorder(SshTerminalClient &client)
    {
        QObject::connect(&client, &SshTerminalClient::output, [this](const QString &text) { outputs << text; });
        QObject::connect(&client, &SshTerminalClient::events,
                         [this](const SshTerminalEvent &event) { events << event; });
    }
    // Concatenating the outputs keeps the assertions independent of how the client splits its text
    // into signals.
    QString text() const { return outputs.join(QString()); }

    QStringList outputs;
    QList<SshTerminalEvent> events;
};

// The message defaults to empty, as it is for connecting events.
SshTerminalEvent ev(SshTerminalStatus status, const QString &message = {})
{
    return SshTerminalEvent{status, message};
}

} // namespace

class SshTerminalClientTest : public QObject
{
    Q_OBJECT

private:
    // Both members are replaced in init, so keys recorded by one test never reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<SettingsHostKeyStore> m_store;

    // The port is fixed per client, and the host is given later to connect.
    std::unique_ptr<IoSshTerminalClient> clientFor(const SshTestServer &server)
    {
        return std::make_unique<IoSshTerminalClient>(m_store, server.port());
    }

    // A server, and a client connected to it with its recorder.
    struct Live
    {
        // Members are destroyed in reverse order: the recorder first, then the client, then the
        // server.
        SshTestServer server;
        std::unique_ptr<IoSshTerminalClient> client;
        std::unique_ptr<Recorder> seen;
    };

    // Returns null if the server fails to start or the connect ends without a session. The
    // callers' QVERIFY(live) turns either case into a failure.
    std::unique_ptr<Live> connected()
    {
        auto live = std::make_unique<Live>();
        if (!live->server.start())
            return nullptr;
        live->client = clientFor(live->server);
        live->seen = std::make_unique<Recorder>(*live->client);
        QCoro::waitFor(live->client->connect(loopback, user, password));
        return live->client->hasSession() ? std::move(live) : nullptr;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The store file sits in a subdirectory that does not exist yet in the fresh directory.
        m_store = std::make_shared<SettingsHostKeyStore>(m_dir->filePath(QStringLiteral("keys/hosts.ini")));
    }

    void connectsInOrderAndFollowsTheViewSize()
    {
        SshTestServer server;
        server.setGreeting("welcome\r\n$ ");
        QVERIFY(server.start());
        auto client = clientFor(server);
        Recorder seen(*client);

        // The view has already sized the terminal before the connect.
        client->resizeTerminal(100, 30, 800, 480);
        // The blanks around host and user are trimmed, as the event message and record.users show.
        QCoro::waitFor(client->connect(QStringLiteral("  127.0.0.1 "), QStringLiteral(" alice "), password));

        QCOMPARE(seen.events,
                 (QList<SshTerminalEvent>{ev(SshTerminalStatus::connecting),
                                          ev(SshTerminalStatus::connected, "Connected to 127.0.0.1")}));
        QVERIFY(client->hasSession());
        // The client's own lines come before anything the shell writes, and %1 is the server's
        // port.
        const QString opening =
            QStringLiteral("Connecting to 127.0.0.1:%1 ...\r\nConnected to 127.0.0.1 as alice\r\n").arg(server.port());
        // The shell's greeting comes after the client's own lines.
        QTRY_COMPARE(seen.text(), opening + QStringLiteral("welcome\r\n$ "));

        auto record = server.record();
        QCOMPARE(record.users, QStringList{user});
        QCOMPARE(record.passwords, QStringList{password}); // sent untrimmed
        QCOMPARE(record.term, QStringLiteral("xterm-256color"));
        // A size set before connecting does not go into the pty request, which uses 80x24 with
        // zero pixels. It reaches the server as the first window change after the shell starts.
        QCOMPARE(record.ptySize, QSize(80, 24));
        QCOMPARE(record.ptyPixels, QSize(0, 0));
        QCOMPARE(record.shells, 1);
        QTRY_COMPARE(server.record().windowChanges, QList<QSize>{QSize(100, 30)});

        // Only the cell sizes are recorded. Each resize with a live session adds one window
        // change.
        client->resizeTerminal(120, 40, 960, 640);
        QTRY_COMPARE(server.record().windowChanges, (QList<QSize>{QSize(100, 30), QSize(120, 40)}));
        // The test server answers "size" with the size it last received, which confirms that the
        // 120x40 resize arrived.
        client->sendCommand(QStringLiteral("size\r"));
        QTRY_VERIFY(seen.text().contains(QStringLiteral("size 120x40\r\n")));
    }

    void writesTheTextsBytesUnchanged()
    {
        auto live = connected();
        QVERIFY(live);
        // An empty command writes nothing, so the input holds only the second command.
        live->client->sendCommand(QString());
        live->client->sendCommand(QStringLiteral("ls 中\r"));
        // 中 goes out as its three UTF-8 bytes.
        QTRY_COMPARE(live->server.record().input, QByteArray("ls \xe4\xb8\xad\r"));
    }

    void keepsCharactersWholeAndStreamsInArrivalOrder()
    {
        auto live = connected();
        QVERIFY(live);
        auto &client = live->client;
        const Recorder &seen = *live->seen;

        // "中" arrives as two bytes in one packet and one in the next.
        client->sendCommand(QStringLiteral("split\r"));
        QTRY_VERIFY(seen.text().contains(QStringLiteral("echo:中\r\n")));
        // Standard output and standard error must come out in one stream, in arrival order.
        client->sendCommand(QStringLiteral("mixed\r"));
        QTRY_VERIFY(seen.text().contains(QStringLiteral("out-1\r\nerr-1\r\nout-2\r\n")));
        QVERIFY(!seen.text().contains(QChar::ReplacementCharacter));
    }

    // The rows come from a shared helper, and this test supplies only the message for a missing
    // host.
    void refusesEmptyFields_data() { test::addBlankFieldRows(QStringLiteral("Please enter the target IP address")); }

    void refusesEmptyFields()
    {
        QFETCH(QString, host);
        QFETCH(QString, username);
        QFETCH(QString, secret);
        QFETCH(QString, message);
        SshTestServer server;
        QVERIFY(server.start());
        auto client = clientFor(server);
        Recorder seen(*client);
        // Blank fields are refused before anything else: a single error event, no connecting
        // event, and no terminal output.
        QCoro::waitFor(client->connect(host, username, secret));
        QCOMPARE(seen.events, QList<SshTerminalEvent>{ev(SshTerminalStatus::error, message)});
        QVERIFY(seen.outputs.isEmpty());
        // The wait gives any late connection attempt time to happen before the server's count is
        // checked.
        QTest::qWait(test::scaledMs(50)); // nothing more: no connection is made later
        QCOMPARE(server.record().connections, 0);
    }

    // Unlike blank fields, a malformed host is reported only after the connecting event, as the
    // expected list below shows.
    void reportsFailures_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("refusePty");
        QTest::addColumn<bool>("refuseShell");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong password") << loopback << "secret" << false << false << "Authentication failed for alice";
        QTest::newRow("placeholder host") << "192.168.*.*" << password << false << false << "Invalid host: 192.168.*.*";
        QTest::newRow("user in host") << "bob@127.0.0.1" << password << false << false << "Invalid host: bob@127.0.0.1";
        QTest::newRow("pty refused") << loopback << password << true << false
                                     << "The server refused the pseudo-terminal";
        QTest::newRow("shell refused") << loopback << password << false << true << "The server refused the shell";
    }

    void reportsFailures()
    {
        QFETCH(QString, host);
        QFETCH(QString, secret);
        QFETCH(bool, refusePty);
        QFETCH(bool, refuseShell);
        QFETCH(QString, reason);
        SshTestServer server;
        server.setRefusePty(refusePty);
        server.setRefuseShell(refuseShell);
        QVERIFY(server.start());
        auto client = clientFor(server);
        Recorder seen(*client);
        QCoro::waitFor(client->connect(host, user, secret));

        // Every failure event carries this prefix, and the terminal gets the same text followed by
        // CRLF.
        const QString failure = QStringLiteral("Connection failed: ") + reason;
        QCOMPARE(seen.events,
                 (QList<SshTerminalEvent>{ev(SshTerminalStatus::connecting), ev(SshTerminalStatus::error, failure)}));
        QCOMPARE(seen.outputs.last(), failure + QStringLiteral("\r\n"));
        QVERIFY(!client->hasSession());
    }

    void reportsAnUnreachableHost()
    {
        // Listening and then closing yields a local port where nothing accepts connections.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        IoSshTerminalClient client(m_store, port);
        Recorder seen(client);
        QCoro::waitFor(client.connect(loopback, user, password));
        // The system's error text varies, so only the prefix and a non-empty reason are checked.
        QCOMPARE(seen.events.size(), 2);
        QCOMPARE(seen.events.last().status, SshTerminalStatus::error);
        QVERIFY2(seen.events.last().message.startsWith(QStringLiteral("Connection failed: ")),
                 qPrintable(seen.events.last().message));
        QVERIFY(seen.events.last().message.size() > QStringLiteral("Connection failed: ").size());
        QCOMPARE(seen.outputs.last(), seen.events.last().message + QStringLiteral("\r\n"));
    }

    void recordsTheHostKeyAndRefusesAChangedOne()
    {
        {
            SshTestServer first;
            QVERIFY(first.start());
            auto client = clientFor(first);
            // The host key is stored on first contact, before authentication fails.
            QCoro::waitFor(client->connect(loopback, user, QStringLiteral("wrong")));
            // Recorded on first sight, even though the password was wrong.
            QCOMPARE(m_store->find(loopback), (HostKey{QStringLiteral("ssh-ed25519"), first.hostKeyBase64()}));
            Recorder seen(*client);
            QCoro::waitFor(client->connect(loopback, user, password));
            QCOMPARE(seen.events.last(), ev(SshTerminalStatus::connected, "Connected to 127.0.0.1"));
            // The first server stops at the end of this block. The next server reuses the same
            // host text but has its own key.
            client->disconnect();
        }

        // The key is copied now so it can be compared after the refused attempt.
        const HostKey recorded = *m_store->find(loopback);
        SshTestServer impostor; // same host text, another key
        QVERIFY(impostor.start());
        auto client = clientFor(impostor);
        Recorder seen(*client);
        QCoro::waitFor(client->connect(loopback, user, password));
        QCOMPARE(
            seen.events.last(),
            ev(SshTerminalStatus::error, "Connection failed: Host key for 127.0.0.1 does not match the recorded key"));
        QVERIFY(!client->hasSession());
        // The key check happens before authentication, so the impostor never receives the
        // password, and the stored key stays as it was.
        QTest::qWait(test::scaledMs(50)); // nothing more: no password is sent later
        QVERIFY(impostor.record().passwords.isEmpty());
        QCOMPARE(*m_store->find(loopback), recorded);
    }

    void hostKeyStoreKeepsAnyHostTextApart()
    {
        // Hosts that differ only by characters such as '/', '\\', '=' or blanks, by letter case,
        // or by non-ASCII text must map to separate entries.
        const QStringList hosts{"a/b", "A/B", "x=y z", "服务器", "[::1]", "a\\b"};
        for (int i = 0; i < hosts.size(); ++i)
            m_store->record(hosts[i], HostKey{QStringLiteral("ssh-ed25519"), QString::number(i)});
        // A second store on the same file must find every entry. The lookup of "a" shows that no
        // host matches by prefix.
        SettingsHostKeyStore reopened(m_store->filePath());
        for (int i = 0; i < hosts.size(); ++i)
            QCOMPARE(reopened.find(hosts[i])->base64, QString::number(i));
        QVERIFY(!reopened.find(QStringLiteral("a")));
    }

    void aSupersededAttemptReportsNothing()
    {
        SshTestServer server;
        QVERIFY(server.start());
        auto client = clientFor(server);
        Recorder seen(*client);
        // The first attempt is started but not awaited, and the second one supersedes it.
        auto first = client->connect(loopback, user, password);
        QCoro::waitFor(client->connect(loopback, user, password));
        QCoro::waitFor(first);
        QTest::qWait(test::scaledMs(100)); // nothing more: the superseded attempt reports nothing later

        // Both attempts announce connecting, but only the second reports a result, and the server
        // sees one shell.
        QCOMPARE(seen.events,
                 (QList<SshTerminalEvent>{ev(SshTerminalStatus::connecting), ev(SshTerminalStatus::connecting),
                                          ev(SshTerminalStatus::connected, "Connected to 127.0.0.1")}));
        QVERIFY(!seen.text().contains(QStringLiteral("failed")));
        QVERIFY(client->hasSession());
        QCOMPARE(server.record().shells, 1);
        client->sendCommand(QStringLiteral("size\r"));
        QTRY_VERIFY(seen.text().contains(QStringLiteral("size 80x24")));
    }

    void sendWithoutSessionAsksToConnect()
    {
        // Port 1 is never dialled because the client never connects.
        IoSshTerminalClient client(m_store, 1);
        Recorder seen(client);
        // An empty command with no session emits nothing.
        client.sendCommand(QString());
        QVERIFY(seen.events.isEmpty());
        client.sendCommand(QStringLiteral("ls\r"));
        // A resize without a session is silent, so the only error comes from the ls command.
        client.resizeTerminal(90, 20, 0, 0);
        QCOMPARE(seen.events, QList<SshTerminalEvent>{ev(SshTerminalStatus::error, "Please connect to SSH first")});
        QCOMPARE(seen.outputs, QStringList{"Please connect to SSH first\r\n"});
    }

    // Each burst of output is followed by one drained notice, after the last
    // of it; never one without output before it.
    void tellsWhenTheOutputHasDrained()
    {
        auto live = connected();
        QVERIFY(live);
        // Captured by reference, which works because every emission handled here happens while
        // this test function is running.
        QStringList order; // "out" or "drained", as they came
        connect(live->client.get(), &SshTerminalClient::output, this, [&order] { order << "out"; });
        connect(live->client.get(), &SshTerminalClient::outputDrained, this, [&order] { order << "drained"; });
        // The server's flood command sends a large burst that ends with flood-done and a prompt.
        live->client->sendCommand(QStringLiteral("flood 300000\r"));
        QTRY_VERIFY(live->seen->text().endsWith(QStringLiteral("flood-done\r\n$ ")));
        QTRY_COMPARE(order.last(), QStringLiteral("drained"));
        // Every drained notice must come directly after an output signal.
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (order[i] == QLatin1String("drained"))
                QVERIFY2(i > 0 && order[i - 1] == QLatin1String("out"), qPrintable(order.join(' ')));
        }
        // The echo of one key is a burst of its own.
        const qsizetype before = order.count(QStringLiteral("drained"));
        // The echo of one key is enough output for one more drained notice.
        live->client->sendCommand(QStringLiteral("x"));
        QTRY_COMPARE(order.count(QStringLiteral("drained")), before + 1);
        QCOMPARE(order.last(), QStringLiteral("drained"));
    }

    void aLostConnectionIsReported_data()
    {
        QTest::addColumn<bool>("serverStops");
        QTest::newRow("the shell exits") << false;
        QTest::newRow("the server goes away") << true;
    }

    void aLostConnectionIsReported()
    {
        QFETCH(bool, serverStops);
        auto live = connected();
        QVERIFY(live);
        auto &client = live->client;
        const Recorder &seen = *live->seen;
        // Stopping the server drops the connection. Exiting the shell closes it from the far end
        // after its last output.
        if (serverStops) {
            live->server.stop();
        } else {
            client->sendCommand(QStringLiteral("exit\r"));
            // What the shell wrote before it ended still shows first.
            QTRY_VERIFY(seen.text().endsWith(QStringLiteral("exit\r\n")));
        }
        const SshTerminalEvent closed = ev(SshTerminalStatus::error, "Connection to 127.0.0.1 closed");
        // Either way, the closure is reported once as an error, and the session is gone.
        QTRY_COMPARE(seen.events.last(), closed);
        QVERIFY(!client->hasSession());
        QTest::qWait(test::scaledMs(50)); // nothing more: no second closing report
        QCOMPARE(seen.events.count(closed), 1);
        // After the loss, sending behaves as if the client had never connected.
        client->sendCommand(QStringLiteral("ls\r"));
        QCOMPARE(seen.events.last(), ev(SshTerminalStatus::error, "Please connect to SSH first"));
    }

    // A host that takes the TCP connection and never speaks SSH.
    void aSilentHostTimesOut()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        IoSshTerminalClient client(m_store, silent.serverPort());
        // The short timeout keeps the test quick. The elapsed-time check below shows that the
        // 10-second default was not used.
        client.setConnectTimeout(std::chrono::milliseconds(300));
        Recorder seen(client);
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(client.connect(loopback, user, password));
        QVERIFY(clock.elapsed() < 5000);
        // The failure text includes the host and the timeout in milliseconds.
        const QString failure = QStringLiteral("Connection failed: No answer from 127.0.0.1 within 300 ms");
        QCOMPARE(seen.events.last(), ev(SshTerminalStatus::error, failure));
        QCOMPARE(seen.outputs.last(), failure + QStringLiteral("\r\n"));
        QVERIFY(!client.hasSession());
        QCOMPARE(IoSshTerminalClient::defaultConnectTimeout, std::chrono::milliseconds(10'000));
    }

    void disconnectAndDisposeEmitNothing()
    {
        auto live = connected();
        QVERIFY(live);
        auto &client = live->client;
        const Recorder &seen = *live->seen;
        const int events = int(seen.events.size());
        // A deliberate disconnect emits no event, but the server sees the client close.
        client->disconnect();
        QVERIFY(!client->hasSession());
        QTRY_COMPARE(live->server.record().closedByClient, 1);

        // The connect runs up to its connecting event, then dispose stops it from reporting
        // anything more.
        auto pending = client->connect(loopback, user, password);
        client->dispose();
        QCoro::waitFor(pending);
        // After dispose, neither sending nor a new connect emits anything, so the count grows by
        // one.
        client->sendCommand(QStringLiteral("ls"));
        QCoro::waitFor(client->connect(loopback, user, password));
        QCOMPARE(seen.events.size(), events + 1); // only the "connecting" before dispose
    }

    void destroyingTheClientMidConnectIsSafe()
    {
        SshTestServer server;
        QVERIFY(server.start());
        auto client = clientFor(server);
        auto pending = client->connect(loopback, user, password);
        // The client is destroyed while its connect is still pending. The pending task is awaited
        // afterwards, and the wait lets any late callbacks run.
        client.reset();
        QCoro::waitFor(pending);
        QTest::qWait(test::scaledMs(50)); // nothing more: late callbacks into the gone client run harmlessly
    }
};

QTEST_GUILESS_MAIN(SshTerminalClientTest)
#include "tst_ssh_terminal_client.moc"
