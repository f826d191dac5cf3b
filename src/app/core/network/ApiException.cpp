/*
 * Builds the one service error type, whose what() text is fixed when it is constructed, and turns
 * any caught exception into the message a caller shows.
 */
#include "core/network/ApiException.h"

#include "core/network/Logging.h"
#include "core/network/RequestError.h"

#include <boost/system/system_error.hpp>

#include <stdexcept>

namespace morvane {

// m_what is built from toString(), which reads m_code and m_message, so it works only because
// those members are declared, and so initialised, before m_what.
ApiException::ApiException(int code, QString message, std::optional<QString> traceId)
    : m_code(code)
    , m_message(std::move(message))
    , m_traceId(std::move(traceId))
    , m_what(toString().toStdString())
{
}

QString ApiException::toString() const
{
    return QStringLiteral("ApiException: [%1] %2").arg(m_code).arg(m_message);
}

QString errorMessage(const std::exception &error)
{
    // A RequestError is tested first, so the message of the ApiException it wraps wins over its
    // own printed form.
    if (const auto *request = dynamic_cast<const RequestError *>(&error))
        return request->apiException().message();
    if (const auto *api = dynamic_cast<const ApiException *>(&error))
        return api->message();
    // A reply of the wrong shape (our readers' errors, and the ones
    // Boost.JSON's accessors throw): the detail is for the developer's log.
    if (dynamic_cast<const json::JsonTypeError *>(&error) || dynamic_cast<const std::invalid_argument *>(&error)
        || dynamic_cast<const std::out_of_range *>(&error)
        || dynamic_cast<const boost::system::system_error *>(&error)) {
        qCWarning(lcApi).noquote() << "Malformed reply:" << error.what();
        return malformedReplyMessage();
    }
    return QString::fromUtf8(error.what());
}

QString malformedReplyMessage()
{
    return QStringLiteral("服务返回的数据有误，请稍后重试");
}

QString errorMessage(const std::exception_ptr &error)
{
    try {
        // Rethrowing recovers the stored type; a thrown value that is not a std::exception gets a
        // fixed generic message.
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return errorMessage(caught);
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace morvane
