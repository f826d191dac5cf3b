/*
 * Holds the AI feature's view states as variants. The quota and the chat each move through
 * initial, loading, loaded or error, and only the loaded alternatives and the chat error carry
 * data.
 */
#pragma once

#include "features/ai/data/models/AiModels.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace morvane {

struct AiQuotaInitial
{
};
struct AiQuotaLoading
{
};
struct AiQuotaLoaded
{
    AiQuota quota;
};
struct AiQuotaError
{
};
using AiQuotaState = std::variant<AiQuotaInitial, AiQuotaLoading, AiQuotaLoaded, AiQuotaError>;

struct ChatInitial
{
};
struct ChatLoading
{
};
struct ChatLoaded
{
    AiConversation conversation;
    QList<AiMessage> messages; // top to bottom
    bool isSending = false;

    // Builds a new state on the same conversation; the caller passes the whole message list and
    // the new flag.
    ChatLoaded copyWith(bool sending, QList<AiMessage> list) const { return {conversation, std::move(list), sending}; }
};
struct ChatError
{
    QString message;
};
using ChatState = std::variant<ChatInitial, ChatLoading, ChatLoaded, ChatError>;

// The outcome of one send.
struct ChatSendResult
{
    bool success = false;
    // Set when a send fails; 429 is the one value the chat page treats on its own.
    std::optional<int> code;
    std::optional<QString> message;
};

} // namespace morvane
