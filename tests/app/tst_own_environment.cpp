#include "app/OwnEnvironment.h"

#include <QTest>

using namespace morvane;

class OwnEnvironmentTest : public QObject
{
    Q_OBJECT
private slots:
    // A program opened from the app starts with the user's environment: ours
    // is away while it starts, the user's own values stay, and ours come back.
    void programsStartWithoutOurSettings()
    {
        qputenv("MORVANE_TEST_USERS", "theirs");
        OwnEnvironment::setDefault("MORVANE_TEST_USERS", "ours");
        OwnEnvironment::setDefault("MORVANE_TEST_OURS", "1");
        QCOMPARE(qgetenv("MORVANE_TEST_USERS"), QByteArray("theirs"));
        QCOMPARE(qgetenv("MORVANE_TEST_OURS"), QByteArray("1"));

        bool oursWhileStarting = true;
        QByteArray usersWhileStarting;
        const bool started = OwnEnvironment::without([&] {
            oursWhileStarting = qEnvironmentVariableIsSet("MORVANE_TEST_OURS");
            usersWhileStarting = qgetenv("MORVANE_TEST_USERS");
            return true;
        });
        QVERIFY(started);
        QVERIFY(!oursWhileStarting);
        QCOMPARE(usersWhileStarting, QByteArray("theirs"));
        QCOMPARE(qgetenv("MORVANE_TEST_OURS"), QByteArray("1"));
        QVERIFY(!OwnEnvironment::without([] { return false; }));
    }
};

QTEST_GUILESS_MAIN(OwnEnvironmentTest)
#include "tst_own_environment.moc"
