#include "features/auth/data/UserStatsRequest.h"

#include "core/network/ApiClient.h"
#include "core/storage/SecureStorage.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <memory>

namespace morvane {

namespace {

// A request under way; `ended` once its answer or failure is in.
class PendingStats : public QObject
{
    Q_OBJECT
public:
    std::optional<Response> response;
    std::exception_ptr failure;
    bool finished = false;

signals:
    void ended();
};

struct Running
{
    QPointer<ApiClient> client;
    std::optional<QString> token;
    std::shared_ptr<PendingStats> pending;
};

QList<Running> &running()
{
    static QList<Running> requests;
    return requests;
}

std::shared_ptr<PendingStats> find(const ApiClient &client, const std::optional<QString> &token)
{
    for (const Running &request : running()) {
        if (request.client == &client && request.token == token)
            return request.pending;
    }
    return nullptr;
}

// Owned by no reader: a reader that goes away leaves it running for the others.
QCoro::Task<void> send(ApiClient &client, std::shared_ptr<PendingStats> pending)
{
    try {
        pending->response = co_await client.get(QStringLiteral("/users/stats"));
    } catch (...) {
        pending->failure = std::current_exception();
    }
    pending->finished = true;
    running().removeIf([&](const Running &request) { return request.pending == pending; });
    emit pending->ended();
}

} // namespace

void outdateRunningUserStats()
{
    running().clear();
}

QCoro::Task<Response> fetchUserStats(ApiClient &client)
{
    // The token the request goes with, as the client reads it: another
    // learner's answer is never shared.
    const std::optional<QString> token = co_await SecureStorage::getJwtToken();
    std::shared_ptr<PendingStats> pending = find(client, token);
    if (!pending) {
        pending = std::make_shared<PendingStats>();
        running().append({&client, token, pending});
        send(client, pending);
    }
    if (!pending->finished)
        co_await qCoro(pending.get(), &PendingStats::ended);
    if (pending->failure)
        std::rethrow_exception(pending->failure);
    // A copy: the task's promise moves from what it is given, and the
    // readers after this one read the same answer.
    co_return Response(*pending->response);
}

} // namespace morvane

#include "UserStatsRequest.moc"
