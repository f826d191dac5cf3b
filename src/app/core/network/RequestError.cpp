#include "core/network/RequestError.h"

namespace morvane {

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
