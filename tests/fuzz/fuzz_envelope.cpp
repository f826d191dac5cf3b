// The reply envelope: decoding a body, the failure envelope, the messages of
// failed HTTP replies.
#include "FuzzBody.h"
#include "Interceptor.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::Arrival arrival = fuzz::arrivalOf(data, size);
    Response response;
    response.raw = arrival.body;
    // raw keeps the bytes as they arrived and body the decoded JSON, so data() and the interceptor
    // see both forms of one arrival.
    response.body = fuzz::bodyOf(arrival);
    (void)response.data();
    if (auto failure = ErrorInterceptor::envelopeFailure(response.body))
        (void)failure->message();
    // The same response is mapped as an HTTP failure under each of four statuses, so every
    // status-dependent message is produced.
    for (int status : {400, 404, 418, 500}) {
        response.status = status;
        Failure failure;
        failure.options.path = QStringLiteral("/users/me");
        failure.kind = FailureKind::Http;
        failure.response = response;
        (void)ErrorInterceptor::mapFailure(failure).message();
    }
    return 0;
}
