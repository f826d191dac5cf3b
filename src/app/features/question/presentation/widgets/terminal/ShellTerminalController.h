#pragma once

#include "core/storage/SecureStorage.h"
#include "shared/terminal/SshTerminalClient.h"
#include "shared/terminal/TerminalModel.h"
#include "shared/terminal/TerminalView.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace morvane {

// The logic of the shell panel of the question page: the connection form and
// its saved values, connect and disconnect, the terminal that is replaced on
// each of them, copy and paste. The panel's QML only lays it out.
class ShellTerminalController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ip READ ip WRITE setIp NOTIFY ipChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool connectInProgress READ connectInProgress NOTIFY connectInProgressChanged)
    Q_PROPERTY(morvane::TerminalModel *terminal READ terminal NOTIFY terminalChanged)
    Q_PROPERTY(morvane::TerminalView *terminalView READ terminalView WRITE setTerminalView NOTIFY terminalViewChanged)

public:
    enum Status { Idle, Connecting, Connected, Error };
    Q_ENUM(Status)

    static inline const QString initialIp = QStringLiteral("192.168.*.*");
    static constexpr int persistDelayMs = 350;

    explicit ShellTerminalController(QObject *parent = nullptr);
    ~ShellTerminalController() override;

    // Replaces the SSH client (tests use the local test server's port and a temporary key store).
    void setClient(std::unique_ptr<SshTerminalClient> client);
    SshTerminalClient *client() const { return m_client.get(); }

    QString ip() const { return m_ip; }
    void setIp(const QString &ip);
    QString username() const { return m_username; }
    void setUsername(const QString &username);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    Status status() const { return m_status; }
    bool connectInProgress() const { return m_connectInProgress; }
    TerminalModel *terminal() const { return m_terminal; }
    TerminalView *terminalView() const { return m_view; }
    void setTerminalView(TerminalView *view);

    Q_INVOKABLE void connectTerminal();
    QCoro::Task<void> connectTerminalTask();
    Q_INVOKABLE void disconnectTerminal();
    Q_INVOKABLE void resetTerminal(const QString &message = {});
    Q_INVOKABLE void focusTerminal();
    Q_INVOKABLE void pasteTerminalClipboard();
    Q_INVOKABLE void copySelectedTerminalText(bool silentIfEmpty = false);
    Q_INVOKABLE void loadTerminalConnectionPrefs();
    QCoro::Task<void> loadTerminalConnectionPrefsTask();
    QCoro::Task<void> persistTerminalConnectionPrefs();
    Q_INVOKABLE void schedulePersistTerminalConnectionPrefs();
    bool persistPending() const { return m_persistTimer.isActive(); }

signals:
    void ipChanged();
    void usernameChanged();
    void passwordChanged();
    void statusChanged();
    void connectInProgressChanged();
    void terminalChanged();
    void terminalViewChanged();
    // A snack bar for the page (4 s).
    // The panel switches to its "SSH 终端" tab.
    void showTerminalTab();

private:
    void setStatus(Status status);
    void setConnectInProgress(bool inProgress);
    void onClientEvent(const SshTerminalEvent &event);
    void onSecondaryReleased();
    // Stores nothing once the session the form was opened in has ended.
    static QCoro::Task<void> storeForm(QString ip, QString username, QString password, quint64 session);

    std::unique_ptr<SshTerminalClient> m_client;
    QPointer<TerminalModel> m_terminal;
    QPointer<TerminalView> m_view;
    QString m_ip = initialIp;
    QString m_username;
    QString m_password;
    Status m_status = Idle;
    bool m_connectInProgress = false;
    QTimer m_persistTimer;
    // The session the page opened in: its values are that learner's.
    const quint64 m_session = SecureStorage::endedSessions();
};

} // namespace morvane
