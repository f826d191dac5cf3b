/*
 * Runs benchmark measurements against a demo service that the bench starts itself on the port of
 * the app's built-in origin. runBench is the entry point: in the parent it starts that service,
 * signs the demo learner in to get a session token, and hands the token to `parent`. runChild
 * re-runs this program with `--child`, putting the token in BENCH_TOKEN, and collects what the
 * child prints, line by line. runSignedInApp reads that variable back and boots the app with
 * in-memory stores. The waiting helpers spin nested event loops, so timers, network replies and
 * frames keep being processed while the caller waits.
 */
#include "BenchSupport.h"

#include "support/TestEnvironment.h"

#include "app/AppEngine.h"
#include "app/DeferredCredentialStore.h"
#include "app/DesktopServices.h"
#include "core/constants/BuildInfo.h"
#include "core/network/ApiClient.h"
#include "core/platform/PlatformServices.h"
#include "core/router/AppRouterProvider.h"
#include "core/state/RootScope.h"
#include "core/storage/CredentialStore.h"
#include "core/storage/PreferenceStore.h"
#include "core/storage/SecureStorage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>

namespace morvane::bench {

namespace {
quint16 builtInPort()
{
    return quint16(QUrl(buildinfo::serviceOrigin()).port(80));
}
} // namespace

bool serviceUp(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // True only if something on loopback accepts the connection within 200 ms.
    return socket.waitForConnected(200);
}

bool DemoService::start(int items, int chatMessages)
{
    const quint16 port = builtInPort();
    // A listener already on the port would answer in place of the bench's own service, whose item
    // and chat counts the measurements rely on.
    if (serviceUp(port)) {
        std::fprintf(stderr,
                     "port %d is taken: the bench starts its own demo service there (the app's built-in origin); "
                     "stop what listens on it and run again\n",
                     port);
        return false;
    }
    // The service's output is discarded, so the bench's stderr carries only its own messages.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QStringLiteral(MORVANE_BIN_DIR) + QStringLiteral("/demo-service"),
                    {QStringLiteral("--port"), QString::number(port), QStringLiteral("--bench-items"),
                     QString::number(items), QStringLiteral("--bench-chat"), QString::number(chatMessages),
                     QStringLiteral("--theme"), qEnvironmentVariable("BENCH_THEME", QStringLiteral("light"))});
    // Polls up to 200 times with 50 ms pauses, so the service gets at least 10 s to start
    // listening.
    for (int k = 0; k < 200 && !serviceUp(port); ++k)
        waitMs(50);
    if (!serviceUp(port)) {
        std::fprintf(stderr, "the demo service did not start on port %d\n", port);
        return false;
    }
    return true;
}

DemoService::~DemoService()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
}

QString DemoService::origin() const
{
    return serviceOrigin();
}

QString serviceOrigin()
{
    return buildinfo::serviceOrigin();
}

QString DemoService::signIn() const
{
    return bench::signIn(origin());
}

QString signIn(const QString &origin, const QString &account)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(origin + QStringLiteral("/api/v1/auth/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("account"), account);
    form.addQueryItem(QStringLiteral("password"), QStringLiteral("morvane123"));
    // A form-encoded login with the demo password; `account` defaults to "learner" in the
    // declaration.
    QNetworkReply *reply = manager.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Caps the wait at 10 s. An unanswered login leaves the header unread, so the token comes back
    // empty, which runBench treats as a failed sign-in.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // The token travels in the "Jwt" response header, not the body; a missing header gives an
    // empty string.
    const QString token = QString::fromUtf8(reply->rawHeader("Jwt"));
    reply->deleteLater();
    return token;
}

void waitMs(int ms)
{
    // A nested loop rather than a sleep, so queued signals, timers and replies are still delivered
    // during the wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the clock, so one already true returns true even with a zero
    // timeout; with the default 20000 ms this polls roughly 4000 times at 5 ms.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        waitMs(5);
    }
    return true;
}

qint64 processStatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For "VmHWM" the key is "VmHWM:", and the line "VmHWM:   123456 kB" yields 123456.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

StallMeter::StallMeter()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        // Ticks are 5 ms apart on an idle loop, so a 120 ms block of the thread shows up as a gap
        // of about 120 ms.
        m_longestNs = std::max(m_longestNs, now - m_lastNs);
        m_lastNs = now;
    });
    m_clock.start();
    // The first gap is measured from here rather than from zero.
    reset();
    m_timer.start();
}

void StallMeter::reset()
{
    m_lastNs = m_clock.nsecsElapsed();
    m_longestNs = 0;
}

double StallMeter::longestMs() const
{
    // A stall still going on counts too.
    return double(std::max(m_longestNs, m_clock.nsecsElapsed() - m_lastNs)) / 1e6;
}

bool waitForFrame(QQuickWindow *window)
{
    // The swap comes queued from the render thread, and disconnecting keeps
    // a call already queued: a receiver of the wait's own takes it along, so
    // nothing writes to this frame once it has returned.
    QObject receiver;
    bool swapped = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, &receiver, [&] { swapped = true; });
    // Requests a frame explicitly: a window with nothing changing would swap nothing, and the wait
    // would run its full 5 s.
    window->update();
    return waitFor([&] { return swapped; }, 5000);
}

namespace {
// Items of the visual tree (pages a StackView made are not QObject children
// of the window's items).
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name)
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, name, found);
}
} // namespace

QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    if (!window)
        return nullptr;
    QList<QQuickItem *> items;
    collect(window->contentItem(), name, items);
    // Among several items of the same name, such as a page kept beneath another, the visible one
    // wins; otherwise the first in depth-first order, or null when none matches.
    for (QQuickItem *item : items) {
        if (item->isVisible())
            return item;
    }
    return items.value(0);
}

bool showsAll(QQuickWindow *window, const QStringList &names)
{
    return std::all_of(names.begin(), names.end(), [window](const QString &name) {
        const QQuickItem *item = findItem(window, name);
        // An item that is visible but laid out with zero width or height does not count as shown.
        return item && item->isVisible() && item->width() > 0 && item->height() > 0;
    });
}

int runSignedInApp(const std::function<int(QQuickWindow *, AppRouter &)> &body)
{
    AppEngine::prepareApplication();
    QGuiApplication app(
        *new int(1), new char *[1] { const_cast<char *>("Morvane") });
    // A signed-in learner, the stores in memory.
    auto credentials = std::make_shared<MemoryCredentialStore>();
    const auto preferences = std::make_shared<MemoryPreferenceStore>();
    SecureStorage::install(credentials, preferences);
    // The token is stored before the services are registered and the engine starts, so the session
    // check finds the learner.
    test::await(SecureStorage::saveJwtToken(qEnvironmentVariable("BENCH_TOKEN")));
    // Then handed to the app as the desktop's are: the credential store opens
    // at the window's first frame, so nothing the service answers is built
    // before it.
    PlatformServices &services = PlatformServices::instance();
    services.add(PlatformServices::preferenceStore, std::shared_ptr<PreferenceStore>(preferences));
    services.add(PlatformServices::credentialStore,
                 std::shared_ptr<CredentialStore>(std::make_shared<DeferredCredentialStore>(credentials)));
    useRegisteredServices(services);
    int status = 0;
    {
        AppEngine engine;
        // Exit code 2 means the root component could not be created; 3 means the router did not
        // reach "/" within waitFor's default 20 s.
        if (!engine.load())
            return 2;
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        AppRouter &router = appRouterProvider();
        if (!waitFor([&] { return router.currentLocation() == u"/"; }))
            return 3;
        status = body(window, router);
    }
    RootScope::reset();
    return status;
}

std::vector<QByteArray> runChild(const QStringList &arguments, const QString &token, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BENCH_TOKEN"), token);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    const QStringList childArguments = QStringList{QStringLiteral("--child")} + arguments;
    // BENCH_WRAP names a program that receives this executable's path followed by the child
    // arguments.
    if (const QString wrap = qEnvironmentVariable("BENCH_WRAP"); !wrap.isEmpty())
        process.start(wrap, QStringList{QCoreApplication::applicationFilePath()} + childArguments);
    else
        process.start(QCoreApplication::applicationFilePath(), childArguments);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // A child still running at the timeout is killed, and only what it printed before that is
    // returned.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    const QByteArray out = process.readAllStandardOutput();
    if (process.exitCode() != 0 || out.isEmpty())
        std::fprintf(stderr, "child %s failed (exit %d)\n", qPrintable(arguments.join(u' ')), process.exitCode());
    std::vector<QByteArray> lines;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty())
            lines.push_back(line);
    }
    return lines;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle value: {1, 2, 3, 4} gives index 2, which is 3.
    // An empty list gives 0.
    return values[values.size() / 2];
}

int runBench(int argc, char *argv[], int items, int chatMessages,
             const std::function<int(const QString &, const QString &)> &child,
             const std::function<int(const QString &)> &parent)
{
    // Child mode needs at least `--child <what>` and is checked before any QGuiApplication exists,
    // leaving the child to create its own; a missing fourth argument becomes an empty string.
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    QGuiApplication app(argc, argv);
    DemoService demo;
    if (!demo.start(items, chatMessages))
        return 2;
    const QString token = demo.signIn();
    if (token.isEmpty()) {
        std::fprintf(stderr, "the demo service refused the demo learner's sign-in\n");
        return 2;
    }
    return parent(token);
}

} // namespace morvane::bench
