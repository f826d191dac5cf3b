#pragma once

#include "core/utils/Countdown.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace morvane {

// The code field's send button: it checks the phone number on its own,
// asks for a code, and counts the service's cooldown down.
class SmsCodeInputState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its page's controller")
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT)
    Q_PROPERTY(QString codeHint READ codeHint CONSTANT)
public:
    // Asks the service for a code; the cooldown in seconds, below 1 when the
    // send failed.
    using SendCode = std::function<QCoro::Task<int>(QString phone)>;

    SmsCodeInputState(std::function<QString()> phone, SendCode sendCode, QObject *parent = nullptr, int codeLength = 6,
                      int countdownSeconds = 60);

    static bool validatePhone(const QString &phone);

    int countdown() const { return m_countdown.remaining(); }
    bool sending() const { return m_sending; }
    bool canSend() const { return countdown() <= 0 && !m_sending; }
    QString buttonText() const;
    int codeLength() const { return m_codeLength; }
    QString codeHint() const;

    Q_INVOKABLE void sendCode();
    QCoro::Task<void> sendCodeAsync();
    void startCountdown(int seconds);
    Countdown &countdownTimer() { return m_countdown; }

signals:
    void changed();

private:
    void setSending(bool sending);

    std::function<QString()> m_phone;
    SendCode m_sendCode;
    int m_codeLength;
    int m_countdownSeconds;
    bool m_sending = false;
    Countdown m_countdown;
};

} // namespace morvane
