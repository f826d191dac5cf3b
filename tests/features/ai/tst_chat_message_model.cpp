/*
 * Checks how ChatMessageModel turns a list of AiMessage into list rows, and how splitReply cuts
 * long Markdown into bounded pieces. Each sync call takes the whole conversation. Every message
 * becomes one or more adjacent rows that carry its id, first, last and cut flags, and its
 * segments. The helpers build messages, and replies of a chosen size, then read each row's roles
 * back into plain Row values so the tests compare plain data. The preview shown for a message
 * still being sent is checked from a data table.
 */
#include "features/ai/presentation/providers/AiListModels.h"
#include "features/ai/presentation/utils/ChatMarkdown.h"
#include "shared/html/HtmlBlocks.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;

namespace {

// Only id, role and content are set; every other field keeps its default.
AiMessage message(const QString &id, MessageRole::Value role, const QString &content)
{
    AiMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    return m;
}

// A reply of prose and fenced code, `blocks` of each.
QString reply(int blocks, int codeLines)
{
    QString text;
    for (int i = 0; i < blocks; ++i) {
        // Each block is a prose paragraph with inline code, followed by an opened cpp fence. For
        // example, reply(2, 3) yields prose, code, prose, code: the four segments that
        // shortReplyIsOneBubble expects.
        text += QStringLiteral("第 %1 步：先看 `vector<int>` 的用法。\n\n```cpp\n").arg(i);
        for (int line = 0; line < codeLines; ++line)
            text += QStringLiteral("    std::cout << v[%1] << '\\n';\n").arg(line);
        text += QStringLiteral("```\n\n");
    }
    return text;
}

// One row as read back through the model's roles.
struct Row
{
    QString id;
    bool first;
    bool last;
    bool cut;
    QVariantList segments;
};

// Rows are read in index order, so a test can check the first and last flags by position within a
// message.
QList<Row> rowsOf(const ChatMessageModel &model)
{
    QList<Row> rows;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex at = model.index(i);
        rows.append({at.data(ChatMessageModel::MessageIdRole).toString(),
                     at.data(ChatMessageModel::FirstPartRole).toBool(),
                     at.data(ChatMessageModel::LastPartRole).toBool(), at.data(ChatMessageModel::CutRole).toBool(),
                     at.data(ChatMessageModel::SegmentsRole).toList()});
    }
    return rows;
}

} // namespace

class ChatMessageModelTest : public QObject
{
    Q_OBJECT
private slots:
    void shortReplyIsOneBubble()
    {
        ChatMessageModel model;
        model.sync({message("m1", MessageRole::user, "怎么做？"), message("m2", MessageRole::assistant, reply(2, 3))});
        const QList<Row> rows = rowsOf(model);
        QCOMPARE(rows.size(), 2);
        for (const Row &row : rows)
            QVERIFY(row.first && row.last && !row.cut);
        // Two blocks of prose and code make four segments in one row.
        QCOMPARE(rows[1].segments.size(), 4);
    }

    // The reply of 2.7 M characters and 10,000 code blocks: its first part is
    // shown, in rows of bounded size the list makes as they come into view.
    void longReplyComesInPiecesAndIsCut()
    {
        const QString content = reply(10000, 8);
        // 10,000 blocks of roughly 270 characters each, so the input is known to be large.
        QVERIFY(content.size() > 2'500'000);
        ChatMessageModel model;
        model.sync({message("m1", MessageRole::user, "讲讲"), message("m2", MessageRole::assistant, content)});
        const QList<Row> rows = rowsOf(model);
        // More than 100 rows for one reply shows that it was split, not kept as a single bubble.
        QVERIFY(rows.size() > 100);
        QCOMPARE(rows[0].id, QStringLiteral("m1"));
        QVERIFY(rows[1].first && !rows[1].last);
        QVERIFY(rows.last().last && rows.last().cut);
        QString shown;
        // Row 0 is the user's message. Every later row belongs to m2, only row 1 has first set,
        // and only the final row has last set.
        for (qsizetype i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows[i].id, QStringLiteral("m2"));
            QCOMPARE(rows[i].first, i == 1);
            QCOMPARE(rows[i].last, i == rows.size() - 1);
            qsizetype length = 0;
            for (const QVariant &part : rows[i].segments) {
                const QVariantMap map = part.toMap();
                // The code entry of each segment map is summed per row and gathered across rows. A
                // row over 16000 fails with its length as the message.
                length += map.value("code").toString().size();
                shown += map.value("code").toString();
            }
            QVERIFY2(length <= 16000, qPrintable(QString::number(length)));
        }
        // The shown text stays under maxShownTextLength but above half of it, so the cut keeps a
        // large first part.
        QVERIFY(shown.size() < maxShownTextLength);
        QVERIFY(shown.size() > maxShownTextLength / 2);
        // The whole reply is what the copy action takes.
        QCOMPARE(model.index(1).data(ChatMessageModel::ContentRole).toString(), content);
    }

    void aPartTooLargeIsCutAtItsLines()
    {
        // 3000 lines of 11 characters, with the final newline dropped: 32,999 characters, far over
        // the 6000 limit checked below.
        const QString code = QStringLiteral("int x = 0;\n").repeated(3000).chopped(1);
        // A single 20,000-character line with no break in it, so it can only be cut inside the
        // line.
        const QString oneLine = QString(20000, u'y');
        const ReplyPieces reply = splitReply(u"```c\n"_qs + code + u"\n```\n"_qs + oneLine);
        QString joinedCode;
        QString joinedText;
        for (const auto &piece : reply.pieces) {
            for (const MarkdownSegment &part : piece) {
                QVERIFY(part.source.size() <= 6000);
                if (part.kind == MarkdownSegment::Code) {
                    QCOMPARE(part.language, QStringLiteral("c"));
                    // Code parts are rejoined with newlines, so the splitter must cut code only at
                    // line breaks and drop that newline. Text parts are joined directly, so the
                    // long line may be cut anywhere.
                    joinedCode += (joinedCode.isEmpty() ? u""_qs : u"\n"_qs) + part.source;
                } else {
                    joinedText += part.source;
                }
            }
        }
        QCOMPARE(joinedCode, code);
        QCOMPARE(joinedText, oneLine);
        // Splitting into pieces alone does not set cut.
        QVERIFY(!reply.cut);
    }

    void aNewMessageAddsRowsAndKeepsTheOthers()
    {
        ChatMessageModel model;
        const QList<AiMessage> first{message("m1", MessageRole::user, "讲讲"),
                                     message("m2", MessageRole::assistant, reply(400, 8))};
        model.sync(first);
        // before counts the user row plus every piece of the 400-block reply.
        const int before = model.rowCount();
        QVERIFY(before > 3);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Appending one message must insert rows in a single batch and remove none, so the rows
        // already shown stay in place.
        model.sync(first + QList<AiMessage>{message("temp", MessageRole::user, "再讲")});
        QCOMPARE(removed.size(), 0);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.rowCount(), before + 1);
        // The placeholder replaced by the sent message and its reply.
        model.sync(
            first
            + QList<AiMessage>{message("m3", MessageRole::user, "再讲"), message("m4", MessageRole::assistant, "好")});
        // The temp row gives way to m3 and m4, one row each, for a net gain of two. m3 takes the
        // index where temp was.
        QCOMPARE(model.rowCount(), before + 2);
        QCOMPARE(model.index(before).data(ChatMessageModel::MessageIdRole).toString(), QStringLiteral("m3"));
        model.sync({});
        QCOMPARE(model.rowCount(), 0);
    }

    // A message being sent shows its first 14 characters, white space
    // collapsed, however long it is.
    void sendingPreview_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("preview");
        QTest::newRow("short") << u"讲讲"_qs << u"讲讲...发送中"_qs;
        // Input that is only white space gives the suffix alone, with no ellipsis.
        QTest::newRow("only space") << u" \n\t "_qs << u"发送中"_qs;
        QTest::newRow("runs of space") << u"  a \n\n b\tc  "_qs << u"a b c...发送中"_qs;
        QTest::newRow("cut at 14") << u"一二三四五六七八九十甲乙丙丁戊己"_qs
                                   << u"一二三四五六七八九十甲乙丙丁...发送中"_qs;
        // 20 emoji, each a surrogate pair. 14 are kept, so the limit counts characters, not UTF-16
        // units.
        QTest::newRow("a pair counts once") << u"😀"_qs.repeated(20) << u"😀"_qs.repeated(14) + u"...发送中"_qs;
        // A space that falls 14th is kept, not trimmed, before the suffix.
        QTest::newRow("space as the 14th")
            << u"一二三四五六七八九十甲乙丙 丁"_qs << u"一二三四五六七八九十甲乙丙 ...发送中"_qs;
        // Ten million characters give the same 14-character preview: seven pairs, ending in a
        // space.
        QTest::newRow("ten million characters")
            << u"长 "_qs.repeated(5'000'000) << u"长 长 长 长 长 长 长 ...发送中"_qs;
    }

    void sendingPreview()
    {
        QFETCH(QString, content);
        // QTEST compares the result with the preview column of the current row.
        QTEST(ChatMessageModel::sendingPreview(content), "preview");
    }
};

QTEST_MAIN(ChatMessageModelTest)
#include "tst_chat_message_model.moc"
