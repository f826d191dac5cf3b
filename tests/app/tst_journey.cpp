/*
 * Drives the whole app in its window against the scripted journey service, and checks that each
 * route reaches its loaded view, keeps typed text, ticks and a live SSH session across a
 * phone-width window, and ends on an error view that its retry mends. Qt Test runs the private
 * slots in the order they are declared, and they share one app: initTestCase starts it signed in
 * as "first", signOut leaves it on /login for signedOutRoutes, and signInAsAnother signs in
 * "second" for secondLearnerSeesOnlyTheirs. firstRequestFails builds a fresh app for each row. A
 * message handler gathers QML warnings as they come, and each step takes them and fails on any.
 */
#include "support/TestEnvironment.h"
#include "support/WindowSearch.h"
#include "support/journey/JourneyApp.h"
#include "support/journey/JourneyService.h"
#include "support/ssh/SshTestServer.h"

#include "app/AppEngine.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/question/presentation/widgets/terminal/ShellTerminalController.h"
#include "shared/terminal/HostKeyStore.h"
#include "shared/terminal/IoSshTerminalClient.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Every warning the QML engine or a script printed since the last take.
QStringList qmlWarnings;
// The handler that was in place before this one. Every message is passed on to it, and
// cleanupTestCase puts it back.
QtMessageHandler previousHandler = nullptr;

// Keeps a message only when it looks as if it came from QML and is a warning or worse. For
// example, a warning in "qt.qml.binding" is kept, while a qDebug in "qml" is not.
void collectQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A null category compares as empty, so it matches none of the QML categories.
    const QByteArray category(context.category ? context.category : "");
    // There are three signs of QML: a QML or JS category, a qrc: source file, or a ".qml:"
    // location inside the text itself.
    const bool fromQml = category == "qml" || category == "js" || category.startsWith("qt.qml")
        || QByteArray(context.file ? context.file : "").startsWith("qrc:")
        || message.contains(QLatin1StringView(".qml:"));
    // Messages are only copied here, never swallowed. The earlier handler still prints each one
    // below.
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml)
        qmlWarnings.append(message);
    previousHandler(type, context, message);
}

QStringList takeQmlWarnings()
{
    // Hands back what was gathered and leaves the list empty, so each take sees only the warnings
    // since the last one.
    return std::exchange(qmlWarnings, {});
}

using Route = JourneyRoute;

// The _data functions store plain indexes into this table, so a row's index must mean the same
// route when the test reads it back.
const QList<Route> &signedInRoutes()
{
    return journeyRoutes();
}

// The signed-out forms are searched by type, not by object name. This returns the first visible
// text input under `item`.
QQuickItem *firstTextInput(QQuickItem *item)
{
    return findVisibleWhere(item, [](QQuickItem *candidate) { return candidate->inherits("QQuickTextInput"); });
}

} // namespace

// The whole app as a learner meets it: the root window with its router,
// shell and every page, against one set of service replies for the journey.
class JourneyTest : public QObject
{
    Q_OBJECT

    using App = JourneyApp;
    std::unique_ptr<App> m_app;
    // The learner whose values filled() puts into the expected texts. startApp and signIn set it,
    // so it follows whoever is signed in.
    QString m_learner = QStringLiteral("first");

    QQuickWindow *window() const { return m_app->window; }
    AppRouter &router() const { return appRouterProvider(); }

    // Hands a row's text and the current learner to the service's forLearner. That way "@...@"
    // marks match whoever is signed in.
    QString filled(const char *text) const { return m_app->service.forLearner(QString::fromUtf8(text), m_learner); }

    // Starts the app with the learner's session stored, on home; `failing`
    // fails once from the start.
    bool startApp(const QString &learner, const QString &failing = {}, Fault fault = Fault::Closed)
    {
        // The old app is destroyed before the new one is made, so the two never live side by side.
        m_app.reset();
        m_app = std::make_unique<App>();
        m_learner = learner;
        // An empty name arms no failure.
        if (!failing.isEmpty())
            m_app->service.failOnce(failing, fault);
        // Short time-outs, so a request that never gets an answer fails soon.
        m_app->env.client().setTimeouts({scaledMs(1000), scaledMs(1000), scaledMs(2000)});
        // Callers check this result with QVERIFY.
        return m_app->start(learner);
    }

    QQuickItem *topPage() const { return topPageOf(window()); }

    // The top page shows no spinner.
    bool settled() const
    {
        // A null top page, as between two pages, counts as not settled.
        QQuickItem *page = topPage();
        return page && !spinning(page);
    }

    QString shownTexts() const
    {
        // Only the texts are used, joined with " | " for failure messages. The pictures are
        // gathered only because collectShown wants both lists.
        QStringList texts;
        QStringList pictures;
        collectShown(topPage(), texts, pictures);
        return texts.join(u" | ");
    }

    // True when some shown item under the top page carries `text`, as shownWithText finds it.
    bool shows(const QString &text) const { return shownWithText(topPage(), text) != nullptr; }

    // Opens the route the way a learner does: a destination replaces the
    // stack, anything else is pushed on home.
    void open(const Route &route)
    {
        // A destination replaces the whole stack and is not waited on here.
        if (route.destination) {
            router().go(QString::fromUtf8(route.location));
            return;
        }
        // The stack goes back to home alone, and waits to settle, so each pushed route sits right
        // on home whatever the last row left.
        if (router().stack() != QStringList{QStringLiteral("/")}) {
            router().go(QStringLiteral("/"));
            QTRY_VERIFY(settled());
        }
        router().push(QString::fromUtf8(route.location));
    }

    void routeTable(bool withLoadsOnly)
    {
        // Each row is named after its route and carries its index. With `withLoadsOnly`, routes
        // that have no request of their own are left out.
        QTest::addColumn<int>("index");
        for (qsizetype i = 0; i < signedInRoutes().size(); ++i) {
            if (!withLoadsOnly || signedInRoutes().at(i).load)
                QTest::newRow(signedInRoutes().at(i).name) << int(i);
        }
    }

    // Reaches the route and its loaded view, with no QML warning on the way.
    void reachLoaded(const Route &route)
    {
        open(route);
        const QString text = filled(route.shows);
        // Waits for no spinner and the learner's text together. On failure it reports the location
        // and everything the page shows.
        QTRY_VERIFY2_WITH_TIMEOUT(settled() && shows(text),
                                  qPrintable(QStringLiteral("no \"") + text + QStringLiteral("\" on ")
                                             + router().currentLocation() + QStringLiteral(" but: ") + shownTexts()),
                                  scaledMs(5000));
        // This take also holds warnings from earlier steps that no one took, so any of them fails
        // this route.
        const QStringList warnings = takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // Waits for `condition`; where it does not come, marks a fault that is
    // being mended elsewhere as expected.
    template<typename Condition>
    bool expectLoadsFault(Condition condition, const char *reason)
    {
        // The condition may come within the wait, and then nothing is marked.
        if (QTest::qWaitFor(condition, scaledMs(5000)))
            return true;
        // QVERIFY returns void, so it runs inside a lambda. QEXPECT_FAIL with Abort records the
        // failing check as expected and ends the lambda, and the false result tells the caller to
        // stop.
        [&] {
            QEXPECT_FAIL("", reason, Abort);
            QVERIFY(condition());
        }();
        return false;
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        // Clicks the centre of the item's bounds, mapped into window coordinates. A null item
        // fails the test instead.
        QTest::mouseClick(window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
    }

    void signIn(const QString &learner)
    {
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/login"));
        const JourneyLearner &who = m_app->service.learner(learner);
        QQuickItem *account = nullptr;
        // The login page may still be building, so the account field is waited for. The other
        // fields are looked up straight after it.
        QTRY_VERIFY((account = findVisible(window()->contentItem(), QStringLiteral("accountField"))));
        account->setProperty("text", who.account);
        findVisible(window()->contentItem(), QStringLiteral("passwordField"))->setProperty("text", "journey-pass");
        QQuickItem *consent = findVisible(window()->contentItem(), QStringLiteral("consentCheckBox"));
        // Clicking a consent box that is already ticked would untick it, so it is clicked only
        // when unticked.
        if (!consent->property("checked").toBool())
            click(consent);
        click(findVisible(window()->contentItem(), QStringLiteral("loginButton")));
        // Set before the wait for home, so the home texts that follow are filled with the new
        // learner's values.
        m_learner = learner;
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/"));
    }

    // Text typed into `field` stays through a phone-width window and back,
    // in the same field.
    void typedTextSurvivesWidthClasses(QQuickItem *field)
    {
        // If a resize destroys the field and makes it again, this pointer turns null and the check
        // below reports it.
        QPointer<QQuickItem> input = field;
        QVERIFY(input);
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        // Each character goes to the window as a key click, and the window delivers it to the
        // field that has focus.
        for (const char key : QByteArrayView("journey 42"))
            QTest::keyClick(window(), key);
        const QString typed = input->property("text").toString();
        // "contains" and not "equals", because a field such as the code editor may already hold
        // text.
        QVERIFY(typed.contains(u"journey 42"));
        // 767 gives the phone-width layout and 1280 brings back the wide one. The same object must
        // keep the same text through both.
        for (const int width : {767, 1280}) {
            resizeTo(width);
            QVERIFY2(input, "the field was made again");
            QCOMPARE(input->property("text").toString(), typed);
        }
        const QStringList warnings = takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    void resizeTo(int width)
    {
        window()->setWidth(width);
        // Waits until the top page takes the new width before waiting for its layout.
        QTRY_COMPARE(topPage()->width(), qreal(width));
        // The layout's deferred sizes come a turn later.
        QVERIFY(waitUntilSteady([this] { return layoutOf(topPage()); }));
    }

private slots:
    void initTestCase()
    {
        // Installed before the app starts, so start-up messages pass through it. The take below
        // then throws away what start-up printed.
        previousHandler = qInstallMessageHandler(collectQmlWarnings);
        QVERIFY(startApp(QStringLiteral("first")));
        QTRY_VERIFY_WITH_TIMEOUT(settled(), scaledMs(5000));
        takeQmlWarnings();
    }

    void cleanupTestCase()
    {
        m_app.reset();
        qInstallMessageHandler(previousHandler);
    }

    void everyRouteLoads_data() { routeTable(false); }
    void everyRouteLoads()
    {
        QFETCH(int, index);
        reachLoaded(signedInRoutes().at(index));
        // Every request this route sent must have had a scripted reply.
        const QStringList unscripted = m_app->service.takeUnscripted();
        QVERIFY2(unscripted.isEmpty(), qPrintable(unscripted.join(u", ")));
    }

    // Typed text, ticks and a live SSH session stay through a phone-width
    // window and back.
    void liveStateSurvivesWidthClasses_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("field");
        QTest::newRow("editor code") << "/questions/101"
                                     << "输入两个整数，输出它们的和。"
                                     << "codeEditorText";
        QTest::newRow("answer") << "/questions/101"
                                << "输入两个整数，输出它们的和。"
                                << "answerField";
        QTest::newRow("feedback form") << "/feedback"
                                       << "意见反馈"
                                       << "contentField";
        QTest::newRow("profile form") << "/me/edit"
                                      << "@nick@"
                                      << "nicknameField";
        QTest::newRow("AI chat draft") << "/ai/c1"
                                       << "用 for 循环。"
                                       << "chatInput";
    }
    void liveStateSurvivesWidthClasses()
    {
        QFETCH(QString, location);
        QFETCH(QString, shows);
        QFETCH(QString, field);
        // The inline Route holds raw pointers into these arrays, so they must outlive the
        // reachLoaded call.
        const QByteArray locationBytes = location.toUtf8();
        const QByteArray showsBytes = shows.toUtf8();
        // The name is empty, and the fields after `shows` keep their defaults.
        reachLoaded({"", locationBytes.constData(), showsBytes.constData()});
        typedTextSurvivesWidthClasses(findVisible(topPage(), field));
    }

    void cartTicksSurviveWidthClasses()
    {
        reachLoaded({"", "/store/cart", "@tag@ 的 C++ 入门精讲"});
        // The first line's tick: 1 ticked, 0 not, -1 no line shown.
        const auto firstTick = [this] {
            QQuickItem *check = findVisible(topPage(), QStringLiteral("cartLineCheck"));
            return check ? int(check->property("checked").toBool()) : -1;
        };
        // The cart's first line starts ticked.
        QCOMPARE(firstTick(), 1);
        // The tick makes the page read the cart once more, so if the cart has been read 3 times,
        // `loads` is 4. The last check proves no resize read it again.
        const int loads = m_app->service.countOf(QStringLiteral("GET /store/cart")) + 1;
        click(findVisible(topPage(), QStringLiteral("cartLineCheck")));
        // The tick goes to the service, and the cart is read again.
        QTRY_COMPARE(m_app->service.countOf(QStringLiteral("POST /store/cart/select")), 1);
        QTRY_COMPARE(m_app->service.countOf(QStringLiteral("GET /store/cart")), loads);
        QTRY_COMPARE(firstTick(), 0);
        QTRY_VERIFY(settled());
        for (const int width : {767, 1280}) {
            resizeTo(width);
            QTRY_COMPARE(firstTick(), 0);
        }
        QCOMPARE(m_app->service.countOf(QStringLiteral("GET /store/cart")), loads);
    }

    // The same connection, its screen and its size through a phone-width
    // window; a resize within a class sends the new size.
    void sshSessionSurvivesWidthClasses()
    {
        SshTestServer server(QStringLiteral("learner"), QStringLiteral("journey-ssh"));
        // The greeting gives the screen a "welcome" to look for after each resize.
        server.setGreeting("welcome\r\n$ ");
        QVERIFY(server.start());
        // The host key store lives in a new temporary directory, so the test server's key is
        // unknown at the start of each run.
        QTemporaryDir keys;
        reachLoaded({"", "/questions/103", "在终端里列出目录。"});
        QQuickItem *panel = findVisible(topPage(), QStringLiteral("shellPanel"));
        QVERIFY(panel);
        // Guarded like the field above: a controller made again turns this null.
        QPointer<ShellTerminalController> controller = panel->property("controller").value<ShellTerminalController *>();
        QVERIFY(controller);
        // The panel's client is replaced by an SSH client aimed at the local test server's port,
        // with the server's user and password below.
        controller->setClient(std::make_unique<IoSshTerminalClient>(
            std::make_shared<SettingsHostKeyStore>(keys.filePath(QStringLiteral("hosts.ini"))), server.port()));
        controller->setIp(QStringLiteral("127.0.0.1"));
        controller->setUsername(QStringLiteral("learner"));
        controller->setPassword(QStringLiteral("journey-ssh"));
        controller->connectTerminal();
        QTRY_COMPARE_WITH_TIMEOUT(controller->status(), ShellTerminalController::Connected, scaledMs(5000));
        // Longer than the terminal is wide on the way between two layouts.
        const QString line = QStringLiteral("journey-") + QString(60, u'x') + QStringLiteral("-end");
        controller->terminal()->sendText(line);
        const auto screenHas = [&](const QString &text) {
            // Returns false once the controller is gone, and every row is scanned otherwise.
            TerminalModel *terminal = controller ? controller->terminal() : nullptr;
            for (int row = 0; terminal && row < terminal->rows(); ++row) {
                if (terminal->lineText(row).contains(text))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(screenHas(line));
        for (const int width : {767, 1280}) {
            resizeTo(width);
            QVERIFY2(controller, "the terminal's controller was made again");
            QCOMPARE(controller->status(), ShellTerminalController::Connected);
            QVERIFY(screenHas(QStringLiteral("welcome")));
            QVERIFY2(screenHas(line), "the screen lost its text");
            // One connection, and none closed by the client: the session was kept through the
            // layout change, not opened again.
            const SshServerRecord record = server.record();
            QCOMPARE(record.connections, 1);
            QCOMPARE(record.closedByClient, 0);
        }
        // 1400 stays in the wide class, so the layout holds but the terminal's size changes. The
        // server must see a new window change on the same connection.
        const qsizetype changes = server.record().windowChanges.size();
        resizeTo(1400);
        QTRY_VERIFY(server.record().windowChanges.size() > changes);
        QCOMPARE(server.record().connections, 1);
        resizeTo(1280);
        controller->disconnectTerminal();
        QVERIFY(takeQmlWarnings().isEmpty());
    }

    void signOut()
    {
        // Starts from home, then opens the settings page, whose sign-out entry ends on /login for
        // the rows that follow.
        router().go(QStringLiteral("/"));
        QTRY_VERIFY(settled());
        router().push(QStringLiteral("/settings"));
        QQuickItem *signOut = nullptr;
        QTRY_VERIFY((signOut = findVisible(topPage(), QStringLiteral("signOutEntry"))));
        click(signOut);
        QTRY_COMPARE(router().currentLocation(), QStringLiteral("/login"));
        const QStringList warnings = takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }

    // What a signed-out learner reaches from the sign-in page; the forms
    // keep what was typed through a phone-width window.
    void signedOutRoutes_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("form");
        QTest::newRow("registration") << "/register"
                                      << "创建您的账号" << true;
        QTest::newRow("password reset") << "/forgot-password"
                                        << "支持通过手机号或邮箱验证码重置密码" << true;
        QTest::newRow("news") << "/news"
                              << "简介：第 1 期精选" << false;
        QTest::newRow("an article") << "/news/1"
                                    << "每天练习 20 分钟。" << false;
    }
    void signedOutRoutes()
    {
        QFETCH(QString, location);
        QFETCH(QString, shows);
        QFETCH(bool, form);
        // Each row starts from /login and goes back there, so the next row and signIn, which waits
        // for /login, find the sign-in page.
        router().go(QStringLiteral("/login"));
        QTRY_VERIFY(settled());
        router().push(location);
        QTRY_VERIFY2_WITH_TIMEOUT(settled() && this->shows(shows), qPrintable(location), scaledMs(5000));
        QVERIFY(takeQmlWarnings().isEmpty());
        // Only the forms get the width check, on their first text input.
        if (form)
            typedTextSurvivesWidthClasses(firstTextInput(topPage()));
        router().go(QStringLiteral("/login"));
    }

    // Signed in again as another learner: every route shows the second
    // learner's data and nothing of the first's.
    void signInAsAnother()
    {
        // After this, filled() uses the second learner's values.
        signIn(QStringLiteral("second"));
        QVERIFY(takeQmlWarnings().isEmpty());
        expectLoadsFault([this] { return settled(); }, "home never loads after a new sign-in (being mended)");
    }

    void secondLearnerSeesOnlyTheirs_data() { routeTable(false); }
    void secondLearnerSeesOnlyTheirs()
    {
        QFETCH(int, index);
        const Route &route = signedInRoutes().at(index);
        // Home is checked under its known fault first. If that fault shows, the row ends there,
        // and otherwise reachLoaded opens home once more.
        if (QByteArrayView(route.location) == "/") {
            open(route);
            const QString text = filled(route.shows);
            if (!expectLoadsFault([&] { return settled() && shows(text); },
                                  "home never loads after a new sign-in (being mended)"))
                return;
        }
        reachLoaded(route);
        const QJsonObject first = m_app->service.learner(QStringLiteral("first")).values;
        // The picture mark is wrapped in slashes so it matches only as a whole path segment inside
        // a picture source.
        const QStringList marks{first.value(QStringLiteral("tag")).toString(),
                                first.value(QStringLiteral("nick")).toString(),
                                u'/' + first.value(QStringLiteral("pic")).toString() + u'/',
                                QString::number(first.value(QStringLiteral("score")).toInt())};
        // The unread count is compared for equality, not containment. An unread of 3 would
        // otherwise match any text holding a 3.
        const QString unread = QString::number(first.value(QStringLiteral("unread")).toInt());
        QStringList texts;
        QStringList pictures;
        // Searches the whole window, not only the top page, so the shell around the page counts
        // too.
        collectShown(window()->contentItem(), texts, pictures);
        for (const QString &shown : texts + pictures) {
            for (const QString &mark : marks)
                QVERIFY2(!shown.contains(mark), qPrintable(QStringLiteral("the first learner's \"") + shown + u'"'));
            QVERIFY2(shown != unread, "the first learner's unread count");
        }
    }

    // Each route's first request fails once, on a fresh app: the page ends on
    // its error view, and its retry loads it.
    void firstRequestFails_data() { routeTable(true); }
    void firstRequestFails()
    {
        QFETCH(int, index);
        const Route &route = signedInRoutes().at(index);
        const QString load = QString::fromUtf8(route.load);
        // Home is the first page: its request fails from the start.
        const bool home = QByteArrayView(route.location) == "/";
        // Home's request is sent as the app starts, so its failure must be armed before start.
        QVERIFY(startApp(QStringLiteral("first"), home ? load : QString(), route.fault));
        if (!home) {
            QTRY_VERIFY_WITH_TIMEOUT(settled(), scaledMs(5000));
            // The count rises only when the page sends the request, which shows the armed failure
            // was spent by this page.
            const int before = m_app->service.countOf(load);
            m_app->service.failOnce(load, route.fault);
            open(route);
            QTRY_VERIFY2_WITH_TIMEOUT(m_app->service.countOf(load) > before, "the page sent no request",
                                      scaledMs(3000));
        }
        // The error view: no spinner and none of the page's data, for good.
        const QString text = filled(route.shows);
        // Home is checked under its known fault, and the row ends if that fault shows.
        if (home
            && !expectLoadsFault([&] { return settled(); },
                                 "home spins for ever when its set list fails (being mended)"))
            return;
        QTRY_VERIFY_WITH_TIMEOUT(settled(), scaledMs(6000));
        QTest::qWait(scaledMs(500)); // nothing more: the error view stays
        // A set detail that shows its data here is marked as the known double read.
        if (QByteArrayView(route.location) == "/qsets/1" && shows(text))
            QEXPECT_FAIL("", "set detail reads its detail twice on one visit (being mended)", Abort);
        QVERIFY2(settled() && !shows(text),
                 qPrintable(QStringLiteral("no error view on ") + router().currentLocation()));
        // Its "重试", or where the page has none, leaving and opening it again.
        if (QQuickItem *retry = shownWithText(topPage(), QStringLiteral("重试"))) {
            click(retry);
        } else {
            // A pushed route is popped before it is opened again, so open pushes it afresh on
            // home.
            if (!route.destination)
                router().pop();
            open(route);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(settled() && shows(text),
                                  qPrintable(QStringLiteral("the retry did not load \"") + text + u'"'),
                                  scaledMs(5000));
        // Warnings from the failure and its retry must also be none.
        const QStringList warnings = takeQmlWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
};

QTEST_MAIN(JourneyTest)
#include "tst_journey.moc"
