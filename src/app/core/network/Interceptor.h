#pragma once

#include "core/network/RequestError.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <optional>

namespace morvane {

// A failed request as the error handlers see it.
struct Failure
{
    RequestOptions options;
    std::optional<Response> response;
    FailureKind kind = FailureKind::Transport;
    // The client's own wording; never Qt's errorString(), which holds the URL.
    QString description;
    // Set by a handler that has decided what the failure means.
    std::optional<ApiException> inner;
};

// One link of the client's chain. Handlers may wait (they are coroutines).
class Interceptor
{
public:
    virtual ~Interceptor() = default;
    virtual QCoro::Task<void> onRequest(RequestOptions &options);
    // An exception to reject with (ending the request), or none to pass on.
    virtual QCoro::Task<std::optional<ApiException>> onResponse(const RequestOptions &options,
                                                                const Response &response);
    // True rejects with failure.inner and ends the request.
    virtual QCoro::Task<bool> onError(Failure &failure);
};

// True when the request goes to `origin` (scheme, host and port): a path
// relative to the base address, or an absolute address on that origin.
bool isOnOrigin(const RequestOptions &options, const QUrl &origin);

// Adds "X-Platform", and "Jwt" (the stored token, when one is valid) on the
// service's own origin only; a 401 from that origin clears the stored token.
class AuthInterceptor : public Interceptor
{
public:
    AuthInterceptor(QByteArray platformTag, QUrl origin);
    QCoro::Task<void> onRequest(RequestOptions &options) override;
    QCoro::Task<bool> onError(Failure &failure) override;

private:
    QByteArray m_platformTag;
    QUrl m_origin;
};

// Stores a renewed token from the "Jwt" header of a 2xx reply from the
// service's own origin; another host's header is ignored.
class JwtCaptureInterceptor : public Interceptor
{
public:
    explicit JwtCaptureInterceptor(QUrl origin);
    QCoro::Task<std::optional<ApiException>> onResponse(const RequestOptions &options,
                                                        const Response &response) override;

private:
    QUrl m_origin;
};

// Turns the failure envelope and every transport or HTTP failure into an
// ApiException.
class ErrorInterceptor : public Interceptor
{
public:
    QCoro::Task<std::optional<ApiException>> onResponse(const RequestOptions &options,
                                                        const Response &response) override;
    QCoro::Task<bool> onError(Failure &failure) override;

    // The exception for an envelope whose `ok` is false; none otherwise.
    static std::optional<ApiException> envelopeFailure(const json::value &body);
    static ApiException mapFailure(const Failure &failure);
    // A reply body above the client's bound.
    static constexpr int tooLargeCode = -3;
    static QString tooLargeMessage();
    static std::optional<QString> statusMessage(int status, const QString &path);
};

// "---> GET /path", "<--- 200 /path", "<--- ERROR <status> /path": no query,
// header or body ever reaches the log.
class LoggingInterceptor : public Interceptor
{
public:
    QCoro::Task<void> onRequest(RequestOptions &options) override;
    QCoro::Task<std::optional<ApiException>> onResponse(const RequestOptions &options,
                                                        const Response &response) override;
    QCoro::Task<bool> onError(Failure &failure) override;

    static QString logPath(const RequestOptions &options) { return logPath(options.path); }
    static QString logPath(const QString &path);
};

} // namespace morvane
