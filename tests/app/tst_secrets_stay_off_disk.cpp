/*
 * Checks that signing in and connecting the SSH terminal write no secret to disk. A fresh
 * temporary HOME and XDG directories are set before the application exists. The app's keychain and
 * settings stores are then installed, a scripted login returns a token, and a local SSH server
 * accepts the password. Finally every file under that HOME is read and searched. The token and
 * terminal password are first read back through SecureStorage, so they were kept, just not in
 * those files, and at the end those keychain entries are removed again.
 */
#include "core/storage/CredentialStore.h"
#include "core/storage/PreferenceStore.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/question/presentation/widgets/terminal/ShellTerminalController.h"
#include "shared/terminal/IoSshTerminalClient.h"
#include "support/TestEnvironment.h"
#include "support/ssh/SshTestServer.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Created in initMain and deleted in cleanupTestCase; deleting it removes the directory with every
// file written there.
QTemporaryDir *freshHome = nullptr;

} // namespace

// Signs in and opens the SSH terminal with the stores the app itself uses,
// under a HOME of its own, then reads every file written there.
class SecretsStayOffDiskTest : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it builds the application, so every path derived from these
    // variables lies inside the fresh directory.
    static void initMain()
    {
        // Before the application exists, so every path it finds is inside.
        freshHome = new QTemporaryDir;
        const QString home = freshHome->path();
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
        qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
        qputenv("XDG_STATE_HOME", (home + "/.local/state").toUtf8());
    }

private slots:
    void cleanupTestCase()
    {
        delete freshHome;
        freshHome = nullptr;
    }

    void signInAndTerminalLeaveNoSecretInHome()
    {
        const QString token = QStringLiteral("tok-5f1c9a-never-on-disk");
        const QString signInPassword = QStringLiteral("sign-in-pw-73e2");
        // The spaces around it check that the store keeps the password exactly as typed. The disk
        // search below looks for the trimmed core, which any stored copy contains.
        const QString sshPassword = QStringLiteral(" ssh-pw-c81d ");
        TestEnvironment env;
        // The desktop keychain store under a test-only name, beside the settings file the app uses
        // for plain values.
        auto credentials = std::make_shared<KeychainCredentialStore>(QStringLiteral("MorvaneSecretsTest"));
        SecureStorage::install(credentials, std::make_shared<SettingsPreferenceStore>());

        env.service().on("POST", "/api/v1/auth/login",
                         ScriptedReply::ok(R"({"user":{"id":1,"nickname":"Alice","vipLevel":"vip"}})")
                             .withHeader("Jwt", token.toUtf8()));
        AuthNotifier &auth = authProvider();
        QTRY_COMPARE(auth.kind(), AuthNotifier::Unauthenticated);
        auth.login(QStringLiteral("alice"), signInPassword);
        QTRY_COMPARE(auth.kind(), AuthNotifier::Authenticated);
        // The token came from the Jwt header and is held by the credential store.
        QCOMPARE(await(SecureStorage::getJwtToken()), std::optional<QString>(token));

        SshTestServer server(QStringLiteral("alice"), sshPassword);
        QVERIFY(server.start());
        ShellTerminalController controller;
        controller.setClient(
            std::make_unique<IoSshTerminalClient>(std::make_shared<SettingsHostKeyStore>(), server.port()));
        controller.setIp(QStringLiteral("127.0.0.1"));
        controller.setUsername(QStringLiteral("alice"));
        controller.setPassword(sshPassword);
        await(controller.connectTerminalTask());
        QCOMPARE(controller.status(), ShellTerminalController::Connected);
        QCOMPARE(await(SecureStorage::getLocalValue(SecureStorage::shellTerminalPasswordKey)),
                 std::optional<QString>(sshPassword));

        QStringList files;
        QByteArray written;
        // Hidden and system files in all subdirectories too, so dot-directories such as .config
        // and .local are read.
        QDirIterator it(freshHome->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            files << file.fileName();
            written += file.readAll();
        }
        // The form and the host key were stored, so the look went where they are.
        QVERIFY2(written.contains("shell_terminal_ip") && written.contains("ssh-ed25519"), qPrintable(files.join(' ')));
        for (const QString &secret : {token, signInPassword, sshPassword.trimmed()}) {
            QVERIFY2(!written.contains(secret.toUtf8()), qPrintable(secret));
            // The same text as raw UTF-16 bytes in host order, e.g. "ab" as a, 0, b, 0 on a
            // little-endian machine, for a store that writes wide strings.
            const QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2);
            QVERIFY2(!written.contains(utf16), qPrintable(secret));
        }

        // The shared keyring keeps nothing of this test.
        await(SecureStorage::clearTokens());
        await(SecureStorage::removeLocalValue(SecureStorage::shellTerminalPasswordKey));
    }
};

QTEST_MAIN(SecretsStayOffDiskTest)
#include "tst_secrets_stay_off_disk.moc"
