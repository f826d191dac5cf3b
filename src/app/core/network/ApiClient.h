#pragma once

#include "core/network/Interceptor.h"
#include "core/network/RequestError.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace morvane {

class ReplyClock;

// The one HTTP client of the process: base address, timeouts, headers and
// the interceptor chain. Repositories take it in their constructor.
class ApiClient : public QObject
{
    Q_OBJECT
public:
    struct Timeouts
    {
        int connectMs = 10000;
        int sendMs = 10000;
        int receiveMs = 15000;
        // The whole answer of a JSON call, and of an upload, from the moment
        // it is sent, however steadily it trickles in. A request whose own
        // send and receive timeouts add up to more gets that much.
        int answerMs = 30000;
        int uploadMs = 60000;
    };
    using Query = QList<std::pair<QString, QString>>;
    // The largest reply body read, for every endpoint: the service answers
    // JSON, pictures and audio are fetched elsewhere. A larger one is
    // refused while it arrives, never held whole.
    static constexpr qint64 maxReplyBytes = 16 * 1024 * 1024;
    // The whole download of a picture, which its fetchers abort past it.
    static constexpr int pictureDeadlineMs = 60000;

    // The client every repository shares; created on first use, never replaced.
    static ApiClient &sharedClient();
    static std::unique_ptr<ApiClient> createClient(const QString &baseUrl = defaultBaseUrl());
    // Tests point the shared client at their fake service before first use.
    static void setSharedClientForTesting(std::unique_ptr<ApiClient> client);
    // Ends the shared client while the application object still exists:
    // requests still waiting end as cancelled. Holders go first, so nothing
    // acts on those endings.
    static void releaseSharedClient();

    static QString serviceOrigin();
    static QString defaultBaseUrl();
    static QByteArray platformTag();

    ~ApiClient() override;

    const QString &baseUrl() const { return m_baseUrl; }
    // The scheme, host and (when given) port of the base address.
    QString origin() const;
    void setTimeouts(Timeouts timeouts) { m_timeouts = timeouts; }
    const Timeouts &timeouts() const { return m_timeouts; }

    QCoro::Task<Response> request(RequestOptions options);
    QCoro::Task<Response> get(const QString &path, Query query = {});
    QCoro::Task<Response> post(const QString &path, const json::value &body, Query query = {});
    // A POST whose arguments travel in the query, with no body.
    QCoro::Task<Response> postQuery(const QString &path, Query query);
    // A form-encoded POST; every key and value is percent-encoded.
    QCoro::Task<Response> postForm(const QString &path, const Query &fields);

    static QByteArray formEncode(const Query &fields);

private:
    explicit ApiClient(QString baseUrl);
    QUrl urlFor(const RequestOptions &options) const;
    QNetworkReply *send(const RequestOptions &options);

    QString m_baseUrl;
    QUrl m_base;
    QString m_basePath;
    Timeouts m_timeouts;
    QNetworkAccessManager *m_manager = nullptr;
    ReplyClock *m_clock = nullptr;
    // The headers every request starts with, set up once: for a plain GET,
    // and for a request sent on a one-shot body.
    QNetworkRequest m_getTemplate;
    QNetworkRequest m_onceTemplate;
    bool m_closing = false;
    std::vector<std::unique_ptr<Interceptor>> m_interceptors;
};

} // namespace morvane
