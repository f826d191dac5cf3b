#pragma once

#include "core/json/Json.h"
#include "core/network/ApiException.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace morvane {

// One part of a multipart/form-data body.
struct FormPart
{
    QByteArray name;
    QByteArray fileName; // empty: a plain field
    QByteArray contentType;
    QByteArray data;
};

// What a repository asks of the client for one request.
struct RequestOptions
{
    QString method = QStringLiteral("GET");
    // Relative to the base address ("/users/me"), or an absolute address on
    // the service origin.
    QString path;
    // Query arguments in order; values are percent-encoded on the wire.
    QList<std::pair<QString, QString>> query;
    QByteArray body;
    QByteArray contentType = "application/json";
    // Set by AuthInterceptor and friends; never logged.
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::optional<int> sendTimeoutMs;
    std::optional<int> receiveTimeoutMs;
    // A multipart/form-data body (avatar upload) in place of `body`.
    QList<FormPart> multipart;
};

// A reply that reached the client with an HTTP status.
struct Response
{
    int status = 0;
    // As they came, in order; `header` finds a name in any case.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray raw;
    // The decoded body: JSON when it parses, otherwise the raw text as a string.
    json::value body;

    QByteArray header(QByteArrayView name) const;
    // `data` of an envelope object (null when absent).
    const json::value &data() const;
};

enum class FailureKind {
    Http, // a response with a status outside 200-299
    ConnectTimeout,
    SendTimeout,
    ReceiveTimeout,
    Connection, // refused, host not found, no network
    Cancelled,
    Dropped, // the service closed the connection before answering
    Transport, // certificate, anything else without a status
    TooLarge, // a body above the client's bound, refused while it arrived
    Malformed, // a 2xx body that is not JSON: cut short, or never JSON
};

// The client's typed request error: the options, the response if any, the
// ApiException that says what went wrong, and how a request without an
// answer ended.
class RequestError : public std::exception
{
public:
    RequestError(RequestOptions options, std::optional<Response> response, ApiException inner,
                 std::optional<FailureKind> kind = std::nullopt);

    const RequestOptions &options() const { return m_options; }
    const std::optional<Response> &response() const { return m_response; }
    const ApiException &apiException() const { return m_inner; }
    const char *what() const noexcept override { return m_inner.what(); }
    // Sent, or perhaps sent, and no answer that can be read came (a send or
    // receive time-out, a dropped connection, a body that is not JSON or
    // is too large):
    // whether the service acted on it is unknown. A
    // request that creates something is then neither reported as failed
    // nor sent again.
    bool outcomeUnknown() const;

private:
    RequestOptions m_options;
    std::optional<Response> m_response;
    ApiException m_inner;
    std::optional<FailureKind> m_kind;
};

// Whether a caught failure is a request whose outcome is unknown.
bool outcomeUnknown(const std::exception_ptr &error);

} // namespace morvane
