#include "core/network/ApiException.h"

#include "core/network/RequestError.h"

namespace morvane {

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
    if (const auto *request = dynamic_cast<const RequestError *>(&error))
        return request->apiException().message();
    if (const auto *api = dynamic_cast<const ApiException *>(&error))
        return api->message();
    return QString::fromUtf8(error.what());
}

QString errorMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return errorMessage(caught);
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

} // namespace morvane
