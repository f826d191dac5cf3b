/*
 * Reads the wait multiplier from the environment once, and uses 1 if it is unset, non-numeric or
 * not positive.
 */
#include "support/TestTiming.h"

namespace morvane::test {

int timeFactor()
{
    static const int factor = [] {
        bool ok = false;
        const int value = qEnvironmentVariableIntValue("MORVANE_TEST_TIME_FACTOR", &ok);
        return ok && value > 0 ? value : 1;
    }();
    return factor;
}

} // namespace morvane::test
