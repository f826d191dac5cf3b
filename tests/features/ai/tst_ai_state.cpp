/*
 * Tests the AI tutor's state holders, reached through provider functions, against the scripted
 * fake service. It covers the conversation list, the quota, one chat per conversation id, and the
 * map from question to conversation. Each test builds a TestEnvironment, scripts replies and
 * awaits notifier calls. It then checks the state kind, the list or message models, and the
 * recorded requests. Delayed replies keep calls overlapping, so the tests can check refusals while
 * loading, which of two loads wins, and what sign-out does to work still in flight.
 */
#include "support/TestEnvironment.h"

#include "core/network/RequestError.h"
#include "core/state/RootScope.h"
#include "features/ai/presentation/providers/AiProviders.h"

#include <QSignalSpy>
#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

const QString conversationsPath = QStringLiteral("/api/v1/ai/conversations");
const QString detailPath = QStringLiteral("/api/v1/ai/conversations/detail");
const QString messagePath = QStringLiteral("/api/v1/ai/message");
const QString quotaPath = QStringLiteral("/api/v1/ai/quota");

// A chat loaded from this reply holds m1 and m2, and the send tests expect new ids to follow them.
const QByteArray detailJson =
    R"({"conversation":{"conversationId":"c1","title":"两数之和"},"messages":[{"id":"m1","role":"user","content":"怎么做？"},{"id":"m2","role":"assistant","content":"**提示**"}]})";
// The ids m3 and m4 from this reply replace the placeholder after a successful send.
const QByteArray replyJson =
    R"({"userMessage":{"id":"m3","content":"为什么超时？"},"assistantMessage":{"id":"m4","content":"因为……"}})";

// Reads ids from the chat's state, giving an empty list unless the chat is loaded. modelIds reads
// the same ids through the item model, so comparing the two checks that they stay in step.
QStringList idsOf(const ChatNotifier &chat)
{
    QStringList ids;
    if (const auto *loaded = std::get_if<ChatLoaded>(&chat.state())) {
        for (const AiMessage &message : loaded->messages)
            ids << message.id;
    }
    return ids;
}

QStringList modelIds(ChatNotifier &chat)
{
    QStringList ids;
    for (int row = 0; row < chat.model()->rowCount(); ++row)
        ids << chat.model()->index(row).data(ChatMessageModel::MessageIdRole).toString();
    return ids;
}

QStringList listIds(ConversationListNotifier &list)
{
    QStringList ids;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        ids << list.model()->at(row).id;
    return ids;
}

} // namespace

class AiStateTest : public QObject
{
    Q_OBJECT
private slots:
    void listLoadsOnceAtATimeAndEditsOnlyLoaded()
    {
        TestEnvironment env;
        env.service().on("GET", conversationsPath,
                         ScriptedReply::ok(R"({"list":[{"conversationId":"c1"}]})").afterMs(200));
        env.service().on("POST", conversationsPath, ScriptedReply::ok(R"({"conversationId":"c2"})"));
        ConversationListNotifier &list = conversationListProvider();
        // A fresh list stays Initial until something loads it.
        QCOMPARE(list.kind(), ConversationListNotifier::Initial);
        // The GET reply is delayed 200 ms, so the load is still running while the next calls are
        // made.
        auto loading = list.loadConversations();
        list.load(); // refused while loading
        QCOMPARE(list.kind(), ConversationListNotifier::Loading);
        // Created while loading: returned, but the load's result stands.
        const std::optional<AiConversation> early = await(list.createConversation(101, "两数之和"));
        QCOMPARE(early->id, QString("c2"));
        // Counting only GET requests shows that the refused load() sent nothing.
        await(std::move(loading));
        int loads = 0;
        for (const RecordedRequest &request : env.service().requestsTo(conversationsPath))
            loads += request.method == QLatin1String("GET");
        QCOMPARE(loads, 1);
        QCOMPARE(listIds(list), QStringList{"c1"});

        // A conversation created after the load goes to the front of the list.
        QVERIFY(await(list.createConversation(102, "x")));
        QCOMPARE(listIds(list), (QStringList{"c2", "c1"}));
        QCOMPARE(list.model()->rowCount(), 2);

        env.service().on("DELETE", conversationsPath, ScriptedReply::ok("null"));
        // Deleting an id that is not in the list still succeeds and leaves the list alone.
        QVERIFY(await(list.deleteConversation("nope")));
        QCOMPARE(listIds(list), (QStringList{"c2", "c1"}));
        QVERIFY(await(list.deleteConversation("c2")));
        QCOMPARE(listIds(list), QStringList{"c1"});
        QCOMPARE(list.model()->rowCount(), 1);

        // Failures give none / false and change nothing; so does a created
        // conversation without an id.
        env.service().on("POST", conversationsPath, ScriptedReply::ok(R"({"title":"无编号"})"));
        QVERIFY(!await(list.createConversation(103, "y")));
        QCOMPARE(listIds(list), QStringList{"c1"});
        QCOMPARE(list.model()->rowCount(), 1);
        env.service().on("POST", conversationsPath, ScriptedReply::failure(500, "服务器错误", 500));
        env.service().on("DELETE", conversationsPath, ScriptedReply::failure(500, "服务器错误", 500));
        QVERIFY(!await(list.createConversation(103, "y")));
        QVERIFY(!await(list.deleteConversation("c1")));
        QCOMPARE(listIds(list), QStringList{"c1"});

        // A failed load moves to Error and keeps the service's message.
        env.service().on("GET", conversationsPath, ScriptedReply::failure(1, "列表不可用"));
        await(list.loadConversations());
        QCOMPARE(list.kind(), ConversationListNotifier::Error);
        QCOMPARE(list.message(), QString("列表不可用"));
    }

    void quotaKeepsLoadedAndCountsOnce()
    {
        TestEnvironment env;
        AiQuotaNotifier &quota = aiQuotaProvider();
        quota.consumeOnce(); // nothing to count yet
        QCOMPARE(quota.kind(), AiQuotaNotifier::Initial);
        env.service().on("GET", quotaPath, ScriptedReply::failure(500, "x", 500));
        await(quota.loadQuota());
        QCOMPARE(quota.kind(), AiQuotaNotifier::Error);

        env.service().on("GET", quotaPath, ScriptedReply::ok(R"({"dailyLimit":6,"used":6,"remaining":0})"));
        await(quota.loadQuota());
        // With nothing remaining, remaining stays at zero, but the use is still counted: 6 becomes
        // 7.
        quota.consumeOnce();
        QCOMPARE(quota.remaining(), 0);
        QCOMPARE(quota.used(), 7);

        // Once loaded: no loading state, and a failed reload keeps it.
        QSignalSpy changes(&quota, &Holder::stateChanged);
        env.service().on("GET", quotaPath, ScriptedReply::failure(500, "x", 500));
        await(quota.loadQuota());
        // No change signal means neither a loading state nor the error was published.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(quota.kind(), AiQuotaNotifier::Loaded);

        // Overlapping loads: the last to finish wins.
        env.service().onSequence(
            "GET", quotaPath,
            {ScriptedReply::ok(R"({"remaining":1})").afterMs(300), ScriptedReply::ok(R"({"remaining":2})")});
        // The first reply is delayed 300 ms, so the second load finishes first with 2. The slow
        // load then overwrites it with 1.
        auto slow = quota.loadQuota();
        await(quota.loadQuota());
        QCOMPARE(quota.remaining(), 2);
        await(std::move(slow));
        QCOMPARE(quota.remaining(), 1);
    }

    void sendGuardsInOrder()
    {
        TestEnvironment env;
        ChatNotifier &chat = chatProvider("c1");
        // Before the chat is loaded, a send is refused with a message and nothing is sent.
        ChatSendResult result = await(chat.sendMessage("早"));
        QVERIFY(!result.success);
        QCOMPARE(result.message, std::optional<QString>("对话尚未加载完成"));
        QCOMPARE(env.service().countOf(messagePath), 0);

        env.service().on("GET", detailPath, ScriptedReply::ok(detailJson));
        // The send reply is delayed, so the send is still pending during the checks that follow.
        env.service().on("POST", messagePath, ScriptedReply::ok(replyJson).afterMs(300));
        await(chat.loadConversation());
        QCOMPARE(chat.title(), QString("两数之和"));
        QSignalSpy inserted(chat.model(), &QAbstractItemModel::rowsInserted);
        auto first = chat.sendMessage("为什么超时？", QString("print(1)"), QString("Python"), 101);
        // The placeholder shows at once, as one more row.
        QVERIFY(chat.isSending());
        QCOMPARE(idsOf(chat), (QStringList{"m1", "m2", "temp"}));
        QCOMPARE(modelIds(chat), idsOf(chat));
        QCOMPARE(inserted.count(), 1);
        // A second send while one is pending is refused and adds no placeholder.
        result = await(chat.sendMessage("再问"));
        QCOMPARE(result.message, std::optional<QString>("AI 正在回复中，请稍候"));
        QCOMPARE(idsOf(chat), (QStringList{"m1", "m2", "temp"}));
        result = await(std::move(first));
        QVERIFY(result.success);
        QVERIFY(!chat.isSending());
        // On success the placeholder is replaced by the server's user and assistant messages.
        QCOMPARE(idsOf(chat), (QStringList{"m1", "m2", "m3", "m4"}));
        QCOMPARE(modelIds(chat), idsOf(chat));
        QCOMPARE(env.service().countOf(messagePath), 1);
        const json::object body = json::parse(env.service().requestsTo(messagePath).at(0).body)->as_object();
        QCOMPARE(json::toQString(body.at("conversationId").as_string()), QString("c1"));
        // The optional question id is included in the body.
        QCOMPARE(body.at("questionId").as_int64(), 101);

        // A reload that is not forced keeps the kept messages and sends nothing.
        await(chat.loadConversation());
        // There is still only the one detail request from the first load.
        QCOMPARE(env.service().countOf(detailPath), 1);
    }

    void failedSendRemovesThePlaceholder_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // The quota failure is read from the envelope whether it arrives with status 200 or 429. A
        // 500 with a body that is not JSON gives the status as the code and some non-empty
        // message.
        QTest::newRow("quota envelope") << 200 << QByteArray(R"({"ok":false,"code":429,"msg":"今日次数已用完"})") << 429
                                        << "今日次数已用完";
        QTest::newRow("quota status") << 429 << QByteArray(R"({"ok":false,"code":429,"msg":"今日次数已用完"})") << 429
                                      << "今日次数已用完";
        QTest::newRow("server error") << 500 << QByteArray("oops") << 500 << "";
    }
    void failedSendRemovesThePlaceholder()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestEnvironment env;
        env.service().on("GET", detailPath, ScriptedReply::ok(detailJson));
        env.service().on("POST", messagePath, ScriptedReply::json(body, status));
        ChatNotifier &chat = chatProvider("c1");
        await(chat.loadConversation());
        const ChatSendResult result = await(chat.sendMessage("为什么超时？"));
        QVERIFY(!result.success);
        QCOMPARE(result.code, std::optional<int>(code));
        QVERIFY(result.message && !result.message->isEmpty());
        if (!message.isEmpty())
            QCOMPARE(*result.message, message);
        // The placeholder is gone, leaving only the two loaded messages.
        QCOMPARE(idsOf(chat), (QStringList{"m1", "m2"}));
        QCOMPARE(modelIds(chat), idsOf(chat));
        QVERIFY(!chat.isSending());
    }

    void loadFailuresAndForcedReload()
    {
        TestEnvironment env;
        env.service().on("GET", detailPath, ScriptedReply::failure(404, "对话不存在"));
        ChatNotifier &chat = chatProvider("c1");
        await(chat.loadConversation());
        QCOMPARE(chat.kind(), ChatNotifier::Error);
        QCOMPARE(chat.message(), QString("对话不存在"));
        env.service().on("GET", detailPath, ScriptedReply::ok(detailJson));
        // A load after an error tries the request again.
        await(chat.loadConversation());
        QCOMPARE(chat.kind(), ChatNotifier::Loaded);
        // A forced reload of a loaded chat goes straight to its result.
        QSignalSpy changes(&chat, &Holder::stateChanged);
        env.service().on("GET", detailPath, ScriptedReply::failure(404, "对话不存在"));
        await(chat.loadConversation(true));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(chat.kind(), ChatNotifier::Error);
    }

    void extractApiExceptionOrder()
    {
        // An ApiException inside the client's RequestError is unwrapped, and a bare one is
        // returned as is. Any other exception, or a null pointer, gives none.
        const auto extracted = [](std::exception_ptr error) { return ChatNotifier::extractApiException(error); };
        const ApiException inner(429, "今日次数已用完");
        const auto fromClient = extracted(std::make_exception_ptr(RequestError(RequestOptions{}, std::nullopt, inner)));
        QCOMPARE(fromClient->code(), 429);
        QCOMPARE(fromClient->message(), QString("今日次数已用完"));
        QCOMPARE(extracted(std::make_exception_ptr(ApiException(-2, "网络不可用")))->code(), -2);
        QVERIFY(!extracted(std::make_exception_ptr(std::runtime_error("x"))));
        QVERIFY(!extracted(nullptr));
    }

    void questionMapAndConversationForQuestion()
    {
        TestEnvironment env;
        env.service().on("POST", conversationsPath, ScriptedReply::ok(R"({"conversationId":"c7"})"));
        // The second call for question 101 reuses the remembered id, so only one create request is
        // sent.
        QCOMPARE(await(conversationForQuestion(101, "两数之和")), std::optional<QString>("c7"));
        QCOMPARE(await(conversationForQuestion(101, "两数之和")), std::optional<QString>("c7"));
        QCOMPARE(env.service().countOf(conversationsPath), 1);
        // A conversation without an id is no conversation, and is not remembered.
        env.service().on("POST", conversationsPath, ScriptedReply::ok(R"({"title":"x"})"));
        QVERIFY(!await(conversationForQuestion(102, "x")));
        QVERIFY(!questionAiConversationProvider().getConversationId(102));
        // Saving over an existing entry notifies once and replaces the id.
        QSignalSpy changes(&questionAiConversationProvider(), &Holder::stateChanged);
        questionAiConversationProvider().saveConversationId(101, "c8");
        QCOMPARE(changes.count(), 1);
        QCOMPARE(questionAiConversationProvider().getConversationId(101), std::optional<QString>("c8"));
    }

    void signOutClearsTheLearnersAiState()
    {
        TestEnvironment env;
        env.service().on("GET", quotaPath, ScriptedReply::ok(R"({"remaining":3})"));
        env.service().on("GET", conversationsPath, ScriptedReply::ok(R"({"list":[{"id":"c1"}]})"));
        env.service().on("GET", detailPath, ScriptedReply::ok(detailJson));
        await(aiQuotaProvider().loadQuota());
        await(conversationListProvider().loadConversations());
        await(chatProvider("c1").loadConversation());
        questionAiConversationProvider().saveConversationId(101, "c1");
        // A conversation being made while the learner signs out is not kept.
        env.service().on("POST", conversationsPath, ScriptedReply::ok(R"({"conversationId":"c9"})").afterMs(200));
        // Started before sign-out with a 200 ms delay, so its reply arrives after the state is
        // cleared.
        auto making = conversationForQuestion(102, "x");

        // One call resets every AI holder to Initial and empties their models and the question
        // map.
        RootScope::instance().invalidateLearnerData();
        QCOMPARE(aiQuotaProvider().kind(), AiQuotaNotifier::Initial);
        QCOMPARE(conversationListProvider().kind(), ConversationListNotifier::Initial);
        QCOMPARE(conversationListProvider().model()->rowCount(), 0);
        QCOMPARE(chatProvider("c1").kind(), ChatNotifier::Initial);
        QCOMPARE(chatProvider("c1").model()->rowCount(), 0);
        QVERIFY(questionAiConversationProvider().state().isEmpty());
        // The late reply yields none and adds nothing to the map.
        QVERIFY(!await(std::move(making)));
        QVERIFY(questionAiConversationProvider().state().isEmpty());
    }
};

QTEST_GUILESS_MAIN(AiStateTest)
#include "tst_ai_state.moc"
