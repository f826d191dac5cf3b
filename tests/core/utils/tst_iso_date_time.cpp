/*
 * Checks the project's ISO 8601 reader against QDateTime::fromString with Qt::ISODateWithMs on a
 * fixed table of inputs. Each row gives the same text to both parsers. Validity must agree, and
 * for valid results the instant, time spec, UTC offset and rendered text must agree too.
 */
#include "core/utils/IsoDateTime.h"

#include <QTest>

using namespace morvane;

// The hand-written reader must give exactly what Qt's ISO parser gives:
// the same instant, the same time spec and offset, the same validity.
class IsoDateTimeTest : public QObject
{
    Q_OBJECT
private slots:
    void sameAsQt_data()
    {
        QTest::addColumn<QString>("text");
        // The rows cover several kinds of input: numeric offsets in several forms, Z and z
        // suffixes, fractions of one to four digits, and hour 24. They also cover out-of-range
        // fields, other separators, trailing text, empty input and full-width digits. Qt's parser,
        // not the table, decides which rows are valid.
        const char *cases[] = {
            "2027-06-30T23:59:59.000+08:00",
            "2027-06-30T23:59:59.123-05:30",
            "2027-06-30T23:59:59+08:00",
            "2027-06-30T23:59:59Z",
            "2027-06-30t00:00:00.999z",
            "2027-06-30T23:59:59",
            "2027-06-30T23:59:59.5Z",
            "2027-06-30T23:59:59.1234Z",
            "2027-06-30T23:59:59.9995Z",
            "2027-06-30T24:00:00Z",
            "2027-06-30T23:59:59+0800",
            "2027-06-30T23:59:59+08",
            "2027-06-30T23:59:59-00:00",
            "2027-06-30T23:59:59+24:00",
            "2027-06-30T23:59:59+08:60",
            "2027-06-30 23:59:59Z",
            "2027-06-30T23:59",
            "2027-06-30",
            "2027-02-30T10:00:00Z",
            "2027-13-01T10:00:00Z",
            "0000-01-01T10:00:00Z",
            "2027/06/30T10:00:00Z",
            "2027-06-30T10:60:00Z",
            "2027-06-30T10:00:60Z",
            "2027-06-30T10:00:00.Z",
            "2027-06-30T10:00:00.12xZ",
            "2027-06-30T10:00:00Zjunk",
            "",
            "not a date",
            "２０２７-06-30T10:00:00Z",
        };
        for (const char *text : cases)
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void sameAsQt()
    {
        QFETCH(QString, text);
        const QByteArray utf8 = text.toUtf8();
        // The reader takes a std::string_view, so the text is converted to UTF-8 and the bytes are
        // kept alive in utf8 for the duration of the call.
        const QDateTime ours = parseIsoDateTime(std::string_view(utf8.constData(), size_t(utf8.size())));
        const QDateTime qt = QDateTime::fromString(text, Qt::ISODateWithMs);
        QCOMPARE(ours.isValid(), qt.isValid());
        // Once both results are invalid, there is nothing further to compare.
        if (!qt.isValid())
            return;
        QCOMPARE(ours, qt);
        // Equal instants alone would let a UTC result match an offset one, so the spec and offset
        // are checked separately. The string comparison also catches differences in the rendered
        // milliseconds.
        QCOMPARE(ours.timeSpec(), qt.timeSpec());
        QCOMPARE(ours.offsetFromUtc(), qt.offsetFromUtc());
        QCOMPARE(ours.toString(Qt::ISODateWithMs), qt.toString(Qt::ISODateWithMs));
    }
};

QTEST_GUILESS_MAIN(IsoDateTimeTest)
#include "tst_iso_date_time.moc"
