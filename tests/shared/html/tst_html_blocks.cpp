/*
 * Tests splitHtmlBlocks, which cuts HTML at pictures into text and picture blocks, and
 * HtmlBlockModel, which exposes those blocks as list rows with roles, estimated heights and
 * splitting spread over event-loop turns. The cases cover closing and reopening open elements
 * around a picture, and which elements, attributes and style declarations are dropped so text
 * blocks refer to no outside resource. They also cover which picture and link addresses are kept,
 * chunking long text and cutting it at a bound, and row geometry derived from a layout width.
 */
#include "shared/html/HtmlBlocks.h"
#include "support/TestTiming.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace morvane;

namespace {

// A text block as "T:<html>", a picture as "I:<src>".
QStringList describe(const QList<HtmlBlock> &blocks)
{
    QStringList out;
    // Only Text blocks print their markup; any other kind prints as a picture with its src
    // attribute.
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
        // Each element open at the picture is closed before it and reopened after it, attributes
        // included, so both halves render the same.
        QTest::newRow("open elements closed and opened again")
            << u"<ul><li align=\"left\"><b>x<img src=a>y</b></li></ul>"_qs
            << QStringList{u"T:<ul><li align=\"left\"><b>x</b></li></ul>"_qs, u"I:a"_qs,
                           u"T:<ul><li align=\"left\"><b>y</b></li></ul>"_qs};
        // Text that would be only whitespace or empty markup between pictures produces no block.
        QTest::newRow("nothing to show between pictures")
            << u"<p><img src=a></p>\n<p> <img src=b /></p>"_qs << QStringList{u"I:a"_qs, u"I:b"_qs};
        // An img inside a comment does not split the text, and the comment itself is dropped.
        QTest::newRow("comment not cut, left out") << u"a<!-- <img src=x> -->b"_qs << QStringList{u"T:ab"_qs};
        QTest::newRow("script and style not cut, left out")
            << u"<style>p{}</style><script>'<img src=x>'</script>t"_qs << QStringList{u"T:t"_qs};
        QTest::newRow("quoted '>' in an attribute")
            << u"<img alt=\"a>b\" src='p.png'>t"_qs << QStringList{u"I:p.png"_qs, u"T:t"_qs};
        QTest::newRow("entities decoded in the address")
            << u"<img src=\"a.png?x=1&amp;y=2\">"_qs << QStringList{u"I:a.png?x=1&y=2"_qs};
        QTest::newRow("upper case tag and names") << u"<IMG SRC=\"a.png\">"_qs << QStringList{u"I:a.png"_qs};
        // The block before the picture closes what is open with a single </p>; the block after
        // reopens <p> and, like the source, never closes it.
        QTest::newRow("unclosed paragraphs end each other")
            << u"<p>a<p>b<img src=x>c"_qs << QStringList{u"T:<p>a<p>b</p>"_qs, u"I:x"_qs, u"T:<p>c"_qs};
        // A '<' that starts no tag is re-escaped, so the text block stays valid markup.
        QTest::newRow("a '<' of the text") << u"a < b<img src=x>"_qs << QStringList{u"T:a &lt; b"_qs, u"I:x"_qs};
        QTest::newRow("end tag without its start")
            << u"</div>a<img src=x></b>c"_qs << QStringList{u"T:</div>a"_qs, u"I:x"_qs, u"T:</b>c"_qs};
        // A tag cut off at the end of input still yields a picture with the address read so far.
        QTest::newRow("tag cut off at the end") << u"a<img src=\"x"_qs << QStringList{u"T:a"_qs, u"I:x"_qs};
        // Only the exact tag name img counts as a picture; similar names are dropped with their
        // tags, leaving their text.
        QTest::newRow("image-like names are no pictures") << u"<imgx src=a>t<image src=b>"_qs << QStringList{u"T:t"_qs};
    }

    void splitsAtPictures()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, blocks);
        QCOMPARE(describe(splitHtmlBlocks(html)), blocks);
    }

    // Rich text would fetch any address it meets; text blocks keep none but
    // the links a learner may open.
    void textBlocksFetchNothing_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");

        // The body element and every background attribute are removed, while width and bgcolor
        // stay.
        QTest::newRow("background attributes")
            << u"<body background=\"http://p/b.png\"><table background=\"http://p/t.png\" width=\"90%\"><tr>"
               "<td background=x bgcolor=\"#eee\">c</td></tr></table></body>"_qs
            << u"<table width=\"90%\"><tr><td bgcolor=\"#eee\">c</td></tr></table>"_qs;
        // Declarations that carry a url() are removed and the rest kept; a style left empty is
        // dropped altogether.
        QTest::newRow("style urls") << u"<p style=\"color:red; background-image:url(http://p/x.png)\">a</p>"
                                       "<p style=\"background: url('http://p/y.png') red\">b</p>"
                                       "<p style=\"list-style-image:url(http://p/z.png);font-weight:bold\">c</p>"_qs
                                    << u"<p style=\"color:red\">a</p><p>b</p><p style=\"font-weight:bold\">c</p>"_qs;
        // A declaration written with a CSS escape is dropped too, and a style element is removed
        // with its imports and rules.
        QTest::newRow("style escapes and imports")
            << u"<span style=\"color:red;font-family:x\\75rl(http://p/e)\">a</span>"
               "<style>@import url(http://p/s.css); p{background:url(http://p/q.png)}</style>b"_qs
            << u"<span style=\"color:red\">a</span>b"_qs;
        // These elements are removed together with their text content, so only the trailing "t" is
        // left.
        QTest::newRow("stylesheets, frames, objects, media")
            << u"<link rel=\"stylesheet\" href=\"http://p/s.css\"><base href=\"http://p/\">"
               "<object data=\"http://p/o\">o</object><iframe src=\"http://p/f\">f</iframe><embed src=\"http://p/e\">"
               "<video poster=\"http://p/v.png\"><source src=\"http://p/v.mp4\">v</video><audio "
               "src=\"http://p/a\"></audio>"
               "<svg><image href=\"http://p/s.png\"/></svg><input type=\"image\" src=\"http://p/i.png\">t"_qs
            << u"t"_qs;
        QTest::newRow("picture sets") << u"<picture><source srcset=\"http://p/a.png 2x\">x</picture>"_qs << u"x"_qs;
        // Only http and https links without a user part keep their href, trimmed; other schemes
        // and relative paths leave a bare <a>, and event and class attributes are dropped.
        QTest::newRow("links: web addresses only")
            << u"<a href=\"javascript:alert(1)\">j</a><a href=\"file:///etc/passwd\">f</a>"
               "<a href=\"data:text/html,x\">d</a><a href=\"http://user:pw@p/\">u</a><a href=\"ftp://p/\">o</a>"
               "<a href=\"/rel\">r</a><a href=\" https://x.org/a?b=1&amp;c=2 \" onclick=\"x()\" class=\"k\">w</a>"_qs
            << u"<a>j</a><a>f</a><a>d</a><a>u</a><a>o</a><a>r</a><a href=\"https://x.org/a?b=1&amp;c=2\">w</a>"_qs;
        // A section becomes a div; unknown tags, forms and buttons are reduced to their text.
        QTest::newRow("sections read as blocks, unknown tags as their text")
            << u"<section><blink>s</blink></section><form action=\"http://p/\"><button>b</button></form>"_qs
            << u"<div>s</div>b"_qs;
    }

    void textBlocksFetchNothing()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        const QList<HtmlBlock> blocks = splitHtmlBlocks(html);
        QCOMPARE(describe(blocks), QStringList{u"T:"_qs + text});
    }

    void linksTakeTheGivenColour()
    {
        // The second argument lists the tag names treated as pictures, and the third is a colour
        // written first into each link's style.
        const auto blocks = splitHtmlBlocks(u"<a href=\"https://x.org\" style=\"font-weight:bold\">l</a>"_qs,
                                            {u"img"_qs}, u"#1e88e5"_qs);
        QCOMPARE(describe(blocks),
                 QStringList{u"T:<a href=\"https://x.org\" style=\"color:#1e88e5;font-weight:bold\">l</a>"_qs});
    }

    void picturesComeOnlyFromTheWeb_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("shown");
        // Surrounding spaces are trimmed, and the scheme is matched without regard to case.
        QTest::newRow("https") << u" https://p/x.png "_qs << u"https://p/x.png"_qs;
        QTest::newRow("http, capitals") << u"HTTP://P/x.png"_qs << u"HTTP://P/x.png"_qs;
        QTest::newRow("data picture") << u"data:image/png;base64,AA=="_qs << u"data:image/png;base64,AA=="_qs;
        // A data address is kept only when it holds an image type.
        QTest::newRow("data, not a picture") << u"data:text/html,<b>x</b>"_qs << QString();
        QTest::newRow("file") << u"file:///etc/hostname"_qs << QString();
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << QString();
        QTest::newRow("resource of the app") << u"qrc:/Morvane/x.png"_qs << QString();
        QTest::newRow("relative") << u"uploads/a.png"_qs << QString();
        QTest::newRow("user part") << u"http://user:pw@p/x.png"_qs << QString();
        QTest::newRow("unknown scheme") << u"gopher://p/x.png"_qs << QString();
    }

    void picturesComeOnlyFromTheWeb()
    {
        QFETCH(QString, src);
        HtmlBlockModel model;
        // Escaping the address lets it reach the model as written, quotes and ampersands included.
        model.setHtml(u"<img src=\""_qs + src.toHtmlEscaped() + u"\">"_qs);
        QCOMPARE(model.rowCount(), 1);
        // Rejected addresses still give one row, with an empty source.
        QTEST(model.data(model.index(0), HtmlBlockModel::SourceRole).toString(), "shown");
    }

    // Long texts come in blocks of bounded size, losing nothing.
    void longTextsComeInBlocks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("fewestBlocks");
        QString paragraphs;
        // 200 paragraphs of 500 characters each, about 100 000 characters of text, expected in at
        // least 20 blocks.
        for (int i = 0; i < 200; ++i)
            paragraphs += u"<p>"_qs + QString(500, u'x') + u"</p>"_qs;
        QTest::newRow("paragraphs") << paragraphs << 20;
        // A single run of 100 000 characters with no paragraph breaks must still be split, here
        // into at least 6 blocks.
        QTest::newRow("one run of text") << u"<b>"_qs + QString(100000, u'y') + u"</b>"_qs << 6;
        // Seven characters repeated 20 000 times make 140 000 characters, and an entity must not
        // be split across blocks.
        QTest::newRow("one run with entities") << QStringLiteral("a&amp;b").repeated(20000) << 8;
    }

    void longTextsComeInBlocks()
    {
        QFETCH(QString, html);
        QFETCH(int, fewestBlocks);
        const QList<HtmlBlock> blocks = splitHtmlBlocks(html);
        QVERIFY2(blocks.size() >= fewestBlocks, qPrintable(QString::number(blocks.size())));
        QString shown;
        QString expected;
        for (const HtmlBlock &block : blocks) {
            // Each block stays below 17 000 characters of markup, whatever the input.
            QVERIFY2(block.html.size() < 17000, qPrintable(QString::number(block.html.size())));
            QTextDocument document;
            document.setHtml(block.html);
            // Line breaks are removed because splitting adds block boundaries; the characters
            // themselves must all remain, in order.
            shown += document.toPlainText().remove(u'\n');
        }
        QTextDocument whole;
        whole.setHtml(html);
        QCOMPARE(shown, whole.toPlainText().remove(u'\n'));
    }

    void tablesAndNumberedListsStayWhole()
    {
        QString rows;
        for (int i = 0; i < 150; ++i)
            rows += u"<tr><td>"_qs + QString(40, u'r') + u"</td></tr>"_qs;
        QString items;
        for (int i = 0; i < 150; ++i)
            items += u"<li>"_qs + QString(40, u'i') + u"</li>"_qs;
        // A table or an ordered list of this size stays in one block, while a bulleted list of
        // about 7 350 characters is split.
        QCOMPARE(splitHtmlBlocks(u"<table>"_qs + rows + u"</table>"_qs).size(), 1);
        QCOMPARE(splitHtmlBlocks(u"<ol>"_qs + items + u"</ol>"_qs).size(), 1);
        QVERIFY(splitHtmlBlocks(u"<ul>"_qs + items + u"</ul>"_qs).size() > 1);
    }

    void tooLongIsCut_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short stays") << u"<p>abc</p>"_qs << 20 << u"<p>abc</p>"_qs << false;
        // A limit of 12 would end inside the img tag, quoted '>' included, so the text is cut
        // before the tag, after "abc".
        QTest::newRow("not inside a tag") << u"abc<img alt='x>y' src=p>def"_qs << 12 << u"abc"_qs << true;
        // "<b>abc" is exactly 6 characters: the whole start tag counts towards the limit, and no
        // end tag is added.
        QTest::newRow("after a whole tag") << u"<b>abcdef</b>"_qs << 6 << u"<b>abc"_qs << true;
        // The emoji takes two UTF-16 units at positions 2 and 3; a limit of 3 would split the
        // pair, so the cut falls back to 2.
        QTest::newRow("not inside a character") << u"ab\U0001F600"_qs << 3 << u"ab"_qs << true;
    }

    void tooLongIsCut()
    {
        QFETCH(QString, html);
        QFETCH(int, limit);
        const BoundedText bounded = boundHtml(html, limit);
        QTEST(bounded.text, "shown");
        QTEST(bounded.cut, "cut");
    }

    void modelCutsAboveTheBound()
    {
        HtmlBlockModel model;
        // maxShownTextLength characters plus the surrounding markup exceed the bound, so the
        // second paragraph lies past the cut.
        model.setHtml(u"<p>"_qs + QString(maxShownTextLength, u'z') + u"</p><p>end</p>"_qs);
        QVERIFY(model.cut());
        // finishSplitting completes any deferred splitting, so blocks() holds everything that will
        // be shown.
        model.finishSplitting();
        QString all;
        for (const HtmlBlock &block : model.blocks())
            all += block.html;
        QVERIFY(!all.contains(u"end"_qs));
        // A new text resets the cut flag.
        model.setHtml(u"<p>short</p>"_qs);
        QVERIFY(!model.cut());
    }

    void modelGivesEachBlockItsRoles()
    {
        HtmlBlockModel model;
        // One text block followed by two pictures gives three rows.
        model.setHtml(
            u"t<img src=\" https://p/a.png \" alt=\"A\" width=\"300px\" height=\"50%\"><img src=b width=200.5>"_qs);
        QCOMPARE(model.rowCount(), 3);
        auto role = [&](int row, HtmlBlockModel::Role r) { return model.data(model.index(row), r); };
        QCOMPARE(role(0, HtmlBlockModel::KindRole).toString(), u"text"_qs);
        QCOMPARE(role(1, HtmlBlockModel::KindRole).toString(), u"element"_qs);
        QCOMPARE(role(1, HtmlBlockModel::TagRole).toString(), u"img"_qs);
        QCOMPARE(role(1, HtmlBlockModel::SourceRole).toString(), u"https://p/a.png"_qs);
        QCOMPARE(role(1, HtmlBlockModel::AltRole).toString(), u"A"_qs);
        // A pixel unit is read as a plain number, and a bare fractional value is kept as given.
        QCOMPARE(role(1, HtmlBlockModel::PictureWidthRole).toDouble(), 300.0);
        // Zero here stands for no known height.
        QCOMPARE(role(1, HtmlBlockModel::PictureHeightRole).toDouble(), 0.0); // a percentage is no size
        QCOMPARE(role(2, HtmlBlockModel::PictureWidthRole).toDouble(), 200.5);
    }

    // Each block's height is known before the view makes it, and the view's
    // own measure replaces it; the rows are found by where they lie.
    void blocksHaveHeightsBeforeTheyAreMade()
    {
        HtmlBlockModel model;
        model.setHtml(u"<p>a</p><img src=https://p/a.png width=200 height=100><img src=https://p/b.png>"_qs);
        QCOMPARE(model.rowCount(), 3);
        // Heights depend on the layout width, so before setLayoutWidth the content has no height.
        QCOMPARE(model.contentHeight(), 0.0); // no width yet
        model.setLayoutWidth(100);
        const qreal text = model.rowTop(1);
        QVERIFY(text > 0);
        // Sized: scaled to the width, with its margins; unsized: its place.
        QCOMPARE(model.rowTop(2) - text, 100 * 100 / 200.0 + 8);
        // A picture with no size takes a height of 40.
        QCOMPARE(model.contentHeight() - model.rowTop(2), 40.0);
        model.setFramedPictures(true);
        // Framed pictures have 16 of margins instead of 8, so the same picture takes 66.
        QCOMPARE(model.rowTop(2) - text, 50 + 16.0);

        // rowAt clamps: positions above the top give row 0 and positions past the end give the
        // last row.
        QCOMPARE(model.rowAt(-5), 0);
        QCOMPARE(model.rowAt(0), 0);
        QCOMPARE(model.rowAt(text - 0.5), 0);
        // A row starts exactly at its top, so row 1 begins at text.
        QCOMPARE(model.rowAt(text), 1);
        QCOMPARE(model.rowAt(model.contentHeight() + 100), 2);

        const qreal before = model.contentHeight();
        // setRowHeight returns the change in height: 80 replaces the estimate of 66, a gain of 14,
        // and a repeat call changes nothing and returns 0.
        QCOMPARE(model.setRowHeight(1, 80), 80 - 66.0);
        QCOMPARE(model.setRowHeight(1, 80), 0.0);
        QCOMPARE(model.contentHeight(), before + 14);
        // Row 1 now covers the range from text up to text + 80.
        QCOMPARE(model.rowAt(text + 79), 1);
        QCOMPARE(model.rowAt(text + 80), 2);
    }

    void deepUnclosedNestingStaysLinear()
    {
        // Ten thousand open elements and a picture after each: every text
        // block carries a bounded prefix, not all the elements before it.
        QString html;
        // Each repeat opens a div and a b, adds a "w" and a picture, so the output has 20 000
        // blocks: one text and one picture per repeat.
        for (int i = 0; i < 10000; ++i)
            html += u"<div><b>w<img src=p>"_qs;
        const QList<HtmlBlock> blocks = splitHtmlBlocks(html);
        QCOMPARE(blocks.size(), 20000);
        const auto longest = std::max_element(
            blocks.begin(), blocks.end(), [](const auto &a, const auto &b) { return a.html.size() < b.html.size(); });
        // Reopening all earlier open elements would make later blocks grow with their position;
        // the bound of 500 shows the prefix is limited.
        QVERIFY2(longest->html.size() < 500, qPrintable(longest->html.left(200)));
    }
    // A long text is split between turns of the event loop: its first
    // blocks at once, the rest appended, the same blocks as split whole.
    void longTextGrowsBetweenTurns()
    {
        QString html;
        // 20 000 paragraphs, each with a picture, so splitting cannot finish within one call.
        for (int i = 0; i < 20000; ++i)
            html += u"<p>段 "_qs + QString::number(i) + u"</p><img src=\"https://p/"_qs + QString::number(i)
                + u".png\">"_qs;
        HtmlBlockModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.setHtml(html);
        QVERIFY(!model.cut());
        // Right after setHtml some rows already exist while the rest is still being split.
        QVERIFY(model.splitting());
        QVERIFY(model.rowCount() > 0);
        // The timeout goes through test::scaledMs.
        QTRY_VERIFY_WITH_TIMEOUT(!model.splitting(), test::scaledMs(20000));
        QVERIFY(!inserted.isEmpty());
        // The blocks built over many turns must equal a one-shot split of the same text.
        QCOMPARE(model.blocks(), splitHtmlBlocks(html));
        // A new text while splitting starts over from it.
        model.setHtml(html);
        // Replacing the text while splitting is under way stops the old work; a short text is
        // split at once.
        model.setHtml(u"<p>短</p>"_qs);
        QVERIFY(!model.splitting());
        QCOMPARE(model.rowCount(), 1);
    }

    // Addresses are made absolute in tags only: text that reads like an
    // attribute stays as written.
    void addressesResolveInTagsOnly()
    {
        HtmlBlockModel model;
        // With resolving on, a protocol-relative address in a tag gets an https scheme.
        model.setResolveAddresses(true);
        model.setHtml(u"<p>写 src=\"/a.png\" 或 href=/b</p><img src=\"//cdn.example.com/c.png\">"_qs);
        QCOMPARE(model.rowCount(), 2);
        // Attribute-like text inside a paragraph is content, not markup, so it stays exactly as
        // written.
        QVERIFY2(model.blocks().at(0).html.contains(u"写 src=\"/a.png\" 或 href=/b"_qs),
                 qPrintable(model.blocks().at(0).html));
        QCOMPARE(model.data(model.index(1), HtmlBlockModel::SourceRole).toString(),
                 u"https://cdn.example.com/c.png"_qs);
    }
};

QTEST_MAIN(HtmlBlocksTest)
#include "tst_html_blocks.moc"
