/*
 * Entry point for the qmltests QML test suite, set up through QmlTestSetup.
 */
#include "support/qml/QmlTestSetup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(qmltests, morvane::test::QmlTestSetup)
