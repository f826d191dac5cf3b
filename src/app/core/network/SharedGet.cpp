#include "core/network/SharedGet.h"

#include <QCoro/QCoroSignal>
#include <QHash>
#include <QObject>

#include <memory>
#include <optional>

namespace morvane {

namespace {

class Flight : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    std::optional<Response> response;
    std::exception_ptr error;

signals:
    void finished();
};

// Keyed by client and path: a test's fresh client never joins an old one's.
using Key = std::pair<const ApiClient *, QString>;

QHash<Key, std::shared_ptr<Flight>> &flights()
{
    static QHash<Key, std::shared_ptr<Flight>> inFlight;
    return inFlight;
}

QCoro::Task<Response> join(std::shared_ptr<Flight> flight)
{
    if (!flight->done)
        co_await qCoro(flight.get(), &Flight::finished);
    if (flight->error)
        std::rethrow_exception(flight->error);
    co_return *flight->response;
}

QCoro::Task<Response> lead(ApiClient &client, Key key, std::shared_ptr<Flight> flight)
{
    try {
        flight->response = co_await client.get(key.second);
    } catch (...) {
        flight->error = std::current_exception();
    }
    // Later callers start a request of their own.
    flights().remove(key);
    flight->done = true;
    emit flight->finished();
    if (flight->error)
        std::rethrow_exception(flight->error);
    co_return *flight->response;
}

} // namespace

// Not a coroutine itself: the coroutines get named values only.
QCoro::Task<Response> sharedGet(ApiClient &client, const QString &path)
{
    Key key{&client, path};
    if (std::shared_ptr<Flight> running = flights().value(key))
        return join(std::move(running));
    auto flight = std::make_shared<Flight>();
    flights().insert(key, flight);
    return lead(client, std::move(key), std::move(flight));
}

} // namespace morvane

#include "SharedGet.moc"
