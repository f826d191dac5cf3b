#include "support/qml/QmlTestSetup.h"

#include "app/AppEngine.h"
#include "core/network/ApiClient.h"
#include "core/state/RootScope.h"
#include "support/qml/QmlFakeAudio.h"
#include "support/qml/QmlFakeService.h"
#include "support/TestTiming.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QRegularExpression>
#include <QTest>

namespace morvane::test {

namespace {

// A page test fails on any warning of the QML engine (a binding that cannot
// be assigned, a binding loop, a script error) or of a script's console,
// unless the test said it expects it (ignoreWarning). The handler asks the
// test library to fail on that very text, then hands the message on to it,
// which checks the expected ones first.
QtMessageHandler s_base = nullptr; // the one before ours, at the start
QtMessageHandler s_next = nullptr; // the one ours hands on to
thread_local bool s_inHandler = false; // the test library hands back to ours once it stopped

bool isQmlWarning(const QMessageLogContext &context, const QString &message)
{
    static const QRegularExpression located(QStringLiteral(R"(^(?:file|qrc):\S+\.(?:qml|js|mjs):\d+)"));
    // A picture the network could not deliver is the network's doing (tests
    // point pictures at closed ports); a bundled file that cannot be opened
    // is still a fault, in Qt's English or its Chinese.
    static const QRegularExpression pictureNotFetched(
        QStringLiteral(R"(: QML (?:Image|QQuickImage|AnimatedImage|BorderImage): (?!Cannot open|无法打开))"));
    // An inline component (a view's header, a delegate) that failed to
    // build says only this, without a file.
    static const QString componentNotReady = QStringLiteral("QQmlComponent: Component is not ready");
    const QLatin1StringView category(context.category ? context.category : "");
    const bool fromQml = category == QLatin1StringView("qml") || category == QLatin1StringView("js")
        || located.match(message).hasMatch() || message == componentNotReady;
    return fromQml && !pictureNotFetched.match(message).hasMatch();
}

void failOnQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_inHandler) {
        s_base(type, context, message);
        return;
    }
    s_inHandler = true;
    if (type == QtWarningMsg && isQmlWarning(context, message))
        QTest::failOnWarning(
            QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(message))));
    s_next(type, context, message);
    s_inHandler = false;
}

// Keeps ours on top: the test library installs its own when the first test
// case starts, after the engine exists, and that one hands nothing on.
class HandlerOnTop : public QObject
{
public:
    using QObject::QObject;
    static void raise()
    {
        const QtMessageHandler previous = qInstallMessageHandler(failOnQmlWarnings);
        if (previous == failOnQmlWarnings)
            return;
        if (!s_base)
            s_base = previous;
        s_next = previous;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        raise();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void QmlTestSetup::applicationAvailable() {}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    AppEngine::configureEngine(*engine);
    // Morvane.Test's QML types; its C++ ones are registered below.
    engine->addImportPath(QStringLiteral(MORVANE_TESTS_DIR "/support/qml/imports"));
    // Time-outs in the tests scale by this, as the C++ tests' do.
    engine->rootContext()->setContextProperty(QStringLiteral("testTimeFactor"), timeFactor());
    registerQmlFakeService();
    registerQmlFakeAudio();
    static HandlerOnTop *const onTop = [] {
        auto *filter = new HandlerOnTop(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(onTop);
    HandlerOnTop::raise();
}

// Every page is gone by now: the holders, then the client, end while the
// application object still exists.
void QmlTestSetup::cleanupTestCase()
{
    RootScope::reset();
    ApiClient::releaseSharedClient();
}

} // namespace morvane::test
