/*
 * Implements the AI feature's state holders on top of AiRepository. Each asynchronous call takes a
 * ticket before awaiting the repository and applies its outcome only if that ticket still holds
 * afterwards, so a late result is dropped. Failures are caught, not thrown, and become error
 * states, empty results or false. The conversation list and the chat keep their item models in
 * step with their state, the chat syncing its ChatMessageModel on every state change; the quota
 * shares immutable constant states for its not-loaded cases, and the question map is replaced
 * whole on each save.
 */
#include "features/ai/presentation/providers/AiNotifiers.h"

#include "core/network/RequestError.h"

namespace morvane {

namespace {

template<typename State, typename Variant>
const std::shared_ptr<const State> &constantState()
{
    // One immutable state per State/Variant pair, built on first use and shared by every holder
    // that sets it, so switching to initial, loading or error allocates nothing.
    static const auto state = std::make_shared<const State>(Variant{});
    return state;
}

} // namespace

// --- ConversationListNotifier ------------------------------------------

ConversationListNotifier::ConversationListNotifier(AiRepository &repository)
    : m_repository(repository)
    , m_state(this)
    , m_model(this)
{
}

void ConversationListNotifier::build()
{
    // Clears the rows as well as the state, since the rows live only in the model.
    m_model.reset({});
    m_state.setInitial();
}

QCoro::Task<void> ConversationListNotifier::loadConversations()
{
    // A second load while one runs returns at once instead of starting another request.
    if (kind() == Loading)
        co_return;
    const Ticket ticket = this->ticket();
    AiRepository &repository = m_repository;
    // Rows are emptied before the request, so a list being loaded shows nothing and a failed load
    // leaves it empty.
    m_model.reset({});
    m_state.setLoading();
    std::optional<QList<AiConversation>> list;
    std::exception_ptr error;
    try {
        list = co_await repository.getConversations();
    } catch (...) {
        error = std::current_exception();
    }
    // If the ticket taken before the await has gone false, the result is dropped without touching
    // model or state.
    if (!ticket)
        co_return;
    if (!list) {
        m_state.setFailed(errorMessage(error));
        co_return;
    }
    m_model.reset(*list);
    // The loaded value itself is empty: the rows are the model's.
    m_state.setLoaded({});
}

QCoro::Task<std::optional<AiConversation>> ConversationListNotifier::createConversation(qint64 questionId,
                                                                                        QString title)
{
    const Ticket ticket = this->ticket();
    AiRepository &repository = m_repository;
    std::optional<AiConversation> created;
    try {
        created = co_await repository.createConversation(questionId, title);
    } catch (...) {
        co_return std::nullopt;
    }
    // A conversation without an id cannot be opened: the creation failed.
    if (created->id.isEmpty())
        co_return std::nullopt;
    // The new conversation goes on top only while the ticket holds and the list is loaded;
    // stateChanged is emitted by hand because count reads the model and the state itself did not
    // change.
    if (ticket && kind() == Loaded) {
        m_model.prepend(*created);
        emit stateChanged();
    }
    co_return created;
}

QCoro::Task<bool> ConversationListNotifier::deleteConversation(QString id)
{
    const Ticket ticket = this->ticket();
    AiRepository &repository = m_repository;
    const QString removed = id;
    try {
        co_await repository.deleteConversation(removed);
    } catch (...) {
        co_return false;
    }
    // Success is reported even when the list is not loaded or had no such row; stateChanged goes
    // out only when rows were removed, so count is refreshed.
    if (ticket && kind() == Loaded && m_model.removeId(removed))
        emit stateChanged();
    co_return true;
}

// --- AiQuotaNotifier ---------------------------------------------------

AiQuotaNotifier::AiQuotaNotifier(AiRepository &repository)
    : m_repository(repository)
    , m_state(this, constantState<AiQuotaState, AiQuotaInitial>())
{
}

void AiQuotaNotifier::build()
{
    m_state.set(constantState<AiQuotaState, AiQuotaInitial>());
}

const AiQuota *AiQuotaNotifier::loaded() const
{
    const auto *loaded = std::get_if<AiQuotaLoaded>(&m_state.get());
    return loaded ? &loaded->quota : nullptr;
}

int AiQuotaNotifier::dailyLimit() const
{
    // These three read 0 until a quota is loaded.
    return loaded() ? int(loaded()->dailyLimit) : 0;
}

int AiQuotaNotifier::used() const
{
    return loaded() ? int(loaded()->used) : 0;
}

int AiQuotaNotifier::remaining() const
{
    return loaded() ? int(loaded()->remaining) : 0;
}

QCoro::Task<void> AiQuotaNotifier::loadQuota()
{
    const Ticket ticket = this->ticket();
    AiRepository &repository = m_repository;
    // A refresh over a loaded quota keeps showing it instead of switching to loading.
    if (!loaded())
        m_state.set(constantState<AiQuotaState, AiQuotaLoading>());
    std::optional<AiQuota> quota;
    try {
        quota = co_await repository.getQuota();
    } catch (...) {
    }
    if (!ticket)
        co_return;
    // Success replaces the quota; a failure shows the error state only if nothing had loaded, so a
    // loaded quota survives failed refreshes.
    if (quota)
        m_state.set(AiQuotaLoaded{*quota});
    else if (!loaded())
        m_state.set(constantState<AiQuotaState, AiQuotaError>());
}

void AiQuotaNotifier::consumeOnce()
{
    if (const AiQuota *quota = loaded())
        m_state.set(AiQuotaLoaded{quota->copyWith(std::max<qint64>(0, quota->remaining - 1), quota->used + 1)});
}

// --- ChatNotifier ------------------------------------------------------

ChatNotifier::ChatNotifier(AiRepository &repository, QString conversationId)
    : m_repository(repository)
    , m_conversationId(std::move(conversationId))
    , m_state(this, constantState<ChatState, ChatInitial>())
    , m_model(this)
{
}

void ChatNotifier::build()
{
    setState(ChatInitial{});
}

void ChatNotifier::setState(ChatState state)
{
    // The message model is synced before the cell takes the new state; any state other than loaded
    // empties the model.
    const auto *next = std::get_if<ChatLoaded>(&state);
    m_model.sync(next ? next->messages : QList<AiMessage>{});
    m_state.set(std::move(state));
}

bool ChatNotifier::isSending() const
{
    return loaded() && loaded()->isSending;
}

QString ChatNotifier::title() const
{
    return loaded() ? loaded()->conversation.title : QString();
}

QString ChatNotifier::message() const
{
    const auto *error = std::get_if<ChatError>(&m_state.get());
    return error ? error->message : QString();
}

int ChatNotifier::count() const
{
    return loaded() ? int(loaded()->messages.size()) : 0;
}

std::optional<AiMessage> ChatNotifier::messageById(const QString &id) const
{
    if (const ChatLoaded *chat = loaded()) {
        for (const AiMessage &message : chat->messages) {
            if (message.id == id)
                return message;
        }
    }
    return std::nullopt;
}

QCoro::Task<void> ChatNotifier::loadConversation(bool forceRefresh)
{
    // A loaded chat is not read again unless forced.
    if (!forceRefresh && loaded())
        co_return;
    const Ticket ticket = this->ticket();
    AiRepository &repository = m_repository;
    const QString id = m_conversationId;
    // Only a chat with nothing shown goes to loading, so a forced refresh keeps its messages up
    // until the answer comes; a failure still replaces them with the error.
    if (!loaded())
        setState(ChatLoading{});
    std::optional<ConversationDetail> detail;
    std::exception_ptr error;
    try {
        detail = co_await repository.getConversationDetail(id);
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket)
        co_return;
    if (!detail) {
        setState(ChatError{errorMessage(error)});
        co_return;
    }
    setState(ChatLoaded{std::move(detail->conversation), std::move(detail->messages), false});
}

QCoro::Task<ChatSendResult> ChatNotifier::sendMessage(QString content, std::optional<QString> code,
                                                      std::optional<QString> codeLang, std::optional<qint64> questionId)
{
    // Refuses without a request while nothing is loaded or a send is under way, with a message for
    // the learner.
    const ChatLoaded *before = loaded();
    if (!before)
        co_return ChatSendResult{false, std::nullopt, QStringLiteral("对话尚未加载完成")};
    if (before->isSending)
        co_return ChatSendResult{false, std::nullopt, QStringLiteral("AI 正在回复中，请稍候")};
    const Ticket ticket = this->ticket();
    AiRepository &repository = m_repository;
    // The state is copied before anything changes; the final state is built from this copy, not
    // from whatever the state is after the await.
    const ChatLoaded start = *before;
    QList<AiMessage> kept = start.messages;
    // The messages before the send without any placeholder: the base of the final list.
    kept.removeIf([](const AiMessage &message) { return message.isTemp(); });

    QList<AiMessage> withPlaceholder = start.messages;
    withPlaceholder.append(AiMessage::tempUser(content, start.conversation.id));
    // The placeholder and isSending show while the request runs.
    setState(start.copyWith(true, std::move(withPlaceholder)));

    std::optional<AiMessageResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.sendMessage(start.conversation.id, content, questionId, codeLang, code);
    } catch (...) {
        error = std::current_exception();
    }
    // While the ticket holds, the placeholder goes in every case; on success the service's copies
    // of the learner's message and the reply take its place.
    if (ticket) {
        if (reply)
            kept << reply->userMessage << reply->assistantMessage;
        setState(start.copyWith(false, kept));
    }
    if (reply)
        co_return ChatSendResult{true, std::nullopt, std::nullopt};
    if (outcomeUnknown(error)) {
        // The service may have taken the message (and counted it): the
        // conversation is read again rather than the message sent twice.
        if (ticket)
            loadConversation(true);
        co_return ChatSendResult{false, std::nullopt,
                                 QStringLiteral("网络异常，消息可能已经发送，对话已刷新，请确认后再决定是否重新发送")};
    }
    // A service error keeps its code and message for the caller; any other failure gets
    // errorMessage's text and no code.
    if (const std::optional<ApiException> api = extractApiException(error))
        co_return ChatSendResult{false, api->code(), api->message()};
    co_return ChatSendResult{false, std::nullopt, errorMessage(error)};
}

std::optional<ApiException> ChatNotifier::extractApiException(const std::exception_ptr &error)
{
    // The shared client's errors always carry the ApiException that says
    // what went wrong, whatever the status and body were.
    try {
        // A null pointer is not rethrown and falls through to none.
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestError &failure) {
        return failure.apiException();
    } catch (const ApiException &exception) {
        return exception;
    } catch (...) {
    }
    return std::nullopt;
}

// --- QuestionAiConversationNotifier ------------------------------------

QuestionAiConversationNotifier::QuestionAiConversationNotifier()
    : m_state(this, std::make_shared<const Map>())
{
}

void QuestionAiConversationNotifier::build()
{
    // Drops every mapping.
    m_state.set(std::make_shared<const Map>());
}

std::optional<QString> QuestionAiConversationNotifier::getConversationId(qint64 questionId) const
{
    const auto found = state().constFind(questionId);
    return found == state().cend() ? std::nullopt : std::optional<QString>(*found);
}

void QuestionAiConversationNotifier::saveConversationId(qint64 questionId, const QString &conversationId)
{
    // The map is copied, the entry set, replacing any earlier id for that question, and the copy
    // becomes the new state.
    Map next = state();
    next.insert(questionId, conversationId);
    m_state.set(std::move(next));
}

} // namespace morvane
