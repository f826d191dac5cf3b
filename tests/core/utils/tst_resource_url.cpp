/*
 * Tests the resource URL helpers against fixed bases: a resource host ending in a slash and a site
 * origin with a port. resolveResourceUrlOn maps one address, possibly relative, to an absolute one
 * or to none. normalizeHtmlResourceUrlsOn rewrites src, href and data-src values inside HTML, and
 * it sends root-relative paths to the site origin instead. A last check runs the entry points that
 * use the bases set by the build.
 */
#include "core/utils/ResourceUrl.h"

#include <QTest>

using namespace morvane;

namespace {
const QString res = QStringLiteral("https://res.example.com/");
const QString site = QStringLiteral("https://svc.example.com:8443");
} // namespace

class ResourceUrlTest : public QObject
{
    Q_OBJECT
private slots:
    void resolve_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // "<none>" for none
        QTest::newRow("empty") << ""
                               << "<none>";
        QTest::newRow("spaces") << "   "
                                << "<none>";
        QTest::newRow("https trimmed") << " https://x.com/a.png "
                                       << "https://x.com/a.png";
        QTest::newRow("http") << "http://x.com/a.png"
                              << "http://x.com/a.png";
        // Only a lowercase scheme counts as a scheme. An upper-case one is treated as a relative
        // path and appended to the resource host.
        QTest::newRow("capital scheme is relative") << "HTTPS://x"
                                                    << "https://res.example.com/HTTPS://x";
        // A leading double slash gets https and keeps its own host instead of using the resource
        // host.
        QTest::newRow("scheme relative") << "//cdn.x/a.png"
                                         << "https://cdn.x/a.png";
        // A leading slash is dropped when joining, so the result is the same as in the row without
        // a slash.
        QTest::newRow("leading slash") << "/img/a.png"
                                       << "https://res.example.com/img/a.png";
        QTest::newRow("no slash") << "img/a.png"
                                  << "https://res.example.com/img/a.png";
    }
    void resolve()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // value_or turns a none result into the marker that the expected column uses, so one
        // column covers both outcomes.
        QCOMPARE(resolveResourceUrlOn(res, input).value_or("<none>"), expected);
    }

    void noneStaysNone() { QVERIFY(!resolveResourceUrlOn(res, std::nullopt)); }

    void normalizeHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Unlike resolve, HTML rewriting sends root-relative paths to the site origin with its
        // port kept. Bare relative paths still go to the resource host.
        QTest::newRow("root relative on site") << R"(<img src="/a.png">)"
                                               << R"(<img src="https://svc.example.com:8443/a.png">)";
        QTest::newRow("relative on resource host") << R"(<img src="a.png">)"
                                                   << R"(<img src="https://res.example.com/a.png">)";
        QTest::newRow("data kept") << R"(<img src="data:image/png;base64,AA==">)"
                                   << R"(<img src="data:image/png;base64,AA==">)";
        QTest::newRow("scheme relative") << R"(<img src='//c.x/a.png'>)"
                                         << R"(<img src='https://c.x/a.png'>)";
        // The spaces around the equals sign are removed in the output, while the attribute name
        // keeps its upper case.
        QTest::newRow("spaces around equals") << R"(<img SRC = "a.png">)"
                                              << R"(<img SRC="https://res.example.com/a.png">)";
        QTest::newRow("unquoted") << R"(<img src=a.png alt=x>)"
                                  << R"(<img src=https://res.example.com/a.png alt=x>)";
        // A lone hash is not kept as an in-page anchor; it is joined to the resource host like any
        // other relative value.
        QTest::newRow("hash href") << R"(<a href="#">x</a>)"
                                   << R"(<a href="https://res.example.com/#">x</a>)";
        QTest::newRow("data-src") << R"(<img data-src="a.png">)"
                                  << R"(<img data-src="https://res.example.com/a.png">)";
        // Blank values are left exactly as they are, quotes and spaces included.
        QTest::newRow("blank value kept") << R"(<img src="  ">)"
                                          << R"(<img src="  ">)";
        // A src that appears inside a query string is not an attribute, so the link stays
        // untouched.
        QTest::newRow("query with src kept") << R"(<a href="https://x.com/p?src=abc">l</a>)"
                                             << R"(<a href="https://x.com/p?src=abc">l</a>)";
        // The apostrophe in the paragraph text must not be taken as the start of a quoted value.
        QTest::newRow("apostrophe in text") << R"(<p>it's</p><img src=a.png>)"
                                            << R"(<p>it's</p><img src=https://res.example.com/a.png>)";
        QTest::newRow("blank html") << "  "
                                    << "  ";
    }
    void normalizeHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(normalizeHtmlResourceUrlsOn(res, site, html), expected);
    }

    // The entry points callers use: the site origin and the resource host the build set.
    void builtInBases()
    {
        // The expected text is built from siteOrigin() and resourceHostBase(), so the check holds
        // whatever bases the build sets.
        QCOMPARE(normalizeHtmlResourceUrls(R"(<img src="/a.png"><img src=b.png>)"),
                 u"<img src=\""_qs + siteOrigin() + u"/a.png\"><img src="_qs + resourceHostBase() + u"/b.png>"_qs);
        // A data: value passes through resolveHtmlResourceUrl unchanged.
        QCOMPARE(resolveHtmlResourceUrl(u"data:x"_qs), u"data:x"_qs);
    }
};

QTEST_GUILESS_MAIN(ResourceUrlTest)
#include "tst_resource_url.moc"
