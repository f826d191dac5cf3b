/*
 * Drives the running app the way a learner would: it starts or restarts it, moves through the
 * router, types into the sign-in fields it finds by object name, and clicks items by sending a
 * mouse click at their centre in the window. Each step waits with QTest::qWaitFor under a scaled
 * time-out and returns false when the expected location or settled page does not come. `learner`
 * follows whoever signed in last, so filled() expands marks for that learner. reading() is looser
 * than settled(): an indeterminate progress bar also counts as a read in flight.
 */
#include "support/journey/JourneyMachine.h"

#include "support/WindowSearch.h"

#include "core/router/AppRouterProvider.h"

#include <QTest>

#include <algorithm>

namespace morvane::test {

namespace {

// `item` or a visible item under it is what `is` looks for.
bool anyShown(QQuickItem *item, bool (*is)(const QQuickItem *))
{
    // The search stops at an invisible item, so nothing under a hidden page or panel can match.
    if (!item || !item->isVisible())
        return false;
    if (is(item))
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), [is](QQuickItem *child) { return anyShown(child, is); });
}

bool isSpinner(const QQuickItem *item)
{
    // A busy indicator that exists but is not running does not count.
    return item->inherits("QQuickBusyIndicator") && item->property("running").toBool();
}

} // namespace

bool reading(QQuickItem *item)
{
    return anyShown(item, [](const QQuickItem *each) {
        return isSpinner(each) || (each->inherits("QQuickProgressBar") && each->property("indeterminate").toBool());
    });
}

JourneyMachine::JourneyMachine()
{
    // Short time-outs, so a request that never gets an answer fails soon.
    env.client().setTimeouts({scaledMs(1000), scaledMs(1000), scaledMs(2000)});
}

JourneyMachine::~JourneyMachine()
{
    // Runs before the inherited environment and service are destroyed, so the window is closed
    // while they still exist.
    stop();
}

bool JourneyMachine::start(const QString &storedLearner)
{
    stop();
    // An empty name keeps the previous learner, so a restart without a stored session still fills
    // marks for whoever was signed in last.
    if (!storedLearner.isEmpty())
        learner = storedLearner;
    return JourneyApp::start(storedLearner);
}

AppRouter &JourneyMachine::router() const
{
    return appRouterProvider();
}

QQuickItem *JourneyMachine::topPage() const
{
    // Null before start() and after stop().
    return window ? topPageOf(window) : nullptr;
}

bool JourneyMachine::settled() const
{
    QQuickItem *page = topPage();
    return page && !spinning(page);
}

bool JourneyMachine::shows(const QString &text) const
{
    return shownWithText(topPage(), text) != nullptr;
}

QString JourneyMachine::shownTexts() const
{
    QStringList texts;
    QStringList pictures;
    collectShown(topPage(), texts, pictures);
    // Pictures are collected alongside the texts but are not part of the result.
    return texts.join(u" | ");
}

QString JourneyMachine::filled(const char *text) const
{
    return service.forLearner(QString::fromUtf8(text), learner);
}

bool JourneyMachine::open(const JourneyRoute &route)
{
    // A destination replaces the whole stack and returns at once without waiting; the caller waits
    // for the page.
    if (route.destination) {
        router().go(QString::fromUtf8(route.location));
        return true;
    }
    // Any other route is pushed only onto a bare home stack. Home is first made the only page and
    // must settle, so a page left by an earlier step never stays underneath.
    if (router().stack() != QStringList{QStringLiteral("/")}) {
        router().go(QStringLiteral("/"));
        if (!QTest::qWaitFor([this] { return settled(); }, scaledMs(5000)))
            return false;
    }
    router().push(QString::fromUtf8(route.location));
    return true;
}

void JourneyMachine::click(QQuickItem *item) const
{
    if (item)
        QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

bool JourneyMachine::signIn(const QString &key)
{
    if (!QTest::qWaitFor([this] { return router().currentLocation() == u"/login"; }, scaledMs(5000)))
        return false;
    const JourneyLearner &who = service.learner(key);
    QQuickItem *account = nullptr;
    // The assignment inside the lambda keeps the found field for use once the wait returns.
    if (!QTest::qWaitFor([&] { return (account = findVisible(window->contentItem(), QStringLiteral("accountField"))); },
                         scaledMs(5000)))
        return false;
    account->setProperty("text", who.account);
    findVisible(window->contentItem(), QStringLiteral("passwordField"))->setProperty("text", "journey-pass");
    QQuickItem *consent = findVisible(window->contentItem(), QStringLiteral("consentCheckBox"));
    // A click toggles the box, so it is clicked only when it is still unticked.
    if (!consent->property("checked").toBool())
        click(consent);
    click(findVisible(window->contentItem(), QStringLiteral("loginButton")));
    // Set before the final wait, so marks are filled for this learner even when home never comes.
    learner = key;
    return QTest::qWaitFor([this] { return router().currentLocation() == u"/"; }, scaledMs(5000));
}

bool JourneyMachine::signOut()
{
    router().go(QStringLiteral("/"));
    if (!QTest::qWaitFor([this] { return settled(); }, scaledMs(5000)))
        return false;
    router().push(QStringLiteral("/settings"));
    QQuickItem *entry = nullptr;
    if (!QTest::qWaitFor([&] { return (entry = findVisible(topPage(), QStringLiteral("signOutEntry"))); },
                         scaledMs(5000)))
        return false;
    click(entry);
    return QTest::qWaitFor([this] { return router().currentLocation() == u"/login"; }, scaledMs(5000));
}

} // namespace morvane::test
