/*
 * Provides the interceptor base, whose defaults pass everything on, and four links. One adds the
 * platform and token headers, one saves a token the service sends back, one turns envelope, HTTP
 * and transport failures into an ApiException, and one logs method, status and path. isOnOrigin
 * limits sending, clearing and saving the token to the service's own scheme, host and port.
 */
#include "core/network/Interceptor.h"

#include "core/network/Logging.h"
#include "core/storage/SecureStorage.h"

#include <QUrl>

namespace morvane {

QCoro::Task<void> Interceptor::onRequest(RequestOptions &)
{
    co_return;
}

QCoro::Task<std::optional<ApiException>> Interceptor::onResponse(const RequestOptions &, const Response &)
{
    co_return std::nullopt;
}

// False leaves the failure to the next handler instead of ending the request.
QCoro::Task<bool> Interceptor::onError(Failure &)
{
    co_return false;
}

bool isOnOrigin(const RequestOptions &options, const QUrl &origin)
{
    // Anything not starting with an http or https scheme is a path under the base address, so it
    // counts as on the origin.
    if (!options.path.startsWith(QLatin1String("http://")) && !options.path.startsWith(QLatin1String("https://")))
        return true;
    const QUrl target(options.path);
    const auto defaultPort = [](const QUrl &url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return target.scheme() == origin.scheme() && target.host() == origin.host()
        && target.port(defaultPort(target)) == origin.port(defaultPort(origin));
}

// --- AuthInterceptor ------------------------------------------------------

AuthInterceptor::AuthInterceptor(QByteArray platformTag, QUrl origin)
    : m_platformTag(std::move(platformTag))
    , m_origin(std::move(origin))
{
}

QCoro::Task<void> AuthInterceptor::onRequest(RequestOptions &options)
{
    // Read before waiting: the client and its interceptors may be gone after.
    const QByteArray platformTag = m_platformTag;
    // The stored token is looked up and attached only for the service's own origin, so another
    // host never receives it.
    if (isOnOrigin(options, m_origin)) {
        if (const auto token = co_await SecureStorage::getJwtToken())
            options.headers.append({QByteArrayLiteral("Jwt"), token->toUtf8()});
    }
    // The copy taken before the wait is used, because the interceptor may be destroyed while the
    // token is read.
    options.headers.append({QByteArrayLiteral("X-Platform"), platformTag});
}

QCoro::Task<bool> AuthInterceptor::onError(Failure &failure)
{
    // Only a 401 that carries a response from the own origin clears the tokens; returning false
    // still lets later handlers map the failure.
    if (failure.response && failure.response->status == 401 && isOnOrigin(failure.options, m_origin))
        co_await SecureStorage::clearTokens();
    co_return false;
}

// --- JwtCaptureInterceptor ------------------------------------------------

JwtCaptureInterceptor::JwtCaptureInterceptor(QUrl origin)
    : m_origin(std::move(origin))
{
}

QCoro::Task<std::optional<ApiException>> JwtCaptureInterceptor::onResponse(const RequestOptions &options,
                                                                           const Response &response)
{
    if (!isOnOrigin(options, m_origin))
        co_return std::nullopt;
    // Response::header matches names regardless of case, so "jwt" also finds a header sent as
    // "Jwt"; an empty value saves nothing.
    const QByteArray token = response.header("jwt");
    if (!token.isEmpty()) {
        co_await SecureStorage::saveJwtToken(QString::fromUtf8(token));
        qCDebug(lcAuth) << "JWT token saved from response header";
    }
    co_return std::nullopt;
}

// --- ErrorInterceptor -----------------------------------------------------

std::optional<ApiException> ErrorInterceptor::envelopeFailure(const json::value &body)
{
    const auto *envelope = body.if_object();
    if (!envelope)
        return std::nullopt;
    // Only an `ok` that is present and boolean false marks a failure; an absent or non-boolean
    // `ok` passes the reply on.
    const auto ok = json::asBool(json::field(*envelope, "ok"));
    if (!ok || *ok)
        return std::nullopt;

    const int code = int(json::asIntegerOrText(json::field(*envelope, "code")).value_or(ApiException::timeoutCode));
    QString message = QStringLiteral("请求失败");
    // `msg` is preferred over `message`; when neither is text, a fixed default message stays.
    if (auto msg = json::textOf(json::field(*envelope, "msg")))
        message = *msg;
    else if (auto alt = json::textOf(json::field(*envelope, "message")))
        message = *alt;
    return ApiException(code, message, json::textOf(json::field(*envelope, "traceId")));
}

QCoro::Task<std::optional<ApiException>> ErrorInterceptor::onResponse(const RequestOptions &, const Response &response)
{
    co_return envelopeFailure(response.body);
}

std::optional<QString> ErrorInterceptor::statusMessage(int status, const QString &path)
{
    // Only the listed statuses have text; any other gives none, so mapFailure falls back to the
    // failure's description.
    switch (status) {
    case 400:
        return QStringLiteral("请求参数错误 (400)");
    case 401:
        return QStringLiteral("登录已过期，请重新登录 (401)");
    case 403:
        return QStringLiteral("无权限访问当前资源 (403)");
    case 404:
        return QStringLiteral("接口不存在 (404): ") + path;
    case 500:
        return QStringLiteral("服务器内部错误 (500)");
    case 502:
    case 503:
    case 504:
        return QStringLiteral("服务暂时不可用 (%1)").arg(status);
    default:
        return std::nullopt;
    }
}

QString ErrorInterceptor::tooLargeMessage()
{
    return QStringLiteral("服务器返回的数据过大");
}

ApiException ErrorInterceptor::mapFailure(const Failure &failure)
{
    // These kinds get a fixed code and message whatever the response holds; the kinds that break
    // out go on to inspect the response.
    switch (failure.kind) {
    case FailureKind::ConnectTimeout:
    case FailureKind::SendTimeout:
    case FailureKind::ReceiveTimeout:
        return ApiException(ApiException::timeoutCode, QStringLiteral("网络连接超时"));
    case FailureKind::Connection:
        return ApiException(ApiException::noNetworkCode, QStringLiteral("当前网络不可用"));
    case FailureKind::TooLarge:
        return ApiException(tooLargeCode, tooLargeMessage());
    case FailureKind::Malformed:
        return ApiException(ApiException::noResponseCode, malformedReplyMessage());
    case FailureKind::Http:
    case FailureKind::Cancelled:
    case FailureKind::Dropped:
    case FailureKind::Transport:
        break;
    }

    // Without a response the code is noResponseCode (-999).
    const int code = failure.response ? failure.response->status : ApiException::noResponseCode;
    if (failure.response) {
        // The first of msg, message, error that is present decides.
        const json::value &body = failure.response->body;
        if (body.is_object()) {
            std::optional<QString> serverMessage;
            // The first key present stops the search even when its value is blank or not text. For
            // example, with {"msg":"","error":"x"} the blank msg leads to the status text, and "x"
            // is never used.
            for (const char *key : {"msg", "message", "error"}) {
                if (const json::value *found = json::field(body, key)) {
                    serverMessage = json::textOf(found);
                    break;
                }
            }
            if (serverMessage && !serverMessage->trimmed().isEmpty())
                return ApiException(code, serverMessage->trimmed());
        }
        if (auto text = statusMessage(code, failure.options.path))
            return ApiException(code, *text);
    }
    // Without a usable response, the client's own description is used, then a fixed unknown-error
    // text.
    if (!failure.description.isEmpty())
        return ApiException(code, failure.description);
    return ApiException(code, QStringLiteral("未知错误"));
}

QCoro::Task<bool> ErrorInterceptor::onError(Failure &failure)
{
    // An inner exception set by an earlier handler is kept; returning true always ends the request
    // with it.
    if (!failure.inner)
        failure.inner = mapFailure(failure);
    co_return true;
}

// --- LoggingInterceptor ---------------------------------------------------

QString LoggingInterceptor::logPath(const QString &path)
{
    if (!path.isEmpty()) {
        // Absolute addresses are logged by their path alone.
        if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://")))
            return QUrl(path).path();
        return path;
    }
    return QStringLiteral("/");
}

QCoro::Task<void> LoggingInterceptor::onRequest(RequestOptions &options)
{
    qCDebug(lcApi).noquote() << "--->" << options.method.toUpper() << logPath(options);
    co_return;
}

QCoro::Task<std::optional<ApiException>> LoggingInterceptor::onResponse(const RequestOptions &options,
                                                                        const Response &response)
{
    qCDebug(lcApi).noquote() << "<---" << response.status << logPath(options);
    co_return std::nullopt;
}

QCoro::Task<bool> LoggingInterceptor::onError(Failure &failure)
{
    // "null" marks a failure that never got a response.
    const QString status = failure.response ? QString::number(failure.response->status) : QStringLiteral("null");
    qCDebug(lcApi).noquote() << "<--- ERROR" << status << logPath(failure.options) << failure.description;
    co_return false;
}

} // namespace morvane
