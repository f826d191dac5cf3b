// Per-request overhead of the shared client against a bare
// QNetworkAccessManager on the same loopback server (its own thread), and
// reading a 1 MB JSON list into models against a bare parse of the same
// bytes. The client runs as shipped: its request log as the build has it
// (a release build writes its debug lines only when QT_LOGGING_RULES asks
// for API.debug), the token read through SecureStorage from the platform's
// credential store (run it in a session with an unlocked keyring, see
// bench/README.md).
#include "support/TestEnvironment.h"

#include "core/network/OneShotBody.h"
#include "features/auth/data/models/User.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

using namespace morvane;
using namespace morvane::test;

namespace {

QTextStream out(stdout);

// One request's time in microseconds. `once`: on a one-shot body, as the
// client sends everything but a GET, so Qt cannot resend it.
double bareRequestUs(const QString &url, QNetworkAccessManager &manager, bool once)
{
    QElapsedTimer timer;
    timer.start();
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Platform", "desktop");
    QNetworkReply *reply = once ? sendOnce(manager, request, "GET", {}) : manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    (void)json::parse(reply->readAll());
    reply->deleteLater();
    return double(timer.nsecsElapsed()) / 1e3;
}

double clientRequestUs()
{
    QElapsedTimer timer;
    timer.start();
    await(ApiClient::sharedClient().get(QStringLiteral("/users/me")));
    return double(timer.nsecsElapsed()) / 1e3;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

QByteArray userList(int targetBytes)
{
    QByteArray body = R"({"ok":true,"data":[)";
    for (int i = 0; body.size() < targetBytes; ++i) {
        if (i)
            body += ',';
        body +=
            QStringLiteral(
                R"({"id":%1,"nickname":"学习者%1","avatarUrl":"avatars/%1.png","signature":"每天进步一点点 %1","vipLevel":"VIP","vipExpireAt":"2027-06-30T23:59:59.000+08:00","emailVerified":true,"phoneVerified":false})")
                .arg(i)
                .toUtf8();
    }
    return body + "]}";
}

} // namespace

int main(int argc, char *argv[])
{
    // Preferences of our own (the credential store is the platform's).
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MorvaneBench"));

    // The server answers on a thread of its own, so its work never sits
    // between two requests of the side being timed.
    QThread serverThread;
    serverThread.start();
    auto *server = new service::FakeService;
    server->on("GET", "/api/v1/users/me", ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
    server->moveToThread(&serverThread);
    QString origin;
    QMetaObject::invokeMethod(
        server,
        [&] {
            server->start();
            origin = server->origin();
        },
        Qt::BlockingQueuedConnection);
    if (origin.isEmpty() || server->port() == 0)
        return 2;
    ApiClient::setSharedClientForTesting(ApiClient::createClient(origin + QStringLiteral("/api/v1")));
    try {
        await(SecureStorage::saveJwtToken(QStringLiteral("bench-token")));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "no credential store to keep the token (%s); run in a session with a keyring\n",
                     error.what());
        return 2;
    }

    const int count = 3000;
    // A manager for each side, as the client has its own: each has its own
    // HTTP thread and connection, which idle while another side's request
    // runs.
    QNetworkAccessManager manager, onceManager;
    const QString url = origin + QStringLiteral("/api/v1/users/me");
    // Interleaved one by one and compared by median, so drift and a busy
    // machine hit all three alike. The order within a round is shuffled:
    // in a fixed order the client always came after the other manager's
    // requests, on an idle thread and connection, and the bare sides after
    // their own.
    std::vector<double> bare, bareOnce, client;
    std::mt19937 shuffler(17);
    std::array<int, 3> order{0, 1, 2};
    for (int i = 0; i < count + 50; ++i) {
        std::shuffle(order.begin(), order.end(), shuffler);
        double times[3];
        for (const int side : order) {
            times[side] = side == 0 ? bareRequestUs(url, manager, false)
                : side == 1         ? bareRequestUs(url, onceManager, true)
                                    : clientRequestUs();
        }
        if (i < 50)
            continue; // warm-up
        bare.push_back(times[0]);
        bareOnce.push_back(times[1]);
        client.push_back(times[2]);
    }
    const double bareUs = median(bare), onceUs = median(bareOnce), clientUs = median(client);
    out << "requests: " << count << " sequential GETs on 127.0.0.1 each way, median\n"
        << "  bare QNetworkAccessManager: " << bareUs << " us/request\n"
        << "  bare, on a one-shot body (never resent, as the client sends all but a GET): " << onceUs << " us/request\n"
        << "  shared client (4 interceptors, token read): " << clientUs << " us/request\n";
    out.flush();

    const QByteArray body = userList(1024 * 1024);
    int users = 0;
    const auto parseOnce = [&] {
        QElapsedTimer timer;
        timer.start();
        const auto parsed = json::parse(body);
        Q_ASSERT(parsed);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    const auto readModels = [&] {
        QElapsedTimer timer;
        timer.start();
        const auto parsed = json::parse(body);
        const auto &items = parsed->at("data").as_array();
        std::vector<User> list;
        list.reserve(items.size());
        for (const auto &item : items)
            list.push_back(User::fromJson(item));
        users = int(list.size());
        return double(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> parses, reads;
    for (int round = 0; round < 31; ++round) {
        parses.push_back(parseOnce());
        reads.push_back(readModels());
    }
    const double parseOnly = median(parses), models = median(reads);
    out << "models: " << body.size() << " bytes, " << users << " users\n"
        << "  bare Boost.JSON parse: " << parseOnly << " ms\n"
        << "  parse + User::fromJson: " << models << " ms\n"
        << "  ratio: " << models / parseOnly << "\n";
    out << "figure request: " << QString::number(clientUs / bareUs, 'f', 2) << "x (goal <= 1.1)\n";
    out.flush();
    ApiClient::setSharedClientForTesting(nullptr);
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
