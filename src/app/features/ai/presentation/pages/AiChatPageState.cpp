/*
 * Drives one chat page. It points at the ChatNotifier for a conversation id, sends text together
 * with the question context from promptContext, updates the quota afterwards, and reads assistant
 * replies aloud. Speech moves through three ids: m_ttsLoadingId while the address is fetched and
 * the sound starts, m_startingId from play() until the player reports playing or fails or the
 * timer fires, and m_playingId while it plays. Dialogs and toasts appear only while canShow()
 * holds; close() ends that for good, and the destructor calls it.
 */
#include "features/ai/presentation/pages/AiChatPageState.h"

#include "core/messages/MessageService.h"
#include "core/platform/PlatformServices.h"
#include "core/utils/Ids.h"
#include "core/utils/UrlLauncher.h"
#include "features/auth/presentation/providers/AuthProviders.h"

#include <QClipboard>
#include <QGuiApplication>

namespace morvane {

AiChatPageState::AiChatPageState(QObject *parent)
    : QObject(parent)
{
    // Fires playbackFailed when a started sound has not reported playing in time, 10 s unless
    // playStartTimeoutMs changes it.
    m_playTimer.setSingleShot(true);
    m_playTimer.setInterval(10000);
    connect(&m_playTimer, &QTimer::timeout, this, &AiChatPageState::playbackFailed);
}

AiChatPageState::~AiChatPageState()
{
    close();
}

void AiChatPageState::componentComplete()
{
    m_complete = true;
    // After the first frame: a chat opened before in this run shows its
    // messages at once, without a request.
    QTimer::singleShot(0, this, [this] {
        if (m_open && m_chat)
            m_chat->load(false);
    });
}

void AiChatPageState::setConversationId(const QString &id)
{
    // The first call still sets the chat even when id equals the empty default, because m_chat is
    // null then.
    if (id == m_conversationId && m_chat)
        return;
    m_conversationId = id;
    // m_chat is a QPointer, so it becomes null if the notifier is destroyed; every use in this
    // class checks it first.
    m_chat = &chatProvider(id);
    emit chatChanged();
}

void AiChatPageState::setPromptContext(const QVariant &context)
{
    m_promptContext = context;
    emit promptContextChanged();
}

void AiChatPageState::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void AiChatPageState::setPlayStartTimeoutMs(int ms)
{
    m_playTimer.setInterval(ms);
    emit ttsChanged();
}

void AiChatPageState::close()
{
    // Safe to call twice: the destructor calls it again after QML may already have done so.
    if (!m_open)
        return;
    m_open = false;
    m_playTimer.stop();
    if (m_player)
        m_player->stop();
}

QString AiChatPageState::normalizeCodeLang(const QString &language)
{
    return normalizedCodeLang(language).value_or(QString());
}

std::optional<QString> AiChatPageState::normalizedCodeLang(const std::optional<QString> &language)
{
    if (!language)
        return std::nullopt;
    // The lookup uses the lowercased id, while the fallback keeps the trimmed original case: "
    // RUST " gives "Rust", and " Kotlin " gives "Kotlin".
    const QString trimmed = language->trimmed();
    const QString id = trimmed.toLower();
    // Blank text counts as no language, the same as an absent one.
    if (id.isEmpty())
        return std::nullopt;
    static const QList<std::pair<QStringList, QString>> names{{{"python3", "python"}, "Python"},
                                                              {{"c11", "c"}, "C"},
                                                              {{"cpp17", "cpp", "c++"}, "C++"},
                                                              {{"java"}, "Java"},
                                                              {{"javascript", "js"}, "JavaScript"},
                                                              {{"golang", "go"}, "Go"},
                                                              {{"rust"}, "Rust"}};
    for (const auto &[ids, name] : names) {
        if (ids.contains(id))
            return name;
    }
    return trimmed;
}

bool AiChatPageState::sendMessage(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The send runs on its own, and true only means the input was taken. The text goes back to the
    // input only if the send fails and the page still exists.
    sendMessageContent(trimmed).then([self = QPointer(this), trimmed](bool sent) {
        if (!sent && self)
            emit self->inputRestoreRequested(trimmed);
    });
    return true;
}

void AiChatPageState::sendQuickPrompt(const QString &text)
{
    // Unlike sendMessage, a failed quick prompt restores nothing to the input.
    if (m_chat && m_chat->isSending())
        return;
    sendMessageContent(text);
}

QCoro::Task<bool> AiChatPageState::sendMessageContent(QString text)
{
    if (!m_chat)
        co_return false;
    // These guards let the code below notice when the page or the chat is destroyed during the
    // awaits.
    QPointer<AiChatPageState> self(this);
    QPointer<ChatNotifier> chat(m_chat);
    const QVariantMap context = m_promptContext.toMap();
    std::optional<qint64> questionId;
    std::optional<QString> code;
    std::optional<QString> language;
    // A context that isn't a map converts to an empty map and sends nothing extra. code is sent
    // whenever its key exists, even when it is empty, and the language passes through
    // normalizedCodeLang, so a blank language is dropped.
    if (!context.isEmpty()) {
        questionId = idFromVariant(context.value(QStringLiteral("questionId")));
        if (context.contains(QStringLiteral("code")))
            code = context.value(QStringLiteral("code")).toString();
        if (context.contains(QStringLiteral("language")))
            language = normalizedCodeLang(context.value(QStringLiteral("language")).toString());
    }
    const ChatSendResult result = co_await chat->sendMessage(text, code, language, questionId);
    AiQuotaNotifier &quota = aiQuotaProvider();
    if (result.success) {
        // On success the quota is told of one use and then reloaded, even when the page is already
        // gone.
        quota.consumeOnce();
        co_await quota.loadQuota();
    } else if (result.code == 429) {
        if (self && self->canShow()) {
            co_await quota.loadQuota();
            if (self && self->canShow())
                emit self->quotaDialogRequested(result.message.value_or(QString()));
        }
    } else if (self && self->canShow()) {
        const QString message = result.message.value_or(QString());
        // An empty message from the service falls back to the generic failure text.
        MessageService::instance().showError(message.isEmpty() ? QStringLiteral("发送失败，请稍后重试") : message);
    }
    // The scroll request follows every outcome, whether or not the page can show.
    if (self)
        emit self->scrollToBottomRequested();
    co_return result.success;
}

void AiChatPageState::toggleTts(const QString &messageId)
{
    runTts(messageId);
}

QCoro::Task<void> AiChatPageState::runTts(QString messageId)
{
    const std::optional<AiMessage> message = m_chat ? m_chat->messageById(messageId) : std::nullopt;
    // Only assistant messages are read, one at a time: while an address is loading or a sound is
    // starting, a tap does nothing.
    if (!message || message->role != MessageRole::assistant || m_ttsLoadingId || m_startingId)
        co_return;
    const User *user = currentUserProvider().user();
    // Speech needs the Svip level; a signed-out learner gets the same dialog.
    if (!user || user->vipLevel() != VipLevel::Svip) {
        if (canShow())
            emit svipDialogRequested();
        co_return;
    }
    // A tap on the message that is already playing stops it instead of fetching it again.
    if (m_playingId == messageId) {
        if (m_player)
            m_player->stop();
        setPlaying(std::nullopt);
        co_return;
    }
    QPointer<AiChatPageState> self(this);
    AiRepository &repository = aiRepositoryProvider();
    setTtsLoading(messageId);
    QString address;
    try {
        // Any exception from the request counts as an empty address, so it ends in the same toast.
        address = co_await repository.getTtsUrl(message->content);
    } catch (...) {
        address.clear();
    }
    // The page may have been destroyed during the wait; nothing below may touch it then.
    if (!self)
        co_return;
    // A page closed during the fetch drops the address, and canShow is false then, so no toast
    // appears.
    if (address.isEmpty() || !m_open) {
        setTtsLoading(std::nullopt);
        if (canShow())
            MessageService::instance().showError(QStringLiteral("语音生成失败，请稍后重试"), ttsMessageMs);
        co_return;
    }
    // The sound counts as played once the player says it is playing.
    AudioPlayer *audio = player();
    // With no player on this platform, m_startingId is set so that playbackFailed takes its usual
    // path: it clears loading and shows its toast.
    if (!audio) {
        m_startingId = messageId;
        playbackFailed();
        co_return;
    }
    // m_startingId is set before play(), so a playingChanged emitted from inside play is already
    // recognised as the start.
    audio->stop();
    m_startingId = messageId;
    m_playTimer.start();
    audio->play(QUrl(address));
}

AudioPlayer *AiChatPageState::player()
{
    // The player is made when first needed; a missing platform implementation is remembered, so
    // the lookup is not tried again.
    if (!m_player && !m_playerMissing) {
        try {
            const auto factory = PlatformServices::instance().get<AudioPlayerFactory>(PlatformServices::audioPlayer);
            m_player = (*factory)();
        } catch (const MissingPlatformImplementation &) {
            m_playerMissing = true;
        }
        if (m_player) {
            connect(m_player.get(), &AudioPlayer::playingChanged, this, &AiChatPageState::onPlayerChanged);
            // A failure that comes after the sound has started is ignored here.
            connect(m_player.get(), &AudioPlayer::failed, this, [this] {
                if (m_startingId)
                    playbackFailed();
            });
        }
    }
    return m_player.get();
}

void AiChatPageState::onPlayerChanged()
{
    if (m_player && m_player->playing()) {
        if (m_startingId)
            playbackStarted();
        return;
    }
    // Stopped, paused or finished: the button says "朗读" again.
    if (m_playingId && canShow())
        setPlaying(std::nullopt);
}

void AiChatPageState::playbackStarted()
{
    m_playTimer.stop();
    // The id is taken and cleared in one step, so a second playingChanged cannot start it twice.
    const std::optional<QString> id = std::exchange(m_startingId, std::nullopt);
    // A sound that starts after close is stopped at once.
    if (!m_open) {
        m_player->stop();
        return;
    }
    setPlaying(id);
    setTtsLoading(std::nullopt);
}

void AiChatPageState::playbackFailed()
{
    m_playTimer.stop();
    // Both the timer and the player's failed signal call this; whichever comes second finds no
    // starting id and returns.
    if (!m_startingId)
        return;
    m_startingId.reset();
    if (m_player)
        m_player->stop();
    setTtsLoading(std::nullopt);
    if (canShow())
        MessageService::instance().showError(QStringLiteral("语音播放失败，请稍后重试"), ttsMessageMs);
}

void AiChatPageState::setTtsLoading(std::optional<QString> id)
{
    if (id == m_ttsLoadingId)
        return;
    m_ttsLoadingId = std::move(id);
    emit ttsChanged();
}

void AiChatPageState::setPlaying(std::optional<QString> id)
{
    if (id == m_playingId)
        return;
    m_playingId = std::move(id);
    emit ttsChanged();
}

void AiChatPageState::copyMessage(const QString &content)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(content);
    // The toast shows for copiedMessageMs, whether or not the page can show.
    MessageService::instance().show(QStringLiteral("已复制到剪贴板"), MessageService::Plain, copiedMessageMs);
}

void AiChatPageState::openLink(const QString &link)
{
    UrlLauncher::openWebLink(link);
}

void AiChatPageState::retry()
{
    if (m_chat)
        m_chat->load(true);
}

} // namespace morvane
