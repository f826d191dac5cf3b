/*
 * Tests of AppRouter's stack operations (push, replace, pop and go) and of how auth phase changes
 * reshape the stack. Each test builds its own router. Entry keys tell whether a screen was kept or
 * rebuilt, and QSignalSpy counts stackChanged, aboutToNavigate and shownAgain. Closed callbacks
 * are checked across every way an entry can leave the stack, and pushForResult is awaited through
 * QCoro.
 */
#include "core/router/AppRouter.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using morvane::AppRouter;
using morvane::AuthPhase;

namespace {

// Collects entry keys from bottom to top. The same key before and after a call means the entry was
// kept, not rebuilt.
QList<quint64> keysOf(const AppRouter &router)
{
    QList<quint64> keys;
    for (const auto &entry : router.stackEntries())
        keys.append(entry.key);
    return keys;
}

// Builds a QStringList from C string literals to keep the expected stacks short.
QStringList list(std::initializer_list<const char *> locations)
{
    QStringList out;
    for (const char *location : locations)
        out.append(QString::fromUtf8(location));
    return out;
}

} // namespace

class RouterStackTest : public QObject
{
    Q_OBJECT
private slots:
    void startsAtSplashAndFollowsTheStatusCheck()
    {
        // A new router starts on "/splash" with nothing below it. Loading leaves it there, and
        // only Authenticated moves it to home.
        AppRouter signedIn;
        QCOMPARE(signedIn.stack(), list({"/splash"}));
        QVERIFY(!signedIn.canPop());
        signedIn.setAuthPhase(AuthPhase::Loading);
        QCOMPARE(signedIn.stack(), list({"/splash"}));
        signedIn.setAuthPhase(AuthPhase::Authenticated);
        QCOMPARE(signedIn.stack(), list({"/"}));

        // The second router passes through Loading first, as a real status check would.
        AppRouter signedOut;
        signedOut.setAuthPhase(AuthPhase::Loading);
        signedOut.setAuthPhase(AuthPhase::Unauthenticated);
        QCOMPARE(signedOut.stack(), list({"/login"}));
    }

    void fourOperations()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.push(u"/qsets"_qs);
        router.push(u"/qsets/3"_qs);
        QCOMPARE(router.stack(), list({"/", "/qsets", "/qsets/3"}));
        QCOMPARE(router.currentName(), u"qset-detail"_qs);
        QVERIFY(router.canPop());

        // replace swaps only the top entry; the two below stay.
        router.replace(u"/news/2"_qs);
        QCOMPARE(router.stack(), list({"/", "/qsets", "/news/2"}));

        QVERIFY(router.pop());
        QCOMPARE(router.currentLocation(), u"/qsets"_qs);
        QVERIFY(router.pop());
        // pop refuses to remove the last entry and returns false, leaving "/" in place.
        QVERIFY(!router.pop());
        QCOMPARE(router.stack(), list({"/"}));

        router.push(u"/store"_qs);
        router.push(u"/store/cart"_qs);
        // go drops both store entries and leaves the new location alone on the stack.
        router.go(u"/learning-path"_qs);
        QCOMPARE(router.stack(), list({"/learning-path"}));
    }

    // go keeps the screens that already stand where the new stack has them,
    // so a main destination resets its stack without rebuilding its page.
    void goKeepsScreensAlreadyInPlace()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        // The home key is captured to prove the home entry is reused rather than rebuilt.
        const quint64 home = keysOf(router).first();
        QSignalSpy again(&router, &AppRouter::shownAgain);
        router.push(u"/qsets"_qs);
        router.push(u"/qsets/3"_qs);
        router.go(u"/"_qs);
        QCOMPARE(keysOf(router), QList<quint64>{home});
        // Coming back to home from a deeper stack does not count as being shown again.
        QCOMPARE(again.count(), 0);

        // Asked for what it shows, it rebuilds nothing but says so.
        QSignalSpy changed(&router, &AppRouter::stackChanged);
        // go to the location already shown alone changes nothing, so no stackChanged fires, but
        // shownAgain does.
        router.go(u"/"_qs);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(again.count(), 1);
    }

    void nestedRouteHasItsParentBelowOnGo()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.go(u"/me/edit"_qs);
        // go puts the nested route's parent under it, so pop has somewhere to return to.
        QCOMPARE(router.stack(), list({"/me", "/me/edit"}));
        QVERIFY(router.pop());
        QCOMPARE(router.stack(), list({"/me"}));

        // A push stacks only the location itself.
        router.go(u"/"_qs);
        // A push adds only the child, with no parent inserted.
        router.push(u"/me/password"_qs);
        QCOMPARE(router.stack(), list({"/", "/me/password"}));

        // Going from the hub to its child keeps the hub's page.
        router.go(u"/me"_qs);
        const quint64 hub = keysOf(router).first();
        router.go(u"/me/favorites"_qs);
        // The same first key shows the hub entry is kept when going to its child.
        QCOMPARE(keysOf(router).first(), hub);
    }

    void redirectedPushGoesInstead()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Unauthenticated);
        const quint64 login = keysOf(router).first();
        // A public location may be pushed over login while signed out.
        router.push(u"/news/1047"_qs);
        QCOMPARE(router.stack(), list({"/login", "/news/1047"}));
        // A push that is redirected behaves like go, leaving a single login entry.
        router.push(u"/qsets"_qs);
        // The login page that was there stays, with what was typed in it.
        QCOMPARE(router.stack(), list({"/login"}));
        QCOMPARE(keysOf(router).first(), login);

        router.setAuthPhase(AuthPhase::Authenticated);
        router.push(u"/qsets"_qs);
        // A replace redirected to home also resets the stack, dropping "/qsets".
        router.replace(u"/login"_qs);
        QCOMPARE(router.stack(), list({"/"}));
    }

    void signOutFromPushedSettingsEndsOnLoneLogin_data()
    {
        QTest::addColumn<QString>("below");
        QTest::newRow("over profile") << u"/me"_qs;
        QTest::newRow("over home") << u"/"_qs;
        QTest::newRow("over nested") << u"/me/edit"_qs;
    }

    void signOutFromPushedSettingsEndsOnLoneLogin()
    {
        QFETCH(QString, below);
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.go(below);
        router.push(u"/settings"_qs);
        // Loading collapses any stack to a lone splash, whatever lay below settings.
        router.setAuthPhase(AuthPhase::Loading);
        QCOMPARE(router.stack(), list({"/splash"}));
        router.setAuthPhase(AuthPhase::Unauthenticated);
        QCOMPARE(router.stack(), list({"/login"}));
        // Login ends alone, so there is no way back to screens of the old session.
        QVERIFY(!router.canPop());
    }

    void screensTheRedirectDoesNotMoveStayOpen()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.push(u"/qsets/3"_qs);
        const auto keys = keysOf(router);
        QSignalSpy changed(&router, &AppRouter::stackChanged);
        QSignalSpy navigating(&router, &AppRouter::aboutToNavigate);
        // A new user object notifies the same phase again.
        router.setAuthPhase(AuthPhase::Authenticated);
        QCOMPARE(keysOf(router), keys);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(navigating.count(), 0);

        AppRouter signedOut;
        signedOut.setAuthPhase(AuthPhase::Unauthenticated);
        signedOut.push(u"/register"_qs);
        const auto before = keysOf(signedOut);
        signedOut.setAuthPhase(AuthPhase::Loading); // a registration runs
        // Error keeps the public register screen and the login below it, with the same keys.
        signedOut.setAuthPhase(AuthPhase::Error);
        QCOMPARE(keysOf(signedOut), before);
        QCOMPARE(signedOut.stack(), list({"/login", "/register"}));
        // Becoming Authenticated on a sign-in screen resets the stack to home.
        signedOut.setAuthPhase(AuthPhase::Authenticated);
        QCOMPARE(signedOut.stack(), list({"/"}));
    }

    // A screen opened before the session ended is checked when it shows again.
    void popRevealingAScreenThatNoLongerFitsRedirects()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.push(u"/news/3"_qs);
        // The phase change checks only the shown screen; "/news/3" is public, so the signed-in
        // home below it is left in place.
        router.setAuthPhase(AuthPhase::Unauthenticated);
        QCOMPARE(router.stack(), list({"/", "/news/3"}));
        // The pop reveals "/", which no longer fits the phase, and the redirect replaces the stack
        // with login.
        QVERIFY(router.pop());
        QCOMPARE(router.stack(), list({"/login"}));
    }

    void closedCallbackGetsThePoppedResult()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        router.push(u"/qsets/3"_qs);
        QVariantList results;
        QString shownWhenClosed;
        // The callback gets the popped result, and by the time it runs the router already shows
        // the screen below.
        router.push(u"/questions/5?qsetId=3"_qs, [&](const QVariant &result) {
            results.append(result);
            shownWhenClosed = router.currentLocation();
        });
        QVERIFY(router.pop(42));
        QCOMPARE(results, QVariantList{42});
        QCOMPARE(shownWhenClosed, u"/qsets/3"_qs);
    }

    void closedCallbackRunsOnceWithoutResultWhenRemovedOtherwise()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        int byGo = 0, byReplace = 0, bySignOut = 0, turnedAway = 0;
        // last starts valid, so the final check proves that the last callback received an invalid
        // QVariant.
        QVariant last = 1;
        // Returns a callback that bumps the given counter and records the result.
        const auto count = [&last](int &counter) {
            return [&counter, &last](const QVariant &result) {
                ++counter;
                last = result;
            };
        };
        // Each callback's entry leaves a different way: by go, by replace, by the sign-out
        // collapse, and by a redirect turning the push away.
        router.push(u"/qsets/1"_qs, count(byGo));
        router.go(u"/qsets"_qs);
        router.push(u"/qsets/2"_qs, count(byReplace));
        router.replace(u"/qsets/4"_qs);
        router.push(u"/settings"_qs, count(bySignOut));
        router.setAuthPhase(AuthPhase::Loading);
        router.setAuthPhase(AuthPhase::Unauthenticated);
        router.push(u"/qsets/5"_qs, count(turnedAway));
        QCOMPARE(byGo, 1);
        QCOMPARE(byReplace, 1);
        QCOMPARE(bySignOut, 1);
        QCOMPARE(turnedAway, 1);
        QVERIFY(!last.isValid());
    }

    void pushForResultCompletesWhenThePageCloses()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        // The zero-delay timer runs inside waitFor's event loop, after the push has stacked the
        // page, and closes it with "done".
        QTimer::singleShot(0, &router, [&router] { router.pop(u"done"_qs); });
        QCOMPARE(QCoro::waitFor(router.pushForResult(u"/qsets/3"_qs)), QVariant(u"done"_qs));

        router.setAuthPhase(AuthPhase::Unauthenticated);
        // Turned away by the redirect: completes at once, without a result.
        QVERIFY(!QCoro::waitFor(router.pushForResult(u"/qsets/3"_qs)).isValid());
    }

    void everyNavigationAnnouncesItselfFirst()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        QStringList events;
        connect(&router, &AppRouter::aboutToNavigate, this, [&] { events << u"about"_qs; });
        connect(&router, &AppRouter::stackChanged, this, [&] { events << router.currentLocation(); });
        router.push(u"/settings"_qs);
        router.replace(u"/feedback"_qs);
        // Popping "/feedback" reveals "/", the entry below it.
        router.pop();
        router.go(u"/qsets"_qs);
        router.setAuthPhase(AuthPhase::Loading);
        // Each stackChanged is preceded by aboutToNavigate, including the change made by the
        // phase.
        QCOMPARE(
            events,
            list({"about", "/settings", "about", "/feedback", "about", "/", "about", "/qsets", "about", "/splash"}));
    }

    void viewEntriesNameTheirPage()
    {
        AppRouter router;
        router.setAuthPhase(AuthPhase::Authenticated);
        // An unreadable qsetId still matches question-detail; only the id goes into the
        // properties.
        router.push(u"/questions/5?qsetId=x"_qs);
        // Markup in the location is kept verbatim in the properties, as the comparison below
        // expects.
        router.push(u"/nowhere?<b>x</b>"_qs);
        const QVariantList entries = router.entriesForView();
        // Home plus the two pushed entries.
        QCOMPARE(entries.size(), 3);

        const QVariantMap question = entries[1].toMap();
        QCOMPARE(question[u"name"_qs], u"question-detail"_qs);
        QCOMPARE(question[u"kind"_qs], u"page"_qs);
        QCOMPARE(question[u"url"_qs], u"qrc:/Morvane/features/question/presentation/pages/QuestionDetailPage.qml"_qs);
        QCOMPARE(question[u"properties"_qs].toMap()[u"id"_qs], 5);

        const QVariantMap unknown = entries[2].toMap();
        QCOMPARE(unknown[u"kind"_qs], u"notFound"_qs);
        // An unmatched location is shown by the shared error page with the notFound kind.
        QCOMPARE(unknown[u"url"_qs], u"qrc:/Morvane/core/router/RouteErrorPage.qml"_qs);
        QCOMPARE(unknown[u"properties"_qs].toMap()[u"location"_qs], u"/nowhere?<b>x</b>"_qs);
        // currentName is empty when the top entry matched no route.
        QCOMPARE(router.currentName(), QString());
        // Each entry has its own key, so the view can tell entries apart.
        QVERIFY(entries[0].toMap()[u"key"_qs] != unknown[u"key"_qs]);
    }
};

QTEST_GUILESS_MAIN(RouterStackTest)
#include "tst_router_stack.moc"
