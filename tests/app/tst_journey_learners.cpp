#include "support/WindowSearch.h"
#include "support/journey/JourneyMachine.h"

#include "core/router/AppRouter.h"
#include "core/storage/SecureStorage.h"
#include "features/question/presentation/widgets/terminal/ShellTerminalController.h"

#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

const JourneyRoute shellQuestion{"", "/questions/103", "在终端里列出目录。"};

// The names a learner's own local values are kept under.
const QStringList learnerValues{SecureStorage::currentLearningQsetIdKey, SecureStorage::shellTerminalIpKey,
                                SecureStorage::shellTerminalUsernameKey, SecureStorage::shellTerminalPasswordKey};

} // namespace

// Two learners in turn on one computer: whatever ends the first one's
// session, the second meets nothing local of theirs.
class JourneyLearnersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<JourneyMachine> m_app;

    ShellTerminalController *openShellForm()
    {
        if (!m_app->open(shellQuestion))
            return nullptr;
        const QString text = m_app->filled(shellQuestion.shows);
        if (!QTest::qWaitFor([&] { return m_app->settled() && m_app->shows(text); }, scaledMs(5000)))
            return nullptr;
        QQuickItem *panel = nullptr;
        // A panel that never shows is the caller's failure: it checks for null.
        (void)QTest::qWaitFor([&] { return (panel = findVisible(m_app->topPage(), QStringLiteral("shellPanel"))); },
                              scaledMs(5000));
        return panel ? panel->property("controller").value<ShellTerminalController *>() : nullptr;
    }

    QString fieldText(const char *name) const
    {
        QQuickItem *field = findVisible(m_app->topPage(), QString::fromLatin1(name));
        return field ? field->property("text").toString() : QStringLiteral("<no field>");
    }

private slots:
    void init() { m_app = std::make_unique<JourneyMachine>(); }
    void cleanup() { m_app.reset(); }

    void secondLearnerMeetsNothingOfTheFirst_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("after a sign-out") << false;
        QTest::newRow("after a session the service refused") << true;
    }
    void secondLearnerMeetsNothingOfTheFirst()
    {
        QFETCH(bool, refused);
        QVERIFY(m_app->start(QStringLiteral("first")));
        await(SecureStorage::saveRememberedAccount(m_app->service.learner(QStringLiteral("first")).account));

        // The first learner studies a set and fills the SSH form, as typed.
        await(SecureStorage::saveLocalValue(SecureStorage::currentLearningQsetIdKey, QStringLiteral("1")));
        ShellTerminalController *form = openShellForm();
        QVERIFY(form);
        for (const auto &[name, text] : {std::pair{"sshIpField", "127.0.0.1"},
                                         {"sshUsernameField", "learner"},
                                         {"sshPasswordField", "morvane123"}}) {
            QQuickItem *field = findVisible(m_app->topPage(), QString::fromLatin1(name));
            QVERIFY2(field, name);
            m_app->click(field);
            QTRY_VERIFY(field->hasActiveFocus());
            QTest::keyClick(m_app->window, Qt::Key_A, Qt::ControlModifier);
            for (const char key : QByteArrayView(text))
                QTest::keyClick(m_app->window, key);
        }
        QTRY_COMPARE(SecureStorage::preferences().value(SecureStorage::shellTerminalIpKey),
                     std::optional<QString>(QStringLiteral("127.0.0.1")));
        QTRY_COMPARE(SecureStorage::preferences().value(SecureStorage::shellTerminalUsernameKey),
                     std::optional<QString>(QStringLiteral("learner")));
        QTRY_COMPARE(m_app->env.credentials().peek(SecureStorage::shellTerminalPasswordKey),
                     std::optional<QString>(QStringLiteral("morvane123")));

        if (refused) {
            // The app closes; when it opens again, the service refuses the session.
            m_app->stop();
            m_app->service.refuseSession(QStringLiteral("first"));
            QVERIFY(m_app->start());
        } else {
            QVERIFY(m_app->signOut());
        }

        // The machine's own values stay (the sign-in page then keeps or
        // forgets the account name as the next learner asks).
        QCOMPARE(await(SecureStorage::getRememberedAccount()),
                 std::optional<QString>(m_app->service.learner(QStringLiteral("first")).account));
        QVERIFY(m_app->signIn(QStringLiteral("second")));

        for (const QString &name : learnerValues) {
            QVERIFY2(!SecureStorage::preferences().value(name), qPrintable(name));
            QVERIFY2(!m_app->env.credentials().peek(name), qPrintable(name));
        }

        // The form offers nothing typed before, and the eye shows nothing.
        QVERIFY(openShellForm());
        QCOMPARE(fieldText("sshIpField"), ShellTerminalController::initialIp);
        QCOMPARE(fieldText("sshUsernameField"), QString());
        QCOMPARE(fieldText("sshPasswordField"), QString());
        m_app->click(findVisible(m_app->topPage(), QStringLiteral("sshPasswordEye")));
        QCOMPARE(fieldText("sshPasswordField"), QString());
    }
};

QTEST_MAIN(JourneyLearnersTest)
#include "tst_journey_learners.moc"
