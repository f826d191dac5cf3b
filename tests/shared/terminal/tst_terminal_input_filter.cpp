/*
 * Checks TerminalInputFilter by feeding byte streams to write in chunks of several sizes and
 * comparing what reaches a recording sink. One test gives a realistic stream that must come
 * through whole apart from three named edits. A data-driven test lists inputs the filter reshapes,
 * such as over-long parameter lists, repeats with nothing to repeat, C1 controls written as UTF-8
 * and characters cut short. Byte-by-byte and whole-buffer runs must give the same output, so the
 * filter has to carry partial sequences from one write to the next.
 */
#include "shared/terminal/TerminalInputFilter.h"

#include <QTest>

using namespace morvane;

namespace {

// Stands in for the filter's downstream: it appends every passed byte in order and answers
// canRepeat from a flag each test sets, and the rows with false expect a bare CSI b to vanish.
struct Recorder : TerminalInputFilter::Sink
{
    QByteArray passed;
    bool repeatable = false;

    void pass(const char *bytes, qsizetype size) override { passed.append(bytes, size); }
    bool canRepeat() const override { return repeatable; }
};

// What the filter hands on when the bytes come in chunks of `chunk` bytes.
QByteArray filtered(const QByteArray &bytes, qsizetype chunk, bool repeatable = false)
{
    TerminalInputFilter filter;
    Recorder sink;
    sink.repeatable = repeatable;
    // A chunk of 3 over 10 bytes gives writes of 3, 3, 3 and 1, and std::min keeps the last write
    // inside the buffer.
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        filter.write(bytes.constData() + at, std::min(chunk, bytes.size() - at), sink);
    return sink.passed;
}

// Builds ESC [ then count parameters numbered i % 10, so csi(3, ';', "m") is ESC [ 0;1;2 m, and
// csi(12, ...) wraps back to 0 and 1 after 9.
QByteArray csi(int count, char separator, const char *final)
{
    QByteArray bytes("\x1b[");
    for (int i = 0; i < count; ++i)
        bytes += (i ? QByteArray(1, separator) : QByteArray()) + QByteArray::number(i % 10);
    return bytes + final;
}

} // namespace

class TerminalInputFilterTest : public QObject
{
    Q_OBJECT
private slots:
    void passesOrdinaryStreamsUnchanged()
    {
        const QByteArray stream = QByteArray("plain \xe4\xb8\xad\xe6\x96\x87 \xc2\xa0\xc3\xa9 text\r\n")
            + "\x1b[01;34mdir\x1b[0m \x1b[38;5;82mg\x1b[38:2:1:2:3mt\x1b[m\r\n"
            + "\x1b[?1049h\x1b[2J\x1b[H\x1b[?25l\x1b[5;10H\x1b[K\x1b(B\x1b"
              "7\x1b"
              "8"
            + "\x1b]0;title \xc2\xa0\x07\x1bP+q544e\x1b\\" + "x\x1b[3b\x1b[>0c\x1b[6n\x1b[1 q\x1b[000000000000012A"
            + csi(16, ';', "m") + "\x1b[12\n;3H\x1b[1\x1b[2J\x18\x1b[3\x1a"
            + "\x1b\x80[1;2H\x1b[\x7f"
              "5A\x1b[\xc2\x80m";
        // Sizes 1, 2, 3 and 7 cut sequences and multibyte characters at many different points, and
        // the last size passes the stream in one write; csi(16, ...) comes through whole, so
        // sixteen parameters still pass.
        for (qsizetype chunk : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), stream.size()})
            QCOMPARE(filtered(stream, chunk, true), [&] {
                // Only what the parser ignores anyway goes (DEL, leading zeros past nine
                // digits, a sequence an escape cancels), and a control inside a sequence
                // comes before it, as it acts first.
                QByteArray expected = stream;
                expected.replace("\x7f", "").replace("000000000000012A", "000000012A");
                expected.replace("\x1b[12\n;3H", "\n\x1b[12;3H").replace("\x1b[1\x1b[2J", "\x1b[2J");
                return expected;
            }());
    }

    void mendsWhatTheEmulatorMishandles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("repeatable");
        QTest::addColumn<QByteArray>("expected");
        // Seventeen to fifty-one parameters all come out as the first sixteen, whether they are
        // separated by semicolons or colons.
        QTest::newRow("17 parameters") << csi(17, ';', "H") << true << csi(16, ';', "H");
        QTest::newRow("40 parameters") << csi(40, ';', "m") << true << csi(16, ';', "m");
        QTest::newRow("51 parameters, colons") << csi(51, ':', "m") << true << csi(16, ':', "m");
        QTest::newRow("leader and intermediate kept")
            << csi(20, ';', " q").replace("[", "[?") << true << csi(16, ';', " q").replace("[", "[?");
        // With canRepeat false, ESC [ 3 b and ESC [ b are dropped whole, while the printable a and
        // z pass.
        QTest::newRow("repeat with nothing printed") << QByteArray("a\x1b[3bz\x1b[b") << false << QByteArray("az");
        QTest::newRow("not a repeat") << QByteArray("\x1b[?3b\x1b[3 b") << false << QByteArray("\x1b[?3b\x1b[3 b");
        // The two-byte forms of 0x80, 0x9B and 0x9F are removed, while the 1m after them stays as
        // plain text and the non-control 0xC2 0xA0 passes.
        QTest::newRow("C1 in UTF-8") << QByteArray("x\xc2\x80y\xc2\x9b"
                                                   "1m\xc2\x9f\xc2\xa0")
                                     << true << QByteArray("xy1m\xc2\xa0");
        QTest::newRow("C1 in UTF-8 around controls") << QByteArrayLiteral("x\xc2\x00\x80y\xc2\r\x7f\x9b"
                                                                          "z")
                                                     << true << QByteArrayLiteral("x\x00y\r\x7fz");
        // A held 0xC2 waits across a whole escape sequence: paired with 0x85 it is dropped, and
        // paired with 0xA0 the character comes out after the sequence.
        QTest::newRow("C1 in UTF-8 around an escape")
            << QByteArray("\xc2\x1b[1m\x85\xc2\x1b[2J\xa0") << true << QByteArray("\x1b[1m\x1b[2J\xc2\xa0");
        // Traced: the first 0xC2 is cut short by the second and becomes the replacement character;
        // 0xC2 0x80 is dropped; the lone 0x80 passes; 0xE4 0xB8, cut short by 0xC2, becomes
        // another replacement; 0xC2 0x9F is dropped.
        QTest::newRow("C1 after a cut-short character")
            << QByteArray("\xc2\xc2\x80\x80\xe4\xb8\xc2\x9f") << true << QByteArray("\xef\xbf\xbd\x80\xef\xbf\xbd");
        QTest::newRow("characters cut short") << QByteArray("\xe4\xb8"
                                                            "a\xf0\x9f\x98\xe4\xb8\xad")
                                              << true
                                              << QByteArray("\xef\xbf\xbd"
                                                            "a\xef\xbf\xbd\xe4\xb8\xad");
        QTest::newRow("many leaders") << QByteArray(300, '?').prepend("\x1b[") + "12345678901234b" << false
                                      << QByteArray(300, '?').prepend("\x1b[") + "123456789b";
        QTest::newRow("huge number") << QByteArray("\x1b[12345678901234D") << true << QByteArray("\x1b[123456789D");
        // The emulator starts a CSI at '[' after an escape's intermediates too.
        QTest::newRow("intermediate before '['")
            << csi(17, ';', "H").replace("\x1b[", "\x1b-[") << true << csi(16, ';', "H").replace("\x1b[", "\x1b-[");
        // An intermediate before '[' still makes this a repeat, so with canRepeat false nothing
        // comes out.
        QTest::newRow("repeat after an intermediate") << QByteArray("\x1b*[b") << false << QByteArray();
    }

    // In one piece or byte by byte, the same bytes come out.
    void mendsWhatTheEmulatorMishandles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, repeatable);
        QFETCH(QByteArray, expected);
        QCOMPARE(filtered(bytes, bytes.size(), repeatable), expected);
        QCOMPARE(filtered(bytes, 1, repeatable), expected);
    }
};

QTEST_GUILESS_MAIN(TerminalInputFilterTest)
#include "tst_terminal_input_filter.moc"
