#pragma once

#include <QTest>

namespace morvane::test {

// How many times longer this build's tests wait for a condition before they
// fail: MORVANE_TEST_TIME_FACTOR (ctest sets it from the build, larger under
// the sanitizers), 1 without it. The QML tests read the same factor.
int timeFactor();
inline int scaledMs(int ms)
{
    return ms * timeFactor();
}

} // namespace morvane::test

// QTRY_*'s own five seconds scale too.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), ::morvane::test::scaledMs(5000))
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), ::morvane::test::scaledMs(5000))
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, ::morvane::test::scaledMs(5000))
