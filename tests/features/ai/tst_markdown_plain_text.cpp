/*
 * Table-driven check of markdownPlainText. Each row pairs Markdown with the single line expected
 * from it: marks are dropped, line breaks and runs of white space become one space, and the ends
 * are trimmed.
 */
#include "features/ai/presentation/utils/MarkdownPlainText.h"

#include <QTest>

using namespace morvane;

// A conversation's one-line preview: the words of its Markdown, no marks.
class MarkdownPlainTextTest : public QObject
{
    Q_OBJECT
private slots:
    void previewIsTheWords_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("preview");
        QTest::newRow("heading and bold") << "## 思路\n\n先读入 **两个数**"
                                          << "思路 先读入 两个数";
        QTest::newRow("inline code") << "用 `cin >> a` 读入"
                                     << "用 cin >> a 读入";
        QTest::newRow("fenced code") << "代码：\n```cpp\nint main() {}\n```\n"
                                     << "代码： int main() {}";
        QTest::newRow("list") << "- 第一步\n- 第二步"
                              << "第一步 第二步";
        // A link keeps its text and drops its address, and an image adds nothing.
        QTest::newRow("link and picture") << "看 [文档](https://example.com) ![图](a.png)"
                                          << "看 文档";
        // A header include in angle brackets stays as written, not treated as a tag.
        QTest::newRow("raw html as written") << "#include <iostream>"
                                             << "#include <iostream>";
        QTest::newRow("plain text") << "  上一条\n回复  "
                                    << "上一条 回复";
        // Empty in, empty out.
        QTest::newRow("empty") << ""
                               << "";
    }

    void previewIsTheWords()
    {
        QFETCH(QString, markdown);
        QTEST(markdownPlainText(markdown), "preview");
    }
};

QTEST_MAIN(MarkdownPlainTextTest)
#include "tst_markdown_plain_text.moc"
