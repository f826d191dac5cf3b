/*
 * Reads headers and envelope data from a received response, and decides whether a failed request
 * may have reached the server and been acted on, so that a caller knows not to assume it failed
 * cleanly.
 */
#include "core/network/RequestError.h"

namespace morvane {

QByteArray Response::header(QByteArrayView name) const
{
    // The first case-insensitive match is returned; an absent header gives an empty array, the
    // same as an empty value.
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

RequestError::RequestError(RequestOptions options, std::optional<Response> response, ApiException inner,
                           std::optional<FailureKind> kind)
    : m_options(std::move(options))
    , m_response(std::move(response))
    , m_inner(std::move(inner))
    , m_kind(kind)
{
}

bool RequestError::outcomeUnknown() const
{
    // Any response means the server answered, and without a kind the failure is not a transport
    // one: either way the outcome is known.
    if (m_response || !m_kind)
        return false;
    switch (*m_kind) {
    // Each of these can strike after the request was sent; other kinds, such as a connect timeout,
    // count as known.
    case FailureKind::SendTimeout:
    case FailureKind::ReceiveTimeout:
    case FailureKind::Dropped:
    case FailureKind::Malformed:
    case FailureKind::TooLarge:
        return true;
    default:
        return false;
    }
}

bool outcomeUnknown(const std::exception_ptr &error)
{
    // An empty pointer and anything other than a RequestError count as known outcomes.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const RequestError &failure) {
        return failure.outcomeUnknown();
    } catch (...) {
        return false;
    }
}

} // namespace morvane
