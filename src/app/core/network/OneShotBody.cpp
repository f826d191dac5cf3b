#include "core/network/OneShotBody.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace morvane {

QNetworkReply *sendOnce(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &verb,
                        QByteArray body)
{
    // Streamed from the device as it is, so the length must be known.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto *device = new OneShotBody(std::move(body));
    QNetworkReply *reply = manager.sendCustomRequest(request, verb, device);
    device->setParent(reply);
    return reply;
}

} // namespace morvane
