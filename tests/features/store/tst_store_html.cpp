/*
 * Tests the store HTML helpers: rewriting resource URLs inside raw HTML, picking an image source
 * among lazy-load attributes, rebuilding img tags in a product description, and computing discount
 * facts from a price. Expected URLs are built from siteOrigin() and resourceHostBase() at run
 * time, so the rows hold whatever hosts are configured.
 */
#include "core/utils/ResourceUrl.h"
#include "features/store/presentation/utils/StoreHtml.h"
#include "shared/html/HtmlBlocks.h"

#include <QTest>

namespace morvane {

using Attributes = QHash<QString, QString>;

class StoreHtmlTest : public QObject
{
    Q_OBJECT
private slots:
    // Paths under site prefixes such as uploads or /static are joined to the site origin, and
    // other relative paths to the resource base. Backslashes become slashes and "//" gets https:.
    // Quotes stay as written, spaces around = are removed, and the attribute name keeps its case.
    // src, href and data-src are all rewritten, while text inside an already quoted value is not
    // scanned again for src=. data: URLs and blank input come back unchanged.
    void normalize_data()
    {
        const QString site = siteOrigin();
        const QString resources = resourceHostBase();
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("blank stays") << "  "
                                     << "  ";
        QTest::newRow("site path unquoted") << "<img src=uploads/a.png width=200>"
                                            << "<img src=" + site + "/uploads/a.png width=200>";
        QTest::newRow("quoted, spaces around =") << "<img SRC = 'store\\a.png'>"
                                                 << "<img SRC='" + resources + "/store/a.png'>";
        QTest::newRow("links too, data-src too")
            << "<a href=\"/static/x\">x</a><img data-src=\"//cdn.example/b.png\">"
            << "<a href=\"" + site + "/static/x\">x</a><img data-src=\"https://cdn.example/b.png\">";
        QTest::newRow("quoted value not scanned again") << R"(<img src="https://cdn.example/x?src=a.png">)"
                                                        << R"(<img src="https://cdn.example/x?src=a.png">)";
        QTest::newRow("data: stays") << R"(<img src="data:image/png;base64,AA==">)"
                                     << R"(<img src="data:image/png;base64,AA==">)";
    }
    void normalize()
    {
        QFETCH(QString, html);
        QTEST(normalizeStoreHtmlResourceUrls(html), "normalized");
    }

    void imageSource_data()
    {
        QTest::addColumn<Attributes>("attributes");
        QTest::addColumn<QString>("source");
        using A = Attributes;
        QTest::newRow("src") << A{{"src", " a.png "}, {"data-src", "b.png"}} << "a.png";
        QTest::newRow("blank src, data-src") << A{{"src", " "}, {"data-src", "b.png"}} << "b.png";
        QTest::newRow("data-original") << A{{"data-original", "c.png"}, {"data-lazy-src", "d.png"}} << "c.png";
        QTest::newRow("data-lazy-src") << A{{"src", ""}, {"data-lazy-src", "d.png"}} << "d.png";
        QTest::newRow("none") << A{{"src", "  "}, {"alt", "x"}} << "<none>";
    }
    void imageSource()
    {
        QFETCH(Attributes, attributes);
        QTEST(resolveStoreHtmlImageSource(attributes).value_or(QStringLiteral("<none>")), "source");
    }

    // Blank or absent input gives an empty string. The class attribute is dropped. The kept
    // attributes come out in the order src, width, alt, each in double quotes, with a " inside alt
    // written as &quot;.
    void description()
    {
        const QString site = siteOrigin();
        QCOMPARE(storeDescriptionHtml(QStringLiteral(" \n ")), QString());
        QCOMPARE(storeDescriptionHtml(std::nullopt), QString());
        // A lazily loaded picture gets its picture as src; one without any
        // picture is dropped; width, height and alt stay.
        QCOMPARE(
            storeDescriptionHtml(QStringLiteral(
                R"(<p>a</p><img src="" data-src="/uploads/b.png" width="200" class="x" alt='图 "1"'><img src=" ">)")),
            "<p>a</p><img src=\"" + site + "/uploads/b.png\" width=\"200\" alt=\"图 &quot;1&quot;\">");
    }

    // A quoted '>' does not end the tag, and a decimal width stays a width.
    void descriptionReadsQuotedValues()
    {
        const QString site = siteOrigin();
        // The > inside alt comes out escaped as &gt;. HtmlBlockModel then splits the result into
        // text, picture and text blocks, reading alt back as "a>b" and the width as 200.5 through
        // PictureWidthRole.
        const QString html = storeDescriptionHtml(
            QStringLiteral(R"(<p>x</p><img alt="a>b" src="/uploads/c.png" width="200.5"><p>y</p>)"));
        QCOMPARE(html, "<p>x</p><img src=\"" + site + "/uploads/c.png\" width=\"200.5\" alt=\"a&gt;b\"><p>y</p>");
        HtmlBlockModel model;
        model.setHtml(html);
        QStringList texts;
        for (const HtmlBlock &block : model.blocks())
            texts << (block.kind == HtmlBlock::Text ? block.html : block.attributes.value(QStringLiteral("alt")));
        QCOMPARE(texts, (QStringList{"<p>x</p>", "a>b", "<p>y</p>"}));
        QCOMPARE(model.data(model.index(1), HtmlBlockModel::PictureWidthRole).toDouble(), 200.5);
    }

    // A sale price above the price, a sale price of 0, or no sale price at all means no discount.
    // saving is price minus sale. percentOff is saving over price times 100, rounded half away
    // from zero: 3 and 2 give 33.33 and so 33, 0.3 and 0.1 give 66.67 and so 67, and 8 and 7.96
    // give 0.5 and so 1.
    void priceFacts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<bool>("discounted");
        QTest::addColumn<double>("saving");
        QTest::addColumn<int>("percent");
        QTest::newRow("100 / 80") << 100.0 << "80" << true << 20.0 << 20;
        QTest::newRow("3 / 2") << 3.0 << "2" << true << 1.0 << 33;
        QTest::newRow("0.3 / 0.1") << 0.3 << "0.1" << true << 0.2 << 67;
        QTest::newRow("above the price") << 100.0 << "120" << false << 0.0 << 0;
        QTest::newRow("sale 0") << 100.0 << "0" << false << 0.0 << 0;
        QTest::newRow("no sale") << 100.0 << "" << false << 0.0 << 0;
        QTest::newRow("half rounds away") << 8.0 << "7.96" << true << 0.04 << 1;
        QTest::newRow("whole saving") << 1.1 << "0.1" << true << 1.0 << 91;
    }
    void priceFacts()
    {
        QFETCH(double, price);
        QFETCH(QString, sale);
        QFETCH(double, saving);
        const StorePriceFacts facts =
            storePriceFacts(price, sale.isEmpty() ? std::nullopt : std::optional(sale.toDouble()));
        QTEST(facts.discounted, "discounted");
        // Counted in fen: exactly the amount, with no binary remainder to show.
        QCOMPARE(facts.saving, saving);
        QTEST(facts.percentOff, "percent");
    }
};

} // namespace morvane

QTEST_GUILESS_MAIN(morvane::StoreHtmlTest)
#include "tst_store_html.moc"
