#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace morvane {

// The one error type of all service access.
class ApiException : public std::exception
{
public:
    static constexpr int timeoutCode = -1;
    static constexpr int noNetworkCode = -2;
    static constexpr int noResponseCode = -999;

    ApiException(int code, QString message, std::optional<QString> traceId = std::nullopt);

    int code() const { return m_code; }
    const QString &message() const { return m_message; }
    const std::optional<QString> &traceId() const { return m_traceId; }
    // "ApiException: [<code>] <message>"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_code;
    QString m_message;
    std::optional<QString> m_traceId;
    std::string m_what;
};

// The message a caller shows for any caught failure: the inner ApiException
// of a request error, an ApiException's own message, one sentence for a
// reply of the wrong shape (its detail goes to the log), or the printed
// form of anything else.
QString errorMessage(const std::exception_ptr &error);
QString errorMessage(const std::exception &error);
QString malformedReplyMessage();

} // namespace morvane
