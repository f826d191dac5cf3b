/*
 * Drives the question page's SSH shell panel. It owns an SSH client and a TerminalModel that is
 * replaced by a fresh one on every reset, connect or disconnect, and it keeps an optional
 * TerminalView pointed at the current model. Client output is written into the model; keys,
 * pastes, size changes and congestion from the model go back to the client, and client events set
 * the status. Form edits are debounced by a single-shot timer and stored through SecureStorage
 * only while the session captured at construction is still current. Connect and load run as
 * coroutines that re-check a QPointer to this after each wait.
 */
#include "features/question/presentation/widgets/terminal/ShellTerminalController.h"

#include "core/messages/MessageService.h"
#include "core/storage/SecureStorage.h"

#include <QClipboard>
#include <QGuiApplication>

namespace morvane {

namespace {

const QString defaultMessage = QStringLiteral("Enter the target IP, SSH username, and password to connect.");

// Each client state maps to one status; error, and any value outside the listed cases, falls
// through to Error.
ShellTerminalController::Status statusOf(SshTerminalStatus status)
{
    switch (status) {
    case SshTerminalStatus::idle:
        return ShellTerminalController::Idle;
    case SshTerminalStatus::connecting:
        return ShellTerminalController::Connecting;
    case SshTerminalStatus::connected:
        return ShellTerminalController::Connected;
    case SshTerminalStatus::error:
        break;
    }
    return ShellTerminalController::Error;
}

} // namespace

// The client must exist before resetTerminal runs, because the new terminal's lambdas and its
// setOutputPaused call dereference m_client. Each form setter restarts the timer, so a burst of
// typing ends in one store 350 ms after the last edit.
ShellTerminalController::ShellTerminalController(QObject *parent)
    : QObject(parent)
{
    m_persistTimer.setSingleShot(true);
    m_persistTimer.setInterval(persistDelayMs);
    connect(&m_persistTimer, &QTimer::timeout, this, [this] { persistTerminalConnectionPrefs(); });
    setClient(createSshTerminalClient());
    resetTerminal();
}

ShellTerminalController::~ShellTerminalController()
{
    // An edit made just before the page closed is still kept.
    if (m_persistTimer.isActive()) {
        m_persistTimer.stop();
        // storeForm is static and takes its arguments by value, so the store it starts does not
        // use this controller after the destructor returns.
        storeForm(m_ip, m_username, m_password, m_session);
    }
    if (m_client) {
        // Signals are cut before dispose, so nothing the client emits while shutting down reaches
        // a controller that is being destroyed.
        QObject::disconnect(m_client.get(), nullptr, this, nullptr);
        m_client->dispose();
    }
}

void ShellTerminalController::setClient(std::unique_ptr<SshTerminalClient> client)
{
    // The old client is cut off and disposed before the unique_ptr releases it.
    if (m_client) {
        QObject::disconnect(m_client.get(), nullptr, this, nullptr);
        m_client->dispose();
    }
    m_client = std::move(client);
    // These lambdas read m_terminal when the signal fires, so output follows a terminal swapped in
    // later by resetTerminal; the QPointer check covers a deleted model.
    connect(m_client.get(), &SshTerminalClient::output, this, [this](const QString &text) {
        if (m_terminal)
            m_terminal->write(text);
    });
    connect(m_client.get(), &SshTerminalClient::outputDrained, this, [this] {
        if (m_terminal)
            m_terminal->sourceDrained();
    });
    connect(m_client.get(), &SshTerminalClient::events, this, &ShellTerminalController::onClientEvent);
}

void ShellTerminalController::onClientEvent(const SshTerminalEvent &event)
{
    // An event message is shown inline between line breaks; the status then follows the event even
    // when it has no message.
    if (!event.message.isEmpty() && m_terminal)
        m_terminal->write(QStringLiteral("\r\n[event] ") + event.message + QStringLiteral("\r\n"));
    setStatus(statusOf(event.status));
}

void ShellTerminalController::setStatus(Status status)
{
    // Signals fire only on a real change, so repeated values do not re-run QML bindings.
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void ShellTerminalController::setConnectInProgress(bool inProgress)
{
    if (m_connectInProgress == inProgress)
        return;
    m_connectInProgress = inProgress;
    emit connectInProgressChanged();
}

void ShellTerminalController::setIp(const QString &ip)
{
    if (m_ip == ip)
        return;
    m_ip = ip;
    emit ipChanged();
    // Every changed field restarts the debounce timer.
    schedulePersistTerminalConnectionPrefs();
}

void ShellTerminalController::setUsername(const QString &username)
{
    if (m_username == username)
        return;
    m_username = username;
    emit usernameChanged();
    schedulePersistTerminalConnectionPrefs();
}

void ShellTerminalController::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
    schedulePersistTerminalConnectionPrefs();
}

void ShellTerminalController::setTerminalView(TerminalView *view)
{
    if (m_view == view)
        return;
    // The old view's taps and right-clicks stop acting here; the new view gets the current
    // terminal at once.
    if (m_view)
        QObject::disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    if (m_view) {
        m_view->setModel(m_terminal);
        connect(m_view, &TerminalView::tapped, this, &ShellTerminalController::focusTerminal);
        connect(m_view, &TerminalView::secondaryReleased, this, &ShellTerminalController::onSecondaryReleased);
    }
    emit terminalViewChanged();
}

void ShellTerminalController::resetTerminal(const QString &message)
{
    TerminalModel *old = m_terminal;
    auto *terminal = new TerminalModel(this);
    m_terminal = terminal;
    // Keys and pastes go to the shell, and the shell follows the view's size.
    connect(terminal, &TerminalModel::output, this, [this](const QString &text) { m_client->sendCommand(text); });
    connect(terminal, &TerminalModel::resized, this, [this](int columns, int rows, int pixelWidth, int pixelHeight) {
        m_client->resizeTerminal(columns, rows, pixelWidth, pixelHeight);
    });
    connect(terminal, &TerminalModel::congested, this,
            [this](bool congested) { m_client->setOutputPaused(congested); });
    // The new model starts uncongested, so a pause requested by the old model must not outlive it.
    m_client->setOutputPaused(false);
    // The view drops its selection and sizes the new terminal at once.
    if (m_view)
        m_view->setModel(terminal);
    // The old model is deleted later rather than now, and m_terminal already points to the new
    // one, so client output no longer reaches it.
    if (old)
        old->deleteLater();
    emit terminalChanged();
    terminal->write(QStringLiteral("[system] ") + (message.isEmpty() ? defaultMessage : message)
                    + QStringLiteral("\r\n"));
}

void ShellTerminalController::connectTerminal()
{
    // The coroutine is started and its task is not awaited.
    connectTerminalTask();
}

QCoro::Task<void> ShellTerminalController::connectTerminalTask()
{
    // Guarded before the first wait: a double press starts one connect.
    if (m_connectInProgress || m_status == Connecting)
        co_return;
    const QString ip = m_ip.trimmed();
    const QString username = m_username.trimmed();
    const QString password = m_password;
    if (ip.isEmpty()) {
        MessageService::instance().show(QStringLiteral("请输入目标 IP"));
        co_return;
    }
    if (username.isEmpty()) {
        MessageService::instance().show(QStringLiteral("Please enter the SSH username"));
        co_return;
    }
    if (password.isEmpty()) {
        MessageService::instance().show(QStringLiteral("Please enter the SSH password"));
        co_return;
    }
    // Set before the first co_await, so a second press while prefs are stored stops at the guard
    // above.
    setConnectInProgress(true);
    const QPointer<ShellTerminalController> self(this);
    resetTerminal(QStringLiteral("Connecting to ") + ip);
    // The form is stored before connecting; after the wait the controller may be gone, so no
    // member is touched unless self still holds it.
    co_await persistTerminalConnectionPrefs();
    if (!self)
        co_return;
    emit showTerminalTab();
    focusTerminal();
    // The client learns the terminal's columns and rows, with zero pixel sizes, before the session
    // opens.
    if (m_terminal)
        m_client->resizeTerminal(m_terminal->columns(), m_terminal->rows(), 0, 0);
    // Status changes during the connect arrive as client events; only the in-progress flag is
    // cleared here, whatever the outcome.
    co_await m_client->connect(ip, username, password);
    if (!self)
        co_return;
    setConnectInProgress(false);
}

void ShellTerminalController::disconnectTerminal()
{
    m_client->disconnect();
    setConnectInProgress(false);
    // Status is set to Idle directly instead of waiting for a client event, and the terminal is
    // replaced so the old session's screen is gone.
    setStatus(Idle);
    resetTerminal(QStringLiteral("Disconnected from vekm"));
}

void ShellTerminalController::focusTerminal()
{
    // After the current frame, so a tab that is being shown can take focus.
    QTimer::singleShot(0, this, [this] {
        if (m_view)
            m_view->requestKeyboard();
    });
}

void ShellTerminalController::pasteTerminalClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty() && m_terminal) {
        // Without a session nothing reaches a shell: no success message then.
        const bool delivered = m_client->hasSession();
        m_terminal->paste(text);
        if (delivered)
            MessageService::instance().show(QStringLiteral("已粘贴到终端"));
    }
    focusTerminal();
}

void ShellTerminalController::copySelectedTerminalText(bool silentIfEmpty)
{
    // silentIfEmpty is the right-click path: no selection, or a blank one, only refocuses instead
    // of showing a message.
    if (!m_view || !m_view->hasSelection()) {
        if (silentIfEmpty)
            focusTerminal();
        else
            MessageService::instance().show(QStringLiteral("请先选中终端内容"));
        return;
    }
    const QString text = m_view->selectedText();
    // A selection of only whitespace is never copied and the selection stays.
    if (!text.trimmed().isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
        m_view->clearSelection();
        MessageService::instance().show(QStringLiteral("已复制选中内容"));
        focusTerminal();
    } else if (silentIfEmpty) {
        focusTerminal();
    } else {
        MessageService::instance().show(QStringLiteral("没有可复制的终端内容"));
    }
}

void ShellTerminalController::onSecondaryReleased()
{
    // Right-click copies an existing selection, otherwise pastes the clipboard.
    if (m_view && m_view->hasSelection())
        copySelectedTerminalText(true);
    else
        pasteTerminalClipboard();
}

void ShellTerminalController::loadTerminalConnectionPrefs()
{
    loadTerminalConnectionPrefsTask();
}

QCoro::Task<void> ShellTerminalController::loadTerminalConnectionPrefsTask()
{
    const QPointer<ShellTerminalController> self(this);
    std::optional<QString> ip;
    std::optional<QString> username;
    std::optional<QString> password;
    // All three reads start before any is awaited, so they run together.
    try {
        auto ipRead = SecureStorage::getLocalValue(SecureStorage::shellTerminalIpKey);
        auto usernameRead = SecureStorage::getLocalValue(SecureStorage::shellTerminalUsernameKey);
        auto passwordRead = SecureStorage::getLocalValue(SecureStorage::shellTerminalPasswordKey);
        ip = co_await ipRead;
        username = co_await usernameRead;
        password = co_await passwordRead;
    } catch (...) {
        // A half-filled form would be saved back over the stored values: fill nothing.
        co_return;
    }
    if (!self)
        co_return;
    // No stored IP keeps the current one, initially initialIp; username and password are set even
    // when empty. A setter that changes a value schedules a store, so loading can write the same
    // values back 350 ms later.
    const QString storedIp = ip.value_or(QString()).trimmed();
    if (!storedIp.isEmpty())
        setIp(storedIp);
    setUsername(username.value_or(QString()).trimmed());
    setPassword(password.value_or(QString()));
}

void ShellTerminalController::schedulePersistTerminalConnectionPrefs()
{
    // start on a running single-shot timer restarts it from zero.
    m_persistTimer.start();
}

QCoro::Task<void> ShellTerminalController::persistTerminalConnectionPrefs()
{
    // Stopping the timer first keeps a pending debounced store from repeating this one.
    m_persistTimer.stop();
    co_await storeForm(m_ip, m_username, m_password, m_session);
}

QCoro::Task<void> ShellTerminalController::storeForm(QString ip, QString username, QString password, quint64 session)
{
    // m_session is the endedSessions() count taken when the controller was built; once that count
    // moves on, the form belongs to an ended session and nothing is written.
    if (session != SecureStorage::endedSessions())
        co_return;
    const auto store = [](const QString &key, const QString &value) {
        // An empty value removes the key instead of saving an empty string.
        return value.isEmpty() ? SecureStorage::removeLocalValue(key) : SecureStorage::saveLocalValue(key, value);
    };
    // Best effort: a store that fails must not stop a connect.
    try {
        auto ipWrite = store(SecureStorage::shellTerminalIpKey, ip.trimmed());
        auto usernameWrite = store(SecureStorage::shellTerminalUsernameKey, username.trimmed());
        auto passwordWrite = store(SecureStorage::shellTerminalPasswordKey, password);
        co_await ipWrite;
        co_await usernameWrite;
        co_await passwordWrite;
    } catch (...) {
    }
}

} // namespace morvane
