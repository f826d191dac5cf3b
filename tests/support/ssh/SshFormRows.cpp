/*
 * Fills a data-driven test table with three rows, each leaving one connect field blank: a
 * whitespace-only host, a single-space username and a null password. The caller's text is the
 * expected host message; the other two messages are fixed here.
 */
#include "support/ssh/SshFormRows.h"

#include <QTest>

namespace morvane::test {

void addBlankFieldRows(const QString &blankHost)
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("message");
    QTest::newRow("host") << QStringLiteral("   ") << QStringLiteral("alice") << QStringLiteral("pw") << blankHost;
    QTest::newRow("username") << QStringLiteral("127.0.0.1") << QStringLiteral(" ") << QStringLiteral("pw")
                              << QStringLiteral("Please enter the SSH username");
    QTest::newRow("password") << QStringLiteral("127.0.0.1") << QStringLiteral("alice") << QString()
                              << QStringLiteral("Please enter the SSH password");
}

} // namespace morvane::test
