/*
 * Tests of the route table and of the helpers that build locations. matchLocation turns a location
 * string into a route and a parameter map, or into nothing. The rows cover id parsing, query and
 * fragment handling, and strictness about case and slashes. One test walks routeTable in order and
 * checks that each route is matched by its own path and that names are unique. Another checks that
 * each page file exists in the resources. The last checks that each RouteNames builder produces a
 * location that matches the intended route.
 */
#include "core/router/RouteNames.h"
#include "core/router/RouteTable.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace morvane;

class RouterRoutesTest : public QObject
{
    Q_OBJECT
private slots:
    void matchesLocations_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name"); // empty: no route
        QTest::addColumn<QVariantMap>("params");

        // A QVariant holding nullptr is what the params hold for an absent or unreadable qsetId.
        // Map comparison needs this exact value, not an invalid QVariant.
        const QVariant none = QVariant::fromValue(nullptr);
        const auto row = [](const char *tag, const char *location, const char *name, const QVariantMap &params = {}) {
            QTest::newRow(tag) << QString::fromUtf8(location) << QString::fromUtf8(name) << params;
        };
        row("home", "/", "home");
        // Ids come back as numbers, not strings, so the expected map holds ints.
        row("set", "/qsets/12", "qset-detail", {{u"id"_qs, 12}});
        row("set, negative id", "/qsets/-3", "qset-detail", {{u"id"_qs, -3}});
        row("set, id not a number", "/qsets/abc", "");
        // "%20" decodes to a space, and "1 2" is not a number, so no route matches.
        row("set, id with space", "/qsets/1%202", "");
        // 99999999999 exceeds int, so the expected id is a 64-bit integer.
        row("set, id beyond int", "/qsets/99999999999", "qset-detail", {{u"id"_qs, 99999999999LL}});
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so the match rejects
        // the id instead of rounding it.
        row("set, id beyond what a page holds exactly", "/qsets/9007199254740993", "");
        row("set, trailing slash", "/qsets/", "");
        row("set, extra segment", "/qsets/12/x", "");
        // Without a query the qsetId key is still present, holding null.
        row("question alone", "/questions/5", "question-detail", {{u"id"_qs, 5}, {u"qsetId"_qs, none}});
        row("question in set", "/questions/5?qsetId=9", "question-detail", {{u"id"_qs, 5}, {u"qsetId"_qs, 9}});
        // A bad query value does not reject the route; it only leaves qsetId null.
        row("question, set not a number", "/questions/5?qsetId=x", "question-detail",
            {{u"id"_qs, 5}, {u"qsetId"_qs, none}});
        row("question, set empty", "/questions/5?qsetId=", "question-detail", {{u"id"_qs, 5}, {u"qsetId"_qs, none}});
        row("question, set among others", "/questions/5?a=1&qsetId=7", "question-detail",
            {{u"id"_qs, 5}, {u"qsetId"_qs, 7}});
        // Text parameters are kept as strings, and the route adds an embedded flag set to false.
        row("ai chat keeps text", "/ai/c-9f", "ai-chat", {{u"conversationId"_qs, u"c-9f"_qs}, {u"embedded"_qs, false}});
        row("ai chat decodes", "/ai/a%20b", "ai-chat", {{u"conversationId"_qs, u"a b"_qs}, {u"embedded"_qs, false}});
        row("badge", "/badges/gold_1", "badge-detail", {{u"code"_qs, u"gold_1"_qs}});
        row("confirm without code", "/family/confirm", "family-confirm", {{u"code"_qs, QString()}});
        // Query values are percent-decoded: "%2B" becomes "+".
        row("confirm with code", "/family/confirm?code=AB%2B1", "family-confirm", {{u"code"_qs, u"AB+1"_qs}});
        row("membership price", "/membership/price", "membership-price");
        row("nested child", "/me/edit", "edit-profile");
        // The fragment is dropped before matching, so "#top" does not spoil the numeric id.
        row("fragment ignored", "/news/1047#top", "news-detail", {{u"id"_qs, 1047}});
        row("no leading slash", "qsets", "");
        row("empty", "", "");
        row("case matters", "/QSETS", "");
        row("double slash", "//qsets", "");
    }

    void matchesLocations()
    {
        QFETCH(QString, location);
        QFETCH(QString, name);
        QFETCH(QVariantMap, params);

        const auto match = matchLocation(location);
        if (name.isEmpty()) {
            // When a match is unexpected, the message names the route that matched.
            QVERIFY2(!match, qPrintable(match ? match->route->name : QString()));
            return;
        }
        QVERIFY(match);
        QCOMPARE(match->route->name, name);
        // The whole map is compared, so an extra or missing key fails the row.
        QCOMPARE(match->params, params);
    }

    // Every row is reachable: no earlier row shadows a later one.
    void everyRouteIsReachable()
    {
        QSet<QString> names;
        for (const RouteDef &route : routeTable()) {
            QString location = route.path;
            // Each ":name" placeholder becomes "7", e.g. "/qsets/:id" gives "/qsets/7", a value
            // that fits both numeric and text parameters.
            location.replace(QRegularExpression(u":[a-z]+"_qs), u"7"_qs);
            const auto match = matchLocation(location);
            QVERIFY2(match, qPrintable(location));
            // Comparing pointers catches an earlier row with the same shape that would shadow this
            // one.
            QCOMPARE(match->route, &route);
            // Names must be unique, since routeByName looks routes up by name.
            QVERIFY2(!names.contains(route.name), qPrintable(route.name));
            names.insert(route.name);
        }
        // Two table facts checked directly: the membership price route shares the membership page,
        // and the favorites route hangs under "/me".
        QCOMPARE(routeByName(u"membership-price"_qs)->page, routeByName(u"membership"_qs)->page);
        QCOMPARE(routeByName(u"profile-favorites"_qs)->parent, u"/me"_qs);
    }

    // A mistyped or missing page fails here rather than showing an error page.
    void everyRoutesPageIsInTheModule()
    {
        // Pages are paths relative to the ":/Morvane/" resource prefix, the same prefix the view
        // URLs use with "qrc:".
        for (const RouteDef &route : routeTable())
            QVERIFY2(QFile::exists(u":/Morvane/"_qs + route.page), qPrintable(route.name + u' ' + route.page));
    }

    void routeNamesBuildLocations_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("route");

        // Each row holds the built location, the literal it must equal, and the route it must
        // match back to.
        QTest::newRow("set") << RouteNames::qsetDetail(12) << u"/qsets/12"_qs << u"qset-detail"_qs;
        QTest::newRow("question") << RouteNames::questionDetail(5) << u"/questions/5"_qs << u"question-detail"_qs;
        QTest::newRow("question in set") << RouteNames::questionDetail(5, 9) << u"/questions/5?qsetId=9"_qs
                                         << u"question-detail"_qs;
        QTest::newRow("news") << RouteNames::newsDetail(1047) << u"/news/1047"_qs << u"news-detail"_qs;
        QTest::newRow("notice") << RouteNames::noticeDetail(3) << u"/notices/3"_qs << u"notice-detail"_qs;
        QTest::newRow("product") << RouteNames::storeProductDetail(8) << u"/store/products/8"_qs
                                 << u"store-product-detail"_qs;
        QTest::newRow("order") << RouteNames::storeOrderDetail(21) << u"/store/orders/21"_qs
                               << u"store-order-detail"_qs;
        QTest::newRow("ai chat") << RouteNames::aiChat(u"c-9f"_qs) << u"/ai/c-9f"_qs << u"ai-chat"_qs;

        // RouteNamesQml takes qsetId as a QVariant, as it arrives from QML, where numbers are
        // doubles.
        const RouteNamesQml qml;
        QTest::newRow("qml: set as number")
            << qml.questionDetail(5, 9.0) << u"/questions/5?qsetId=9"_qs << u"question-detail"_qs;
        QTest::newRow("qml: no set") << qml.questionDetail(5) << u"/questions/5"_qs << u"question-detail"_qs;
        QTest::newRow("qml: null set") << qml.questionDetail(5, QVariant::fromValue(nullptr)) << u"/questions/5"_qs
                                       << u"question-detail"_qs;
        // A fraction, or a value as large as 1e17 (beyond 2^53), is not a usable id, so the query
        // is left out.
        QTest::newRow("qml: fraction is no set")
            << qml.questionDetail(5, 9.5) << u"/questions/5"_qs << u"question-detail"_qs;
        QTest::newRow("qml: huge is no set")
            << qml.questionDetail(5, 1e17) << u"/questions/5"_qs << u"question-detail"_qs;
    }

    void routeNamesBuildLocations()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QFETCH(QString, route);
        QCOMPARE(built, expected);
        // Matching the built string back ensures builders and table agree on the path shape.
        const auto match = matchLocation(built);
        QVERIFY(match);
        QCOMPARE(match->route->name, route);
    }
};

QTEST_GUILESS_MAIN(RouterRoutesTest)
#include "tst_router_routes.moc"
