/*
 * Checks ServiceText::isolated: non-empty text is wrapped between U+2068 and U+2069. One extra
 * U+2069 is added for each isolate the text leaves open, and a closer with nothing open is
 * dropped.
 */
#include "shared/widgets/ServiceText.h"

#include <QTest>

using morvane::ServiceText;

class ServiceTextTest : public QObject
{
    Q_OBJECT
private slots:
    void isolatesTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("Han") << QStringLiteral("小明") << QStringLiteral("\u2068小明\u2069");
        // The closing isolate ends the override too.
        QTest::newRow("override") << QStringLiteral("\u202Eabc") << QStringLiteral("\u2068\u202Eabc\u2069");
        QTest::newRow("isolate left open")
            << QStringLiteral("\u2067abc\u2066d") << QStringLiteral("\u2068\u2067abc\u2066d\u2069\u2069\u2069");
        QTest::newRow("isolate closed inside")
            << QStringLiteral("a\u2067b\u2069c") << QStringLiteral("\u2068a\u2067b\u2069c\u2069");
        QTest::newRow("closing it never opened")
            << QStringLiteral("\u2069\u202Eabc") << QStringLiteral("\u2068\u202Eabc\u2069");
    }

    void isolatesTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ServiceText::isolated(text), shown);
    }
};

QTEST_MAIN(ServiceTextTest)
#include "tst_service_text.moc"
