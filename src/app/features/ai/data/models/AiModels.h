#pragma once

#include "core/json/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace morvane {

// The kind of a conversation.
struct AiScene
{
    enum Value { questionHelp, codeReview, general };

    // Exact, case-sensitive wire values; anything else is a general conversation.
    static Value fromString(const QString &text);
    static QString wireValue(Value scene);
    static QString label(Value scene);
};

struct MessageRole
{
    enum Value { user, assistant, system };

    // The wire value is the member's name; anything else is a user message.
    static Value fromString(const QString &text);
    static QString wireValue(Value role);
};

// Only non-empty date text is a date; a number (epoch milliseconds too) is not.
std::optional<QDateTime> parseDateTime(const json::value *value);

struct AiMessage
{
    // Reserved for the message being sent.
    static inline const QString tempId = QStringLiteral("temp");

    QString id;
    QString conversationId;
    MessageRole::Value role = MessageRole::user;
    QString content;
    QDateTime createdAt;

    bool isTemp() const { return id == tempId; }

    // The keys read as text must hold text or null; the ids take any value.
    static AiMessage fromJson(const json::object &o);
    static AiMessage tempUser(const QString &content, const QString &conversationId);
    json::object toJson() const;
};

struct AiConversation
{
    QString id;
    QString title;
    AiScene::Value scene = AiScene::general;
    std::optional<qint64> questionId;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    qint64 messageCount = 0;
    std::optional<AiMessage> lastMessage;

    static AiConversation fromJson(const json::object &o);
    json::object toJson() const;
};

// The signed-in learner's daily allowance.
struct AiQuota
{
    qint64 dailyLimit = 10;
    qint64 used = 0;
    qint64 remaining = 0;
    QString vipLevel = QStringLiteral("FREE");
    std::optional<QDateTime> resetAt;

    static AiQuota fromJson(const json::object &o);
    AiQuota copyWith(qint64 newRemaining, qint64 newUsed) const;
};

struct ConversationDetail
{
    AiConversation conversation;
    QList<AiMessage> messages; // in the order of display
};

struct AiMessageResponse
{
    AiMessage userMessage;
    AiMessage assistantMessage;
};

} // namespace morvane
