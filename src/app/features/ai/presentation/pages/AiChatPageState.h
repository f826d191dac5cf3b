#pragma once

#include "core/platform/AudioPlayer.h"
#include "features/ai/presentation/providers/AiProviders.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace morvane {

// The logic of one open chat page: sending with the question's context and
// the quota's answers, reading replies aloud, copying. It lives as long as
// its page; the chat itself belongs to its holder and outlives it.
class AiChatPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY chatChanged)
    Q_PROPERTY(morvane::ChatNotifier *chat READ chat NOTIFY chatChanged)
    // { questionId, language, code } from the question page, or null.
    Q_PROPERTY(QVariant promptContext READ promptContext WRITE setPromptContext NOTIFY promptContextChanged)
    // Set by the page: true while it is the visible top page.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString ttsLoadingMessageId READ ttsLoadingMessageId NOTIFY ttsChanged)
    Q_PROPERTY(QString playingMessageId READ playingMessageId NOTIFY ttsChanged)
    // How long a sound may take to start before it counts as failed.
    Q_PROPERTY(int playStartTimeoutMs READ playStartTimeoutMs WRITE setPlayStartTimeoutMs NOTIFY ttsChanged)
public:
    static constexpr int copiedMessageMs = 1000;
    static constexpr int ttsMessageMs = 4000;

    explicit AiChatPageState(QObject *parent = nullptr);
    ~AiChatPageState() override;

    void classBegin() override {}
    void componentComplete() override;

    QString conversationId() const { return m_conversationId; }
    void setConversationId(const QString &id);
    ChatNotifier *chat() const { return m_chat; }
    QVariant promptContext() const { return m_promptContext; }
    void setPromptContext(const QVariant &context);
    bool active() const { return m_active; }
    void setActive(bool active);
    QString ttsLoadingMessageId() const { return m_ttsLoadingId.value_or(QString()); }
    QString playingMessageId() const { return m_playingId.value_or(QString()); }
    int playStartTimeoutMs() const { return m_playTimer.interval(); }
    void setPlayStartTimeoutMs(int ms);

    // The input's text: false, and nothing sent, when it is blank.
    Q_INVOKABLE bool sendMessage(const QString &text);
    // A quick question: ignored while a reply is awaited.
    Q_INVOKABLE void sendQuickPrompt(const QString &text);
    // True when the tutor answered.
    QCoro::Task<bool> sendMessageContent(QString text);
    Q_INVOKABLE void toggleTts(const QString &messageId);
    QCoro::Task<void> runTts(QString messageId);
    Q_INVOKABLE void copyMessage(const QString &content);
    Q_INVOKABLE void retry();
    // Only web addresses open, in the system browser.
    Q_INVOKABLE void openLink(const QString &link);
    // The page has closed: sound stops, nothing more is shown.
    Q_INVOKABLE void close();

    // The language id as the service names it: "cpp17" is "C++".
    Q_INVOKABLE static QString normalizeCodeLang(const QString &language);
    static std::optional<QString> normalizedCodeLang(const std::optional<QString> &language);

signals:
    void chatChanged();
    void promptContextChanged();
    void activeChanged();
    void ttsChanged();
    void quotaDialogRequested(const QString &message);
    void svipDialogRequested();
    void scrollToBottomRequested();
    // A failed send gives the learner's text back to an input left empty.
    void inputRestoreRequested(const QString &text);

private:
    bool canShow() const { return m_open && m_active; }
    AudioPlayer *player();
    void onPlayerChanged();
    void playbackStarted();
    void playbackFailed();
    void setTtsLoading(std::optional<QString> id);
    void setPlaying(std::optional<QString> id);

    QString m_conversationId;
    QPointer<ChatNotifier> m_chat;
    QVariant m_promptContext;
    bool m_active = true;
    bool m_open = true;
    bool m_complete = false;
    std::optional<QString> m_ttsLoadingId;
    std::optional<QString> m_playingId;
    // The message whose sound was asked to play and has not started yet.
    std::optional<QString> m_startingId;
    std::unique_ptr<AudioPlayer> m_player;
    bool m_playerMissing = false;
    QTimer m_playTimer;
};

} // namespace morvane
