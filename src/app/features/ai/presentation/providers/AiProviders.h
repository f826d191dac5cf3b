#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/HolderKey.h"
#include "features/ai/data/AiRepository.h"
#include "features/ai/presentation/providers/AiNotifiers.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

// The quota, the list and the question map are the session's own first
// three; every chat is one learner's too, so sign-out clears them all.
namespace aiHolders {
inline constexpr HolderKey repository = HolderKey::shared("aiRepositoryProvider");
inline constexpr HolderKey quota = HolderKey::learner("aiQuotaProvider", 0);
inline constexpr HolderKey conversationList = HolderKey::learner("conversationListProvider", 1);
inline constexpr HolderKey questionConversations = HolderKey::learner("questionAiConversationProvider", 2);
inline constexpr HolderKey chat = HolderKey::learner("chatProvider");
inline constexpr HolderKey quickQuestions = HolderKey::shared("aiQuickQuestionsProvider");
} // namespace aiHolders

AiRepository &aiRepositoryProvider();
ConversationListNotifier &conversationListProvider();
AiQuotaNotifier &aiQuotaProvider();
ChatNotifier &chatProvider(const QString &conversationId);
QuestionAiConversationNotifier &questionAiConversationProvider();
// The chat's quick questions, fetched once per run; a failure gives none.
AsyncValue<QStringList> &aiQuickQuestionsProvider();

// The question's conversation: the one remembered for it, else a new one
// titled after the question, remembered when it has an id. None when no
// conversation could be had.
QCoro::Task<std::optional<QString>> conversationForQuestion(qint64 questionId, QString title);

// The AI tutor's holders for QML.
class AiProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::ConversationListNotifier *conversationListProvider READ conversationListProvider CONSTANT)
    Q_PROPERTY(morvane::AiQuotaNotifier *aiQuotaProvider READ aiQuotaProvider CONSTANT)
    Q_PROPERTY(morvane::AsyncHolder *aiQuickQuestionsProvider READ aiQuickQuestionsProvider CONSTANT)
public:
    using QObject::QObject;
    static AiProviders *create(QQmlEngine *, QJSEngine *);

    ConversationListNotifier *conversationListProvider() const;
    AiQuotaNotifier *aiQuotaProvider() const;
    AsyncHolder *aiQuickQuestionsProvider() const;
    Q_INVOKABLE morvane::ChatNotifier *chatProvider(const QString &conversationId) const;
};

} // namespace morvane
