#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace morvane {

// A request body that can be read once and never rewound. QNetworkAccessManager
// silently sends a request again when the connection closes before the reply
// starts (even a POST); it needs to rewind the body for that, and when it
// cannot it fails the reply with ContentReSendError instead.
class OneShotBody : public QIODevice
{
public:
    explicit OneShotBody(QByteArray data)
        : m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 size() const override { return m_data.size(); }
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_read >= m_data.size() && QIODevice::bytesAvailable() == 0; }
    bool reset() override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, m_data.size() - m_read);
        std::memcpy(data, m_data.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

// Sets a request up as sendOnce sends it with a body of `bodySize` bytes. A
// client preparing its request template once saves sendOnce the work.
void prepareForSendOnce(QNetworkRequest &request, qint64 bodySize = 0);

// Sends a request, bodiless ones included, on a one-shot body, unbuffered so
// that Qt keeps no copy it could send again: it reaches the server at most once.
QNetworkReply *sendOnce(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &verb,
                        QByteArray body);

} // namespace morvane
