/*
 * Data-driven Qt tests of where AppRouter ends up after its redirect step runs. The first table
 * pairs an auth phase with a requested location, and checks both the final location and the kind
 * of the top stack entry. Each row uses a fresh router, and the phase is set before go is called.
 * Two more tests install a custom redirect rule. One checks the limit on chained redirects and the
 * other a two-location cycle, and both end on a RedirectLoop entry at the location first asked
 * for.
 */
#include "core/router/AppRouter.h"

#include <QTest>

using morvane::AppRouter;
using morvane::AuthPhase;
using Kind = morvane::RouteEntry::Kind;

// QTest columns and QFETCH can only hold types known to the meta-type system, so both enums are
// declared here.
Q_DECLARE_METATYPE(AuthPhase)
Q_DECLARE_METATYPE(Kind)

class RouterRedirectTest : public QObject
{
    Q_OBJECT
private slots:
    void goLandsWhereThePhaseSends_data()
    {
        QTest::addColumn<AuthPhase>("phase");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("landsOn");
        QTest::addColumn<Kind>("kind");

        // The helper turns C strings into QString and defaults the kind to Page, so only the error
        // rows pass a fourth argument.
        const auto row = [](const char *tag, AuthPhase phase, const char *location, const char *landsOn,
                            Kind kind = Kind::Page) {
            QTest::newRow(tag) << phase << QString::fromUtf8(location) << QString::fromUtf8(landsOn) << kind;
        };
        using P = AuthPhase;
        // Starting and signing in or out: only the sign-in screens stay.
        row("initial: app screen", P::Initial, "/qsets", "/splash");
        row("initial: splash", P::Initial, "/splash", "/splash");
        row("initial: login", P::Initial, "/login", "/login");
        row("loading: register", P::Loading, "/register", "/register");
        row("loading: forgot", P::Loading, "/forgot-password", "/forgot-password");
        // The query survives the redirect untouched, because only the path decides whether a
        // sign-in screen may stay.
        row("loading: login with query", P::Loading, "/login?from=me", "/login?from=me");
        row("loading: public news", P::Loading, "/news/1047", "/splash");
        row("loading: unknown", P::Loading, "/nowhere", "/splash");
        // Signed in: the sign-in screens and splash give way to home.
        row("auth: login", P::Authenticated, "/login", "/");
        // The next parameter is not followed: a signed-in user on a sign-in screen always lands on
        // "/".
        row("auth: login with query", P::Authenticated, "/login?next=%2Fqsets", "/");
        row("auth: register", P::Authenticated, "/register", "/");
        row("auth: forgot", P::Authenticated, "/forgot-password", "/");
        row("auth: splash", P::Authenticated, "/splash", "/");
        row("auth: home", P::Authenticated, "/", "/");
        row("auth: question in set", P::Authenticated, "/questions/5?qsetId=9", "/questions/5?qsetId=9");
        row("auth: nested", P::Authenticated, "/me/edit", "/me/edit");
        // Signed in, an unknown location is not redirected; it stays and is shown as a NotFound
        // entry.
        row("auth: unknown shows error", P::Authenticated, "/nowhere", "/nowhere", Kind::NotFound);
        // "abc" fails the numeric id of the set route, so this is NotFound rather than a redirect.
        row("auth: bad id shows error", P::Authenticated, "/qsets/abc", "/qsets/abc", Kind::NotFound);
        // Signed out or failed: only the public locations stay.
        row("out: app screen", P::Unauthenticated, "/qsets", "/login");
        row("out: home", P::Unauthenticated, "/", "/login");
        row("out: splash", P::Unauthenticated, "/splash", "/login");
        row("out: nested", P::Unauthenticated, "/me/favorites", "/login");
        row("out: news list", P::Unauthenticated, "/news", "/news");
        row("out: news detail", P::Unauthenticated, "/news/1047", "/news/1047");
        row("out: news with query", P::Unauthenticated, "/news?tab=2", "/news?tab=2");
        row("out: notices list", P::Unauthenticated, "/notices", "/notices");
        row("out: notice detail", P::Unauthenticated, "/notices/3", "/notices/3");
        // The public prefix alone keeps the location even though no route matches, so the user
        // sees the error page instead of login.
        row("out: public prefix, bad id", P::Unauthenticated, "/news/abc", "/news/abc", Kind::NotFound);
        // These two rows show the public check works per path segment: "/newsletter" starts with
        // the characters "/news" but still goes to login.
        row("out: look-alike newsletter", P::Unauthenticated, "/newsletter", "/login");
        row("out: look-alike noticesx", P::Unauthenticated, "/noticesx/1", "/login");
        // Only the path counts, so a public path inside the query does not make the location
        // public.
        row("out: public path only in query", P::Unauthenticated, "/qsets?back=/news/1", "/login");
        row("out: unknown", P::Unauthenticated, "/nowhere", "/login");
        row("out: register", P::Unauthenticated, "/register", "/register");
        // The Error phase redirects like Unauthenticated in these rows.
        row("error: app screen", P::Error, "/settings", "/login");
        row("error: login stays", P::Error, "/login", "/login");
        row("error: notice stays", P::Error, "/notices/8", "/notices/8");
    }

    void goLandsWhereThePhaseSends()
    {
        QFETCH(AuthPhase, phase);
        QFETCH(QString, location);
        QFETCH(QString, landsOn);
        QFETCH(Kind, kind);

        // A new router per row keeps earlier stacks out of the result, and setting the phase first
        // lets go see it.
        AppRouter router;
        router.setAuthPhase(phase);
        router.go(location);
        QCOMPARE(router.currentLocation(), landsOn);
        // The last stack entry is the one on top, the screen that is shown.
        QCOMPARE(router.stackEntries().last().kind, kind);
    }

    // A chain of n redirects: "/hop/0" → "/hop/1" → … → "/settings".
    void redirectLimit_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QString>("landsOn");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("one") << 1 << u"/settings"_qs << Kind::Page;
        QTest::newRow("five, the limit") << 5 << u"/settings"_qs << Kind::Page;
        // With six hops the rule answers six times (/hop/0 to /hop/5, then /settings), one more
        // than the five allowed, so the router stays on the first location with a loop error.
        QTest::newRow("six") << 6 << u"/hop/0"_qs << Kind::RedirectLoop;
    }

    void redirectLimit()
    {
        QFETCH(int, hops);
        QFETCH(QString, landsOn);
        QFETCH(Kind, kind);

        AppRouter router;
        // With hops = 1, "/hop/0" gives at = 0 and 0 + 1 < 1 is false, so the first answer is
        // "/settings": exactly one redirect.
        router.setRedirectRule([hops](AuthPhase, const QString &location) -> std::optional<QString> {
            if (!location.startsWith(u"/hop/"))
                return std::nullopt;
            // mid(5) drops the five characters of "/hop/", and toInt reads the hop index.
            const int at = location.mid(5).toInt();
            return at + 1 < hops ? u"/hop/"_qs + QString::number(at + 1) : u"/settings"_qs;
        });
        router.go(u"/hop/0"_qs);
        // go replaces the whole stack, so a single entry is expected whatever the row.
        QCOMPARE(router.stack(), QStringList{landsOn});
        QCOMPARE(router.stackEntries().last().kind, kind);
    }

    void endlessLoopShowsTheLoopError()
    {
        AppRouter router;
        router.setRedirectRule([](AuthPhase, const QString &location) -> std::optional<QString> {
            if (location == u"/a")
                return u"/b"_qs;
            if (location == u"/b")
                return u"/a"_qs;
            return std::nullopt;
        });
        // The push does not leave "/b" or the starting splash on the stack; only the first
        // location remains, as a RedirectLoop entry.
        router.push(u"/a"_qs);
        QCOMPARE(router.stack(), QStringList{u"/a"_qs});
        QCOMPARE(router.stackEntries().last().kind, Kind::RedirectLoop);
        // The view map carries the reason under properties, so the error page can tell a loop from
        // an unknown location.
        const QVariantMap view = router.entriesForView().last().toMap();
        QCOMPARE(view.value(u"properties"_qs).toMap().value(u"reason"_qs), u"redirectLoop"_qs);
        // The app keeps working: a location outside the loop opens.
        router.go(u"/settings"_qs);
        QCOMPARE(router.stack(), QStringList{u"/settings"_qs});
    }
};

// Runs the test class without a GUI application. The moc include is needed because a Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(RouterRedirectTest)
#include "tst_router_redirect.moc"
