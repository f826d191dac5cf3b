// Per-request overhead of the shared client against a bare
// QNetworkAccessManager on the same loopback server, and reading a 1 MB JSON
// list into models against a bare parse of the same bytes.
#include "support/TestEnvironment.h"

#include "core/network/OneShotBody.h"
#include "features/auth/data/models/User.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>

#include <algorithm>

using namespace morvane;
using namespace morvane::test;

namespace {

QTextStream out(stdout);

// `once`: on a one-shot body as the client sends, so Qt cannot resend it.
double bareRequestsMs(const QString &url, int count, QNetworkAccessManager &manager, bool once)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("X-Platform", "desktop");
        QNetworkReply *reply = once ? sendOnce(manager, request, "GET", {}) : manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        (void)json::parse(reply->readAll());
        reply->deleteLater();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double clientRequestsMs(int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        await(ApiClient::sharedClient().get(QStringLiteral("/users/me")));
    return double(timer.nsecsElapsed()) / 1e6;
}

QByteArray userList(int targetBytes)
{
    QByteArray body = R"({"ok":true,"data":[)";
    for (int i = 0; body.size() < targetBytes; ++i) {
        if (i)
            body += ',';
        body += QStringLiteral(R"({"id":%1,"nickname":"学习者%1","avatarUrl":"avatars/%1.png","signature":"每天进步一点点 %1","vipLevel":"VIP","vipExpireAt":"2027-06-30T23:59:59.000+08:00","emailVerified":true,"phoneVerified":false})")
                        .arg(i)
                        .toUtf8();
    }
    return body + "]}";
}

template<typename F>
double bestOf(int runs, F &&run)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, run());
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Both sides do the same work; the request log would only add terminal time.
    QLoggingCategory::setFilterRules(QStringLiteral("API.debug=false\nAuth.debug=false"));
    TestEnvironment env;
    env.service().on("GET", "/api/v1/users/me",
                     ScriptedReply::ok(R"({"id":1,"nickname":"A","vipLevel":"FREE"})"));
    env.storeToken("bench-token");

    const int count = 300;
    QNetworkAccessManager manager;
    const QString url = env.service().origin() + QStringLiteral("/api/v1/users/me");
    bareRequestsMs(url, 20, manager, false);
    bareRequestsMs(url, 20, manager, true);
    clientRequestsMs(20);
    // Interleaved rounds, best of each, so a busy machine hits all three alike.
    double bare = 1e18, bareOnce = 1e18, client = 1e18;
    for (int round = 0; round < 5; ++round) {
        bare = std::min(bare, bareRequestsMs(url, count, manager, false));
        bareOnce = std::min(bareOnce, bareRequestsMs(url, count, manager, true));
        client = std::min(client, clientRequestsMs(count));
    }
    out << "requests: " << count << " sequential GETs on 127.0.0.1\n"
        << "  bare QNetworkAccessManager: " << bare / count * 1000 << " us/request\n"
        << "  bare, on a one-shot body (never resent): " << bareOnce / count * 1000 << " us/request\n"
        << "  shared client (4 interceptors, token read, one-shot body): " << client / count * 1000
        << " us/request\n"
        << "  ratio to bare: " << client / bare << "; to bare on a one-shot body: " << client / bareOnce << "\n";

    const QByteArray body = userList(1024 * 1024);
    const double parseOnly = bestOf(5, [&] {
        QElapsedTimer timer;
        timer.start();
        const auto parsed = json::parse(body);
        Q_ASSERT(parsed);
        return double(timer.nsecsElapsed()) / 1e6;
    });
    int users = 0;
    const double models = bestOf(5, [&] {
        QElapsedTimer timer;
        timer.start();
        const auto parsed = json::parse(body);
        std::vector<User> list;
        for (const auto &item : parsed->at("data").as_array())
            list.push_back(User::fromJson(item));
        users = int(list.size());
        return double(timer.nsecsElapsed()) / 1e6;
    });
    out << "models: " << body.size() << " bytes, " << users << " users\n"
        << "  bare Boost.JSON parse: " << parseOnly << " ms\n"
        << "  parse + User::fromJson: " << models << " ms\n"
        << "  ratio: " << models / parseOnly << "\n";
    out.flush();
    return 0;
}
