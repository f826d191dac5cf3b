#include "core/network/OneShotBody.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace morvane {

void prepareForSendOnce(QNetworkRequest &request, qint64 bodySize)
{
    // Streamed from the device as it is, so the length must be known. What is
    // set already is not set again: a request copied from a prepared one keeps
    // sharing its headers and attributes instead of copying them.
    if (!request.attribute(QNetworkRequest::DoNotBufferUploadDataAttribute).toBool())
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    const QVariant length = request.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || length.toLongLong() != bodySize)
        request.setHeader(QNetworkRequest::ContentLengthHeader, bodySize);
}

QNetworkReply *sendOnce(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &verb,
                        QByteArray body)
{
    prepareForSendOnce(request, body.size());
    auto *device = new OneShotBody(std::move(body));
    QNetworkReply *reply = manager.sendCustomRequest(request, verb, device);
    device->setParent(reply);
    return reply;
}

} // namespace morvane
