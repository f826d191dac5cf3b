/*
 * Drives ShellTerminalController end to end against a local SshTestServer. Each test gets a fresh
 * environment, a temporary host-key file, a server with a greeting, an exposed QQuickWindow
 * holding a TerminalView, and a controller whose IoSshTerminalClient targets the server's port.
 * Tests fill the form, await the connect and load tasks, then read the terminal model as text
 * through screen() and the server's record of connections, input, passwords and window changes.
 * Toast texts from MessageService collect in m_messages, while the environment's preferences and
 * credential store show what the controller persisted.
 */
#include "shared/terminal/IoSshTerminalClient.h"
#include "features/question/presentation/widgets/terminal/ShellTerminalController.h"
#include "support/TestEnvironment.h"

#include "core/messages/MessageService.h"
#include "support/ssh/SshFormRows.h"
#include "support/ssh/SshTestServer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using morvane::test::SshTestServer;

namespace {

// A credential store whose reads fail, as a locked keychain does.
class FailingCredentialStore : public CredentialStore
{
public:
    // The unreachable co_return makes this a coroutine, so the throw is stored in the task and
    // surfaces when the task is awaited, not when read is called.
    QCoro::Task<std::optional<QString>> read(const QString &) override
    {
        throw CredentialStoreError(QStringLiteral("locked"));
        co_return std::nullopt;
    }
    // Writes and removals succeed silently, so only loading can fail.
    QCoro::Task<void> write(const QString &, const QString &) override { co_return; }
    QCoro::Task<void> remove(const QString &) override { co_return; }
};

} // namespace

class ShellTerminalControllerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SshTestServer> m_server;
    std::unique_ptr<QQuickWindow> m_window;
    // Created as a child of the window's content item and never deleted here.
    TerminalView *m_view = nullptr;
    std::unique_ptr<ShellTerminalController> m_controller;
    // Cleared in init. The connection uses the controller as its context, so it goes away with the
    // controller.
    QStringList m_messages;

    // The terminal's screen as text, one entry a row, trailing blank rows dropped.
    QStringList screen() const
    {
        // Only trailing blank rows are dropped, so expected lists keep "" for blank lines in the
        // middle.
        QStringList rows;
        TerminalModel *terminal = m_controller->terminal();
        for (int row = 0; row < terminal->rows(); ++row)
            rows << terminal->lineText(row);
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        return rows;
    }

    // Sends one key click per character until the terminating NUL; '\r' becomes a Return key
    // press.
    void type(const char *keys)
    {
        for (const char *key = keys; *key; ++key) {
            if (*key == '\r')
                QTest::keyClick(m_window.get(), Qt::Key_Return);
            else
                QTest::keyClick(m_window.get(), *key);
        }
    }

    // The surrounding spaces test trimming: later checks expect the IP and username stored trimmed
    // but the password kept verbatim.
    void fillForm(const QString &password = QStringLiteral(" s3cret "))
    {
        m_controller->setIp(QStringLiteral(" 127.0.0.1 "));
        m_controller->setUsername(QStringLiteral(" alice"));
        m_controller->setPassword(password);
    }

private slots:
    void init()
    {
        m_env = std::make_unique<test::TestEnvironment>();
        m_dir = std::make_unique<QTemporaryDir>();
        // The server starts before the client is built because the client needs its port.
        m_server = std::make_unique<SshTestServer>();
        m_server->setGreeting("welcome\r\n$ ");
        QVERIFY(m_server->start());
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(700, 400);
        m_view = new TerminalView(m_window->contentItem());
        m_view->setSize(QSizeF(700, 400));
        m_window->show();
        // The view must be exposed before it can take focus and clicks; the timeout is scaled for
        // slow runs.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), ::morvane::test::scaledMs(5000)));
        m_controller = std::make_unique<ShellTerminalController>();
        m_controller->setClient(std::make_unique<IoSshTerminalClient>(
            std::make_shared<SettingsHostKeyStore>(m_dir->filePath(QStringLiteral("hosts.ini"))), m_server->port()));
        m_controller->setTerminalView(m_view);
        m_messages.clear();
        connect(&MessageService::instance(), &MessageService::requested, m_controller.get(),
                [this](const QString &text) { m_messages << text; });
    }

    // The controller goes first so it drops the view and client before the window and server
    // behind them go. m_dir is replaced on the next init.
    void cleanup()
    {
        m_controller.reset();
        m_window.reset();
        m_server.reset();
        m_env.reset();
    }

    void startsWithTheHelpLine()
    {
        QCOMPARE(screen(), QStringList{"[system] Enter the target IP, SSH username, and password to connect."});
        QCOMPARE(m_controller->status(), ShellTerminalController::Idle);
        QCOMPARE(m_controller->ip(), QStringLiteral("192.168.*.*"));
        // The view sized the terminal to itself.
        QCOMPARE(m_controller->terminal()->columns(), int(700 / m_view->cellWidth()));
    }

    // Rows come from the shared blank-field table; each supplies host, username, secret and the
    // one message expected.
    void checksTheFormFirst_data() { test::addBlankFieldRows(QStringLiteral("请输入目标 IP")); }

    // A blank field stops the connect before any network use: exactly one message, the help line
    // unchanged, and zero server connections.
    void checksTheFormFirst()
    {
        QFETCH(QString, host);
        QFETCH(QString, username);
        QFETCH(QString, secret);
        QFETCH(QString, message);
        m_controller->setIp(host);
        m_controller->setUsername(username);
        m_controller->setPassword(secret);
        test::await(m_controller->connectTerminalTask());
        QCOMPARE(m_messages, QStringList{message});
        QCOMPARE(screen().first(),
                 QStringLiteral("[system] Enter the target IP, SSH username, and password to connect."));
        QCOMPARE(m_server->record().connections, 0);
    }

    void connectsTypesAndDisconnects()
    {
        fillForm();
        QSignalSpy tab(m_controller.get(), &ShellTerminalController::showTerminalTab);
        test::await(m_controller->connectTerminalTask());
        // Connected and the tab signal are already set when the task ends, while the greeting
        // arrives later, hence QTRY. The prompt's trailing space does not appear in the row.
        QCOMPARE(m_controller->status(), ShellTerminalController::Connected);
        QCOMPARE(tab.count(), 1);
        const QString port = QString::number(m_server->port());
        QTRY_COMPARE(
            screen(),
            (QStringList{"[system] Connecting to 127.0.0.1", "Connecting to 127.0.0.1:" + port + " ...", "",
                         "[event] Connected to 127.0.0.1", "Connected to 127.0.0.1 as alice", "welcome", "$"}));

        // The form was stored before connecting; the password only as a secret.
        QCOMPARE(m_env->preferences().value(QStringLiteral("shell_terminal_ip")), QStringLiteral("127.0.0.1"));
        QCOMPARE(m_env->preferences().value(QStringLiteral("shell_terminal_username")), QStringLiteral("alice"));
        // The password must never reach plain preferences; it lives only in the credential store,
        // untrimmed.
        QVERIFY(!m_env->preferences().value(QStringLiteral("shell_terminal_password")));
        QCOMPARE(m_env->credentials().peek(QStringLiteral("shell_terminal_password")), QStringLiteral(" s3cret "));

        // Right after the shell, the pty takes the view's size.
        const QSize viewSize(m_controller->terminal()->columns(), m_controller->terminal()->rows());
        // Exactly one window change with the view's size follows the shell's start; resizing the
        // view must then send a second.
        QTRY_COMPARE(m_server->record().windowChanges, QList<QSize>{viewSize});
        QTRY_VERIFY(m_view->hasActiveFocus());
        type("size\r");
        // The test server answers "size" with the pty size it recorded.
        QTRY_VERIFY(screen().contains(QStringLiteral("size %1x%2").arg(viewSize.width()).arg(viewSize.height())));
        m_view->setSize(QSizeF(500, 300));
        QTRY_COMPARE(m_server->record().windowChanges.size(), 2);

        // Terminal answers go back to the shell.
        type("query\r");
        // The input after the typed line must hold an ESC [ sequence, the terminal's reply to what
        // the server sent.
        QTRY_VERIFY(m_server->record().input.contains("query\r\x1b["));

        m_controller->disconnectTerminal();
        QCOMPARE(m_controller->status(), ShellTerminalController::Idle);
        // Disconnecting is synchronous: Idle at once, and the screen reset to a single line. The
        // server later sees one close from the client.
        QCOMPARE(screen(), QStringList{"[system] Disconnected from vekm"});
        QTRY_COMPARE(m_server->record().closedByClient, 1);
    }

    void aDoublePressConnectsOnce()
    {
        fillForm();
        m_controller->connectTerminal();
        // The second call comes while the first connect is still running and must be ignored.
        m_controller->connectTerminal();
        QVERIFY(m_controller->connectInProgress());
        QTRY_COMPARE(m_controller->status(), ShellTerminalController::Connected);
        QVERIFY(!m_controller->connectInProgress());
        QTest::qWait(test::scaledMs(100)); // nothing more: no second connection
        QCOMPARE(m_server->record().connections, 1);
    }

    // A wrong password ends in Error, with the failure printed both as an event line and as an
    // output line.
    void showsFailuresInTheTerminal()
    {
        fillForm(QStringLiteral("wrong"));
        test::await(m_controller->connectTerminalTask());
        QCOMPARE(m_controller->status(), ShellTerminalController::Error);
        QVERIFY(screen().contains(QStringLiteral("[event] Connection failed: Authentication failed for alice")));
        QVERIFY(screen().contains(QStringLiteral("Connection failed: Authentication failed for alice")));
    }

    void aDroppedConnectionShowsAsAnError()
    {
        fillForm();
        test::await(m_controller->connectTerminalTask());
        QCOMPARE(m_controller->status(), ShellTerminalController::Connected);
        m_server->stop();
        // The server closing the link counts as an error, not as a return to Idle.
        QTRY_COMPARE(m_controller->status(), ShellTerminalController::Error);
        QVERIFY(screen().contains(QStringLiteral("[event] Connection to 127.0.0.1 closed")));
    }

    // Both clients share one host-key file, so the impostor's key meets the recorded one and is
    // refused before any password is sent.
    void refusesAChangedHostKeyOnce()
    {
        fillForm();
        test::await(m_controller->connectTerminalTask());
        QCOMPARE(m_controller->status(), ShellTerminalController::Connected);
        m_controller->disconnectTerminal();

        SshTestServer impostor; // the same host text, another key
        QVERIFY(impostor.start());
        m_controller->setClient(std::make_unique<IoSshTerminalClient>(
            std::make_shared<SettingsHostKeyStore>(m_dir->filePath(QStringLiteral("hosts.ini"))), impostor.port()));
        test::await(m_controller->connectTerminalTask());
        QCOMPARE(m_controller->status(), ShellTerminalController::Error);
        const QString refusal = QStringLiteral("Host key for 127.0.0.1 does not match the recorded key");
        // Its event line and its output line, as every failure prints.
        QCOMPARE(screen().filter(refusal),
                 (QStringList{"[event] Connection failed: " + refusal, "Connection failed: " + refusal}));
        QVERIFY(impostor.record().passwords.isEmpty());
    }

    void typingWithoutSessionAsksToConnect()
    {
        m_view->forceActiveFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("ls"));
        QTest::keyClick(m_window.get(), Qt::Key_A);
        // With focus but no session, a key press puts the controller in Error. The paste does the
        // same, so the prompt line appears twice and no toast is raised.
        QCOMPARE(m_controller->status(), ShellTerminalController::Error);
        m_controller->pasteTerminalClipboard();
        QCOMPARE(screen().count(QStringLiteral("[event] Please connect to SSH first")), 2);
        QVERIFY(m_messages.isEmpty()); // nothing reached a shell
    }

    // Copying with no selection raises a toast. selectAll copies the help line and then clears the
    // selection. Copying a selection of blanks raises a different toast.
    void copiesAndPastes()
    {
        m_controller->copySelectedTerminalText();
        QCOMPARE(m_messages, QStringList{"请先选中终端内容"});

        m_view->selectAll();
        m_controller->copySelectedTerminalText();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("[system] Enter the target IP, SSH username, and password to connect."));
        QVERIFY(!m_view->hasSelection());
        QCOMPARE(m_messages.last(), QStringLiteral("已复制选中内容"));

        // A selection of blanks only.
        m_messages.clear();
        // The drag runs below the single line of text, so it covers only blank cells.
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(10, 100));
        QTest::mouseMove(m_window.get(), QPoint(200, 100));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(m_view->hasSelection());
        m_controller->copySelectedTerminalText();
        QCOMPARE(m_messages, QStringList{"没有可复制的终端内容"});

        // The right button pastes when nothing is selected...
        fillForm();
        test::await(m_controller->connectTerminalTask());
        QGuiApplication::clipboard()->setText(QStringLiteral("echo 1\necho 2"));
        m_messages.clear();
        QTest::mouseClick(m_window.get(), Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(m_messages, QStringList{"已粘贴到终端"});
        // The newline in the clipboard reaches the shell as a carriage return.
        QTRY_VERIFY(m_server->record().input.contains("echo 1\recho 2"));

        // ...and copies when something is.
        m_view->selectAll();
        QTest::mouseClick(m_window.get(), Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(m_messages.last(), QStringLiteral("已复制选中内容"));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("[system] Connecting to 127.0.0.1")));
    }

    void keepsTheForm()
    {
        m_env->preferences().setValue(QStringLiteral("shell_terminal_ip"), QStringLiteral(" 10.1.2.3 "));
        m_env->preferences().setValue(QStringLiteral("shell_terminal_username"), QStringLiteral(" bob "));
        test::await(m_env->credentials().write(QStringLiteral("shell_terminal_password"), QStringLiteral(" pw ")));
        // Loading trims the IP and username but leaves the password untouched.
        test::await(m_controller->loadTerminalConnectionPrefsTask());
        QCOMPARE(m_controller->ip(), QStringLiteral("10.1.2.3"));
        QCOMPARE(m_controller->username(), QStringLiteral("bob"));
        QCOMPARE(m_controller->password(), QStringLiteral(" pw "));

        // Quick typing is stored once, 350 ms after the last change; an empty field is removed.
        m_controller->setUsername(QStringLiteral("ca"));
        m_controller->setUsername(QStringLiteral("carol"));
        // An empty password removes the stored secret instead of writing an empty one.
        m_controller->setPassword(QString());
        // Nothing stored yet: the product's 350 ms pause does not scale, so neither does this.
        QTest::qWait(200);
        QCOMPARE(m_env->preferences().value(QStringLiteral("shell_terminal_username")), QStringLiteral(" bob "));
        QTRY_COMPARE(m_env->preferences().value(QStringLiteral("shell_terminal_username")), QStringLiteral("carol"));
        QVERIFY(!m_env->credentials().peek(QStringLiteral("shell_terminal_password")));

        // An edit just before the page closes is still stored.
        m_controller->setUsername(QStringLiteral("dave"));
        // Destroying the controller with a save pending still writes it.
        m_controller.reset();
        QTRY_COMPARE(m_env->preferences().value(QStringLiteral("shell_terminal_username")), QStringLiteral("dave"));
    }

    // A session that ends takes the form with it; an edit made in it and
    // still waiting to be stored (the page closes after the sign-out) is
    // not stored for the next learner.
    void theFormGoesWithTheSession()
    {
        fillForm();
        // fillForm's edits are stored after the pause, so this waits for the secret before going
        // on.
        QTRY_COMPARE(m_env->credentials().peek(QStringLiteral("shell_terminal_password")), QStringLiteral(" s3cret "));
        m_controller->setUsername(QStringLiteral("alice2"));
        QVERIFY(m_controller->persistPending());
        // Clearing the session tokens must also remove the stored IP, username and password, and
        // drop the pending edit.
        test::await(SecureStorage::clearTokens());
        m_controller.reset();
        QTest::qWait(test::scaledMs(50)); // nothing more: the pending save never runs
        for (const char *name : {"shell_terminal_ip", "shell_terminal_username", "shell_terminal_password"})
            QVERIFY2(!m_env->preferences().value(QString::fromLatin1(name)), name);
        QVERIFY(!m_env->credentials().peek(QStringLiteral("shell_terminal_password")));
    }

    void loadsNothingWhenAStoreFails()
    {
        // A new controller has nothing pending; with nothing stored, loading keeps the placeholder
        // IP.
        auto fresh = std::make_unique<ShellTerminalController>();
        QVERIFY(!fresh->persistPending());
        test::await(fresh->loadTerminalConnectionPrefsTask());
        QCOMPARE(fresh->ip(), QStringLiteral("192.168.*.*")); // nothing stored: the placeholder stays

        m_env->preferences().setValue(QStringLiteral("shell_terminal_ip"), QStringLiteral("10.1.2.3"));
        SecureStorage::install(std::make_shared<FailingCredentialStore>(),
                               std::shared_ptr<PreferenceStore>(&m_env->preferences(), [](PreferenceStore *) {}));
        test::await(fresh->loadTerminalConnectionPrefsTask());
        // Although an IP is stored, the failed password read makes the load apply nothing, and no
        // save is scheduled.
        QCOMPARE(fresh->ip(), QStringLiteral("192.168.*.*"));
        QVERIFY(!fresh->persistPending());
    }
};

QTEST_MAIN(ShellTerminalControllerTest)
#include "tst_shell_terminal_controller.moc"
