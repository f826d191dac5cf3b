#pragma once

#include "core/network/ApiException.h"
#include "core/state/LoadNotifier.h"
#include "features/ai/data/AiRepository.h"
#include "features/ai/domain/AiState.h"
#include "features/ai/presentation/providers/AiListModels.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <optional>

namespace morvane {

// The learner's conversations; the only writer of their state. The
// conversations are the model's, in the service's order.
class ConversationListNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(morvane::ConversationListModel *model READ model CONSTANT)
public:
    explicit ConversationListNotifier(AiRepository &repository);

    const Loadable<RowsInModel> &state() const { return m_state.get(); }
    Kind kind() const override { return m_state.kind(); }
    QString message() const override { return m_state.message(); }
    int count() const { return kind() == Loaded ? m_model.rowCount() : 0; }
    ConversationListModel *model() { return &m_model; }

    // Refused while a load runs.
    QCoro::Task<void> loadConversations();
    Q_INVOKABLE void load() { loadConversations(); }
    // None on any failure; a loaded list gets the new one first.
    QCoro::Task<std::optional<AiConversation>> createConversation(qint64 questionId, QString title);
    // False on any failure; a loaded list loses every entry of the id.
    QCoro::Task<bool> deleteConversation(QString id);

protected:
    void build() override;

private:
    AiRepository &m_repository;
    LoadCell<RowsInModel> m_state;
    ConversationListModel m_model;
};

// Today's allowance; once loaded it never shows loading or an error again.
class AiQuotaNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(int dailyLimit READ dailyLimit NOTIFY stateChanged)
    Q_PROPERTY(int used READ used NOTIFY stateChanged)
    Q_PROPERTY(int remaining READ remaining NOTIFY stateChanged)
public:
    explicit AiQuotaNotifier(AiRepository &repository);

    const AiQuotaState &state() const { return m_state.get(); }
    Kind kind() const override { return Kind(m_state->index()); }
    int dailyLimit() const;
    int used() const;
    int remaining() const;

    // No guard: overlapping loads each set their result.
    QCoro::Task<void> loadQuota();
    Q_INVOKABLE void load() { loadQuota(); }
    // One question asked: a loaded quota counts it at once.
    Q_INVOKABLE void consumeOnce();

protected:
    void build() override;

private:
    const AiQuota *loaded() const;

    AiRepository &m_repository;
    StateCell<AiQuotaState> m_state;
};

// One conversation's chat, kept for the life of the scope (sign-out clears
// it): a conversation opened again shows its messages at once.
class ChatNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(QString conversationId READ conversationId CONSTANT)
    Q_PROPERTY(bool isSending READ isSending NOTIFY stateChanged)
    // The loaded conversation's title, else empty.
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(morvane::ChatMessageModel *model READ model CONSTANT)
public:
    ChatNotifier(AiRepository &repository, QString conversationId);

    const ChatState &state() const { return m_state.get(); }
    QString conversationId() const { return m_conversationId; }
    Kind kind() const override { return Kind(m_state->index()); }
    bool isSending() const;
    QString title() const;
    QString message() const override;
    int count() const;
    ChatMessageModel *model() { return &m_model; }
    // The message of that id, if shown.
    std::optional<AiMessage> messageById(const QString &id) const;

    QCoro::Task<void> loadConversation(bool forceRefresh = false);
    Q_INVOKABLE void load(bool forceRefresh = false) { loadConversation(forceRefresh); }
    // Never throws: the placeholder shows while the reply is awaited and
    // goes in every case.
    QCoro::Task<ChatSendResult> sendMessage(QString content, std::optional<QString> code = std::nullopt,
                                            std::optional<QString> codeLang = std::nullopt,
                                            std::optional<qint64> questionId = std::nullopt);

    static std::optional<ApiException> extractApiException(const std::exception_ptr &error);

protected:
    void build() override;

private:
    const ChatLoaded *loaded() const { return std::get_if<ChatLoaded>(&m_state.get()); }
    void setState(ChatState state);

    AiRepository &m_repository;
    QString m_conversationId;
    StateCell<ChatState> m_state;
    ChatMessageModel m_model;
};

// Which conversation belongs to which question, in memory only.
class QuestionAiConversationNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
public:
    using Map = QHash<qint64, QString>;

    QuestionAiConversationNotifier();

    const Map &state() const { return m_state.get(); }
    std::optional<QString> getConversationId(qint64 questionId) const;
    // Replaces the map by a copy with the entry set.
    void saveConversationId(qint64 questionId, const QString &conversationId);

protected:
    void build() override;

private:
    StateCell<Map> m_state;
};

} // namespace morvane
