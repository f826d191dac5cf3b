/*
 * Hands out the AI tutor's state objects, each read from the root scope under its holder key and
 * built by a factory lambda when one is needed. The notifiers are built around the repository read
 * from its shared holder. Chats sit under one keyed holder, one per conversation id.
 * conversationForQuestion joins the question-to-conversation map with the conversation list. The
 * QML singleton returns these same objects, each passed through keptByCpp.
 */
#include "features/ai/presentation/providers/AiProviders.h"

#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "features/preferences/presentation/providers/ConfigProviders.h"

namespace morvane {

AiRepository &aiRepositoryProvider()
{
    return readRepository<AiRepository>(aiHolders::repository);
}

ConversationListNotifier &conversationListProvider()
{
    // The repository is resolved before the scope read, so the factory lambda only captures a
    // reference that is already in hand.
    AiRepository &repository = aiRepositoryProvider();
    return RootScope::instance().read<ConversationListNotifier>(
        aiHolders::conversationList, [&] { return std::make_unique<ConversationListNotifier>(repository); });
}

AiQuotaNotifier &aiQuotaProvider()
{
    AiRepository &repository = aiRepositoryProvider();
    return RootScope::instance().read<AiQuotaNotifier>(aiHolders::quota,
                                                       [&] { return std::make_unique<AiQuotaNotifier>(repository); });
}

ChatNotifier &chatProvider(const QString &conversationId)
{
    AiRepository &repository = aiRepositoryProvider();
    // The conversation id is both the key and a constructor argument, so each conversation gets
    // its own ChatNotifier under the one chat holder.
    return RootScope::instance().readKeyed<ChatNotifier>(
        aiHolders::chat, conversationId, [&] { return std::make_unique<ChatNotifier>(repository, conversationId); });
}

QuestionAiConversationNotifier &questionAiConversationProvider()
{
    return RootScope::instance().read<QuestionAiConversationNotifier>(
        aiHolders::questionConversations, [] { return std::make_unique<QuestionAiConversationNotifier>(); });
}

AsyncValue<QStringList> &aiQuickQuestionsProvider()
{
    using Questions = AsyncValue<QStringList>;
    return RootScope::instance().read<Questions>(aiHolders::quickQuestions, [] {
        // The fetch is a coroutine that swallows any exception from the config call and yields an
        // empty list, so a failed fetch looks like no quick questions.
        return std::make_unique<Questions>([]() -> QCoro::Task<QStringList> {
            ConfigRepository &config = configRepositoryProvider();
            try {
                co_return co_await config.getAiQuickQuestions();
            } catch (...) {
                co_return QStringList();
            }
        });
    });
}

QCoro::Task<std::optional<QString>> conversationForQuestion(qint64 questionId, QString title)
{
    QuestionAiConversationNotifier &map = questionAiConversationProvider();
    const std::optional<QString> known = map.getConversationId(questionId);
    // A remembered but empty id counts as unknown, so a new conversation is created for the
    // question.
    if (known && !known->isEmpty())
        co_return known;
    // A sign-out while the conversation is made must not hand it to the next learner.
    const Holder::Ticket ticket = map.ticket();
    const std::optional<AiConversation> created =
        co_await conversationListProvider().createConversation(questionId, title);
    // A ticket that is no longer valid means the session changed during the await, so the new
    // conversation is neither remembered nor returned. A missing reply or an empty id also gives
    // nullopt.
    if (!ticket || !created || created->id.isEmpty())
        co_return std::nullopt;
    map.saveConversationId(questionId, created->id);
    co_return created->id;
}

AiProviders *AiProviders::create(QQmlEngine *, QJSEngine *)
{
    // QML receives the app-wide instance rather than an object built for this engine.
    return appSingleton<AiProviders>();
}

ConversationListNotifier *AiProviders::conversationListProvider() const
{
    return keptByCpp(morvane::conversationListProvider());
}

AiQuotaNotifier *AiProviders::aiQuotaProvider() const
{
    return keptByCpp(morvane::aiQuotaProvider());
}

AsyncHolder *AiProviders::aiQuickQuestionsProvider() const
{
    return keptByCpp(morvane::aiQuickQuestionsProvider());
}

ChatNotifier *AiProviders::chatProvider(const QString &conversationId) const
{
    // Q_INVOKABLE because the conversation id is an argument, which a CONSTANT property cannot
    // take.
    return keptByCpp(morvane::chatProvider(conversationId));
}

} // namespace morvane
