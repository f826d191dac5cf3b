#include "core/network/RequestError.h"

namespace morvane {

QByteArray Response::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

const json::value &Response::data() const
{
    return json::envelopeData(body);
}

RequestError::RequestError(RequestOptions options, std::optional<Response> response, ApiException inner)
    : m_options(std::move(options))
    , m_response(std::move(response))
    , m_inner(std::move(inner))
{
}

} // namespace morvane
