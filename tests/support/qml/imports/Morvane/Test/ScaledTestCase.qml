import QtQuick
import QtTest
import Morvane

// A TestCase whose waits scale with the build, as the C++ tests' do: the
// default time-out of tryCompare, tryVerify and waitForRendering is five
// seconds times testTimeFactor. A time-out a test writes is scaled by the
// test itself. The two tries are TestCase's own, with that default.
TestCase {
    id: testCase

    readonly property int defaultTimeout: 5000 * testTimeFactor
    // The same factor under a name qmllint knows, for the test files it reads.
    readonly property int timeFactor: testTimeFactor

    TestUtil {
        id: util
    }

    function tryVerify(expressionFunction, timeout, msg) {
        if (!expressionFunction || !(expressionFunction instanceof Function)) {
            qtest_results.fail("First argument must be a function", util.callerFile(), util.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (timeout && typeof(timeout) !== "number") {
            qtest_results.fail("timeout argument must be a number", util.callerFile(), util.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (msg && typeof(msg) !== "string") {
            qtest_results.fail("message argument must be a string", util.callerFile(), util.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (!timeout)
            timeout = testCase.defaultTimeout
        if (msg === undefined)
            msg = "function returned false"
        if (!expressionFunction())
            wait(0)
        let waited = 0
        while (waited < timeout && !expressionFunction()) {
            wait(50)
            waited += 50
        }
        if (!qtest_results.verify(expressionFunction(), msg, util.callerFile(), util.callerLine()))
            throw new Error("QtQuickTest::fail")
    }

    function tryCompare(obj, prop, ...args) {
        if (typeof(prop) !== "string" && typeof(prop) !== "number") {
            qtest_results.fail("A property name as string or index is required for tryCompare",
                               util.callerFile(), util.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (args.length === 0) {
            qtest_results.fail("A value is required for tryCompare", util.callerFile(), util.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        let [value, timeout, msg] = args
        if (timeout !== undefined && typeof(timeout) !== "number") {
            qtest_results.fail("timeout should be a number", util.callerFile(), util.callerLine())
            throw new Error("QtQuickTest::fail")
        }
        if (!timeout)
            timeout = testCase.defaultTimeout
        if (msg === undefined)
            msg = "property " + prop
        if (!qtest_compareInternal(obj[prop], value))
            wait(0)
        let waited = 0
        while (waited < timeout && !qtest_compareInternal(obj[prop], value)) {
            wait(50)
            waited += 50
        }
        const actual = obj[prop]
        const success = qtest_compareInternal(actual, value)
        if (!qtest_results.compare(success, msg, qtest_results.stringify(actual), qtest_results.stringify(value),
                                   util.callerFile(), util.callerLine()))
            throw new Error("QtQuickTest::fail")
    }

    function waitForRendering(item, timeout) {
        return qtest_results.waitForRendering(item, timeout === undefined ? testCase.defaultTimeout : timeout)
    }

    // Waits until look() has given the same for quietMs (scaled): a layout
    // beside a rail that settles its width. look() gives numbers or text.
    function waitUntilSteady(look, quietMs) {
        const quiet = (quietMs === undefined ? 100 : quietMs) * testTimeFactor
        let last = JSON.stringify(look())
        let steadyFor = 0
        for (let waited = 0; steadyFor < quiet && waited < testCase.defaultTimeout; waited += 20) {
            wait(20)
            const now = JSON.stringify(look())
            steadyFor = now === last ? steadyFor + 20 : 0
            last = now
        }
        if (!qtest_results.verify(steadyFor >= quiet, "never steady: " + last, util.callerFile(), util.callerLine()))
            throw new Error("QtQuickTest::fail")
    }

    // Where `item` is in the window, and its size, for waitUntilSteady.
    function placeOf(item) {
        const place = item.mapToItem(null, 0, 0)
        return [place.x, place.y, item.width, item.height]
    }

    // Whether the theme's colours have faded in: each colour of AppTheme is
    // its palette's.
    function themeSettled() {
        const palette = AppTheme.palette
        for (const name in palette) {
            const target = palette[name]
            if (typeof target === "object" && AppTheme[name] !== undefined && !Qt.colorEqual(AppTheme[name], target))
                return false
        }
        return true
    }
}
