#include "shared/html/HtmlBlocks.h"

#include <QTest>

using namespace morvane;

namespace {

// A text block as "T:<html>", a picture as "I:<src>".
QStringList describe(const QList<HtmlBlock> &blocks)
{
    QStringList out;
    for (const HtmlBlock &block : blocks)
        out << (block.kind == HtmlBlock::Text ? u"T:"_qs + block.html : u"I:"_qs + block.attributes.value(u"src"_qs));
    return out;
}

} // namespace

class HtmlBlocksTest : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtPictures_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("blocks");

        QTest::newRow("no picture: the text as it is")
            << u"<p>a&amp;b</p><ul><li>item</li></ul>"_qs << QStringList{u"T:<p>a&amp;b</p><ul><li>item</li></ul>"_qs};
        QTest::newRow("picture inside a paragraph")
            << u"<p>a<img src=\"x.png\">b</p>"_qs << QStringList{u"T:<p>a</p>"_qs, u"I:x.png"_qs, u"T:<p>b</p>"_qs};
        QTest::newRow("open elements closed and opened again")
            << u"<ul><li class=\"k\"><b>x<img src=a>y</b></li></ul>"_qs
            << QStringList{u"T:<ul><li class=\"k\"><b>x</b></li></ul>"_qs, u"I:a"_qs,
                           u"T:<ul><li class=\"k\"><b>y</b></li></ul>"_qs};
        QTest::newRow("nothing to show between pictures")
            << u"<p><img src=a></p>\n<p> <img src=b /></p>"_qs << QStringList{u"I:a"_qs, u"I:b"_qs};
        QTest::newRow("comment not cut")
            << u"a<!-- <img src=x> -->b"_qs << QStringList{u"T:a<!-- <img src=x> -->b"_qs};
        QTest::newRow("script and style not cut")
            << u"<style>p{}</style><script>'<img src=x>'</script>t"_qs
            << QStringList{u"T:<style>p{}</style><script>'<img src=x>'</script>t"_qs};
        QTest::newRow("quoted '>' in an attribute")
            << u"<img alt=\"a>b\" src='p.png'>t"_qs << QStringList{u"I:p.png"_qs, u"T:t"_qs};
        QTest::newRow("entities decoded in the address")
            << u"<img src=\"a.png?x=1&amp;y=2\">"_qs << QStringList{u"I:a.png?x=1&y=2"_qs};
        QTest::newRow("upper case tag and names") << u"<IMG SRC=\"a.png\">"_qs << QStringList{u"I:a.png"_qs};
        QTest::newRow("unclosed paragraphs end each other")
            << u"<p>a<p>b<img src=x>c"_qs << QStringList{u"T:<p>a<p>b</p>"_qs, u"I:x"_qs, u"T:<p>c"_qs};
        QTest::newRow("a '<' of the text") << u"a < b<img src=x>"_qs << QStringList{u"T:a < b"_qs, u"I:x"_qs};
        QTest::newRow("end tag without its start")
            << u"</div>a<img src=x></b>c"_qs << QStringList{u"T:</div>a"_qs, u"I:x"_qs, u"T:</b>c"_qs};
        QTest::newRow("tag cut off at the end") << u"a<img src=\"x"_qs << QStringList{u"T:a"_qs, u"I:x"_qs};
        QTest::newRow("image-like names are no pictures")
            << u"<imgx src=a>t<image src=b>"_qs << QStringList{u"T:<imgx src=a>t<image src=b>"_qs};
    }

    void splitsAtPictures()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, blocks);
        QCOMPARE(describe(splitHtmlBlocks(html)), blocks);
    }

    void modelGivesEachBlockItsRoles()
    {
        HtmlBlockModel model;
        model.setHtml(u"t<img src=\" a.png \" alt=\"A\" width=\"300px\" height=\"50%\"><img src=b width=12>"_qs);
        QCOMPARE(model.rowCount(), 3);
        auto role = [&](int row, HtmlBlockModel::Role r) { return model.data(model.index(row), r); };
        QCOMPARE(role(0, HtmlBlockModel::KindRole).toString(), u"text"_qs);
        QCOMPARE(role(1, HtmlBlockModel::KindRole).toString(), u"element"_qs);
        QCOMPARE(role(1, HtmlBlockModel::TagRole).toString(), u"img"_qs);
        QCOMPARE(role(1, HtmlBlockModel::SourceRole).toString(), u"a.png"_qs);
        QCOMPARE(role(1, HtmlBlockModel::AltRole).toString(), u"A"_qs);
        QCOMPARE(role(1, HtmlBlockModel::PictureWidthRole).toInt(), 300);
        QCOMPARE(role(1, HtmlBlockModel::PictureHeightRole).toInt(), 0); // a percentage is no size
        QCOMPARE(role(2, HtmlBlockModel::PictureWidthRole).toInt(), 12);
    }

    void deepUnclosedNestingStaysLinear()
    {
        // Ten thousand open elements and a picture after each: every text
        // block carries a bounded prefix, not all the elements before it.
        QString html;
        for (int i = 0; i < 10000; ++i)
            html += u"<div><b>w<img src=p>"_qs;
        const QList<HtmlBlock> blocks = splitHtmlBlocks(html);
        QCOMPARE(blocks.size(), 20000);
        const auto longest = std::max_element(blocks.begin(), blocks.end(), [](const auto &a, const auto &b) {
            return a.html.size() < b.html.size();
        });
        QVERIFY2(longest->html.size() < 500, qPrintable(longest->html.left(200)));
    }
};

QTEST_GUILESS_MAIN(HtmlBlocksTest)
#include "tst_html_blocks.moc"
