/*
 * Tests the AI tutor's data layer in two parts. The first covers the JSON readers and writer for
 * conversations, messages and quotas: literal JSON checks field fallbacks, how numbers are
 * truncated, and which type mismatches throw json::JsonTypeError. The second covers repository
 * calls against the scripted fake service: each test scripts a reply per method and path through
 * TestEnvironment and awaits the call. It then inspects both the result and the recorded request,
 * including query values, body keys in the order they were written, and per-call timeouts.
 */
#include "support/TestEnvironment.h"

#include "core/network/RequestError.h"
#include "features/ai/presentation/providers/AiProviders.h"

#include <QTest>

using namespace morvane;
using namespace morvane::test;

namespace {

// Tests script replies on these paths and look up recorded requests by them, so each must be
// exactly the path the repository calls.
const QString conversationsPath = QStringLiteral("/api/v1/ai/conversations");
const QString detailPath = QStringLiteral("/api/v1/ai/conversations/detail");
const QString messagePath = QStringLiteral("/api/v1/ai/message");
const QString ttsPath = QStringLiteral("/api/v1/ai/tts");
const QString quotaPath = QStringLiteral("/api/v1/ai/quota");

// Dereferences the parse result without a check, so callers must pass only valid JSON object
// literals.
json::object objectOf(const char *text)
{
    return json::parse(QByteArray(text))->as_object();
}

// The keys of a sent JSON body in the order they were written.
QStringList keysOf(const RecordedRequest &request)
{
    QStringList keys;
    const json::value body = *json::parse(request.body);
    for (const auto &entry : body.as_object())
        keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    return keys;
}

json::object bodyOf(const RecordedRequest &request)
{
    return json::parse(request.body)->as_object();
}

// Readers fill a missing or unreadable date with the current time. A one-minute window around now
// tells that fallback apart from a parsed date, in either direction.
bool isRecent(const QDateTime &time)
{
    return qAbs(time.secsTo(QDateTime::currentDateTime())) < 60;
}

} // namespace

class AiRepositoryTest : public QObject
{
    Q_OBJECT
private slots:
    void conversationReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("scene");
        QTest::addColumn<qint64>("questionId"); // -1: none
        QTest::addColumn<qint64>("messageCount");
        QTest::addColumn<bool>("hasLastMessage");
        QTest::newRow("full") << QByteArray(
            R"({"conversationId":"c1","title":"两数之和","scene":"question_help","questionId":101,"messageCount":2,"lastMessage":{"id":"m2","role":"assistant"}})")
                              << "c1"
                              << "两数之和" << int(AiScene::questionHelp) << qint64(101) << qint64(2) << true;
        // A null conversationId falls back to the numeric id, read as text. A null title, scene,
        // question id or count takes its default, and a lastMessage that is not an object counts
        // as absent.
        QTest::newRow("id fallback, nulls") << QByteArray(
            R"({"conversationId":null,"id":7,"title":null,"scene":null,"questionId":null,"messageCount":null,"lastMessage":"x"})")
                                            << "7"
                                            << "新对话" << int(AiScene::general) << qint64(-1) << qint64(0) << false;
        // Scene names are matched by case, so the upper-case value falls back to general, and with
        // no id at all the id is empty. questionId 101.9 is truncated to 101, and messageCount
        // accepts 3.0 but, as strictTypesFail shows, rejects 2.5.
        QTest::newRow("capital scene, fractions")
            << QByteArray(R"({"scene":"QUESTION_HELP","questionId":101.9,"messageCount":3.0})") << ""
            << "新对话" << int(AiScene::general) << qint64(101) << qint64(3) << false;
        QTest::newRow("code review") << QByteArray(R"({"id":"x","scene":"code_review"})") << "x"
                                     << "新对话" << int(AiScene::codeReview) << qint64(-1) << qint64(0) << false;
    }
    void conversationReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, questionId);
        // QTEST compares a value against the named data column, so only questionId, which needs
        // value_or first, is fetched here.
        const AiConversation conversation = AiConversation::fromJson(json::parse(json)->as_object());
        QTEST(conversation.id, "id");
        QTEST(conversation.title, "title");
        QTEST(int(conversation.scene), "scene");
        QCOMPARE(conversation.questionId.value_or(-1), questionId);
        QTEST(conversation.messageCount, "messageCount");
        QTEST(conversation.lastMessage.has_value(), "hasLastMessage");
        // A missing createdAt becomes now, while a missing updatedAt stays empty.
        QVERIFY(isRecent(conversation.createdAt));
        QVERIFY(!conversation.updatedAt);
    }

    // Keys read as text or numbers fail the whole reading on another JSON type.
    void strictTypesFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("title number") << QByteArray(R"({"title":5})");
        QTest::newRow("scene object") << QByteArray(R"({"scene":{}})");
        QTest::newRow("questionId text") << QByteArray(R"({"questionId":"101"})");
        QTest::newRow("messageCount fraction") << QByteArray(R"({"messageCount":2.5})");
        QTest::newRow("messageCount text") << QByteArray(R"({"messageCount":"2"})");
        // A number beyond the 64-bit range throws instead of being clamped.
        QTest::newRow("messageCount past 64 bits") << QByteArray(R"({"messageCount":8.9e110})");
        // Strictness reaches into the nested last message: a numeric content fails the whole
        // conversation.
        QTest::newRow("last message content") << QByteArray(R"({"lastMessage":{"content":1}})");
    }
    void strictTypesFail()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AiConversation::fromJson(json::parse(json)->as_object()));
    }

    void messageAndQuotaReading()
    {
        const AiMessage message = AiMessage::fromJson(
            objectOf(R"({"id":12,"sessionId":"s1","role":"bot","content":null,"createdAt":1714550400000})"));
        // The numeric id is read as text, and sessionId stands in for the conversation id. An
        // unknown role falls back to user, and null content becomes an empty string.
        QCOMPARE(message.id, QString("12"));
        QCOMPARE(message.conversationId, QString("s1"));
        QCOMPARE(message.role, MessageRole::user);
        QCOMPARE(message.content, QString());
        QVERIFY(isRecent(message.createdAt)); // milliseconds are not a date
        const AiMessage dated = AiMessage::fromJson(objectOf(
            R"({"conversationId":"c1","sessionId":"s1","role":"assistant","createdAt":"2024-05-01T10:00:00+08:00"})"));
        // When both keys are present, conversationId wins over sessionId.
        QCOMPARE(dated.conversationId, QString("c1"));
        QCOMPARE(dated.role, MessageRole::assistant);
        // The date is converted to UTC: ten o'clock at +08:00 becomes 02:00 UTC.
        QCOMPARE(dated.createdAt, QDateTime(QDate(2024, 5, 1), QTime(2, 0), Qt::UTC));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AiMessage::fromJson(objectOf(R"({"role":1})")));

        // An empty object gives the defaults: a daily limit of 10, nothing remaining, and the FREE
        // level.
        const AiQuota defaults = AiQuota::fromJson({});
        QCOMPARE(defaults.dailyLimit, 10);
        QCOMPARE(defaults.remaining, 0);
        QCOMPARE(defaults.vipLevel, QString("FREE"));
        // Numbers here are truncated toward zero, so 6.0 becomes 6 and 2.7 becomes 2, and an
        // unreadable resetAt becomes none. Text where a number belongs, or a number where text
        // belongs, still throws.
        const AiQuota quota =
            AiQuota::fromJson(objectOf(R"({"dailyLimit":6.0,"used":2.7,"remaining":4,"resetAt":"x"})"));
        QCOMPARE(quota.dailyLimit, 6);
        QCOMPARE(quota.used, 2);
        QVERIFY(!quota.resetAt);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AiQuota::fromJson(objectOf(R"({"used":"3"})")));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AiQuota::fromJson(objectOf(R"({"vipLevel":1})")));
    }

    void writesBackAsJson()
    {
        AiConversation conversation = AiConversation::fromJson(
            objectOf(R"({"id":"c1","scene":"code_review","createdAt":"2024-05-01T10:00:00Z"})"));
        // toJson writes the id under conversationId and writes absent optionals as explicit nulls.
        // Reading the result back restores the same creation date and scene.
        const json::object written = conversation.toJson();
        QCOMPARE(json::toQString(written.at("conversationId").as_string()), QString("c1"));
        QCOMPARE(json::toQString(written.at("scene").as_string()), QString("code_review"));
        QVERIFY(written.at("questionId").is_null());
        QVERIFY(written.at("updatedAt").is_null());
        const AiConversation again = AiConversation::fromJson(written);
        QCOMPARE(again.createdAt, conversation.createdAt);
        QCOMPARE(again.scene, AiScene::codeReview);
    }

    void listAndDetail()
    {
        TestEnvironment env;
        AiRepository &repository = aiRepositoryProvider();
        // List entries that are not objects are skipped, so the four entries give two
        // conversations.
        env.service().on("GET", conversationsPath,
                         ScriptedReply::ok(R"({"list":[{"conversationId":"c1"},3,"x",{"id":"c2"}]})"));
        const QList<AiConversation> list = await(repository.getConversations());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).id, QString("c2"));
        // The call with no arguments asks for page 1 with a page size of 20.
        const RecordedRequest sent = env.service().requestsTo(conversationsPath).at(0);
        QCOMPARE(sent.queryValue("page"), QString("1"));
        QCOMPARE(sent.queryValue("pageSize"), QString("20"));
        // A bare array, instead of an object with a list key, gives an empty list rather than an
        // error.
        env.service().on("GET", conversationsPath, ScriptedReply::ok(R"([{"conversationId":"c1"}])"));
        QVERIFY(await(repository.getConversations()).isEmpty());

        // Scripts a detail reply around the given conversation JSON and requests c9. It returns
        // the id the detail ended with, or a marker if the message entry that is not an object was
        // kept.
        const auto detailId = [&](const QByteArray &conversation) {
            env.service().on("GET", detailPath,
                             ScriptedReply::ok(R"({"conversation":)" + conversation
                                               + R"(,"messages":[{"id":"m1","content":"怎么做？"},1]})"));
            const ConversationDetail detail = await(repository.getConversationDetail("c9"));
            if (detail.messages.size() != 1)
                return QStringLiteral("messages?");
            return detail.conversation.id;
        };
        // With no id in the reply, the requested id c9 is used.
        QCOMPARE(detailId(R"({"title":"两数之和"})"), QString("c9"));
        QCOMPARE(detailId(R"({"conversationId":"c1"})"), QString("c1"));
        QCOMPARE(detailId(R"({"id":"c2"})"), QString("c9")); // the requested id is present, so "id" is not read
        // The service's own id, when null or empty, never empties the chat's.
        QCOMPARE(detailId(R"({"conversationId":null})"), QString("c9"));
        QCOMPARE(detailId(R"({"conversationId":""})"), QString("c9"));
        // A conversation value that is not an object still yields the requested id.
        QCOMPARE(detailId("[]"), QString("c9"));
        QCOMPARE(env.service().requestsTo(detailPath).at(0).queryValue("id"), QString("c9"));
    }

    void createDeleteQuota()
    {
        TestEnvironment env;
        AiRepository &repository = aiRepositoryProvider();
        env.service().on("POST", conversationsPath, ScriptedReply::ok(R"({"conversationId":"c2","title":"两数之和"})"));
        // Creating with a question id sends the question_help scene, the question id and the title
        // in the body.
        QCOMPARE(await(repository.createConversation(101, "两数之和")).id, QString("c2"));
        const json::object body = bodyOf(env.service().requestsTo(conversationsPath).at(0));
        QCOMPARE(json::toQString(body.at("scene").as_string()), QString("question_help"));
        QCOMPARE(body.at("questionId").as_int64(), 101);
        QCOMPARE(json::toQString(body.at("title").as_string()), QString("两数之和"));
        // No data: an empty id, which the question page treats as a failure.
        env.service().on("POST", conversationsPath, ScriptedReply::json(R"({"ok":true})"));
        const AiConversation empty = await(repository.createConversation(101, "x"));
        QCOMPARE(empty.id, QString());
        // The missing title gets the same fallback the reader uses.
        QCOMPARE(empty.title, QString("新对话"));

        // Delete sends the id as a query value with an empty body, and an empty array is an
        // acceptable reply.
        env.service().on("DELETE", conversationsPath, ScriptedReply::json("[]"));
        await(repository.deleteConversation("c2"));
        const RecordedRequest deleted = env.service().requestsTo(conversationsPath).last();
        QCOMPARE(deleted.method, QString("DELETE"));
        QCOMPARE(deleted.queryValue("id"), QString("c2"));
        QVERIFY(deleted.body.isEmpty());

        // A quota reply that is not an object gives the defaults. An object with a mistyped field
        // throws through await.
        env.service().on("GET", quotaPath, ScriptedReply::ok(R"("none")"));
        QCOMPARE(await(repository.getQuota()).dailyLimit, 10);
        env.service().on("GET", quotaPath, ScriptedReply::ok(R"({"remaining":"7"})"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, await(repository.getQuota()));
    }

    // The question id, language and code are sent only when given. The language is trimmed, the
    // code is sent verbatim, and either is dropped when it is blank after trimming. keys lists the
    // body keys in their expected order.
    void messageBody_data()
    {
        QTest::addColumn<QVariant>("questionId");
        QTest::addColumn<QVariant>("language");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("sentLanguage");
        QTest::addColumn<QString>("sentCode");
        QTest::newRow("no context") << QVariant() << QVariant() << QVariant()
                                    << QStringList{"conversationId", "content"} << ""
                                    << "";
        QTest::newRow("full context") << QVariant(101) << QVariant(" Python ") << QVariant("  print(1)\n")
                                      << QStringList{"conversationId", "content", "questionId", "code_lang", "code"}
                                      << "Python"
                                      << "  print(1)\n";
        QTest::newRow("blank code and language") << QVariant(101) << QVariant("  ") << QVariant(" \n\t")
                                                 << QStringList{"conversationId", "content", "questionId"} << ""
                                                 << "";
    }
    void messageBody()
    {
        QFETCH(QVariant, questionId);
        QFETCH(QVariant, language);
        QFETCH(QVariant, code);
        TestEnvironment env;
        env.service().on(
            "POST", messagePath,
            ScriptedReply::ok(R"({"userMessage":{"id":"m3"},"assistantMessage":{"id":"m4","content":"因为……"}})"));
        // An invalid QVariant in a cell means the argument is left out.
        const auto optionalText = [](const QVariant &v) {
            return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        };
        const AiMessageResponse reply = await(aiRepositoryProvider().sendMessage(
            "c1", " 为什么超时？", questionId.isValid() ? std::optional<qint64>(questionId.toInt()) : std::nullopt,
            optionalText(language), optionalText(code)));
        const RecordedRequest sent = env.service().requestsTo(messagePath).at(0);
        QTEST(keysOf(sent), "keys");
        const json::object body = bodyOf(sent);
        // The content is sent untrimmed, leading space included, unlike the language.
        QCOMPARE(json::toQString(body.at("content").as_string()), QString(" 为什么超时？"));
        // An absent key reads as empty text, which matches the empty expected values of the rows
        // that drop it.
        QTEST(json::textOf(json::field(body, "code_lang")).value_or(QString()), "sentLanguage");
        QTEST(json::textOf(json::field(body, "code")).value_or(QString()), "sentCode");
        // The reply's user object lacks role and content: the sent ones stand.
        QCOMPARE(reply.userMessage.id, QString("m3"));
        QCOMPARE(reply.userMessage.content, QString(" 为什么超时？"));
        QCOMPARE(reply.userMessage.conversationId, QString("c1"));
        QCOMPARE(reply.assistantMessage.role, MessageRole::assistant);
        QCOMPARE(reply.assistantMessage.content, QString("因为……"));
    }

    void messageReplyFallbacks()
    {
        TestEnvironment env;
        env.service().on(
            "POST", messagePath,
            ScriptedReply::ok(R"({"assistantMessage":null,"aiMessage":{"id":"m4","role":"user","content":"答"}})"));
        AiMessageResponse reply = await(aiRepositoryProvider().sendMessage("c1", "问"));
        // A null assistantMessage falls back to aiMessage.
        QCOMPARE(reply.assistantMessage.id, QString("m4"));
        QCOMPARE(reply.assistantMessage.role, MessageRole::user); // the reply's values win
        // With no userMessage in the reply, the user message has no id but keeps the content that
        // was sent.
        QCOMPARE(reply.userMessage.id, QString());
        QCOMPARE(reply.userMessage.content, QString("问"));
        // A reply that is not an object still gives an assistant message, empty but tied to the
        // conversation that was sent.
        env.service().on("POST", messagePath, ScriptedReply::json("[]"));
        reply = await(aiRepositoryProvider().sendMessage("c1", "问"));
        QCOMPARE(reply.assistantMessage.content, QString());
        QCOMPARE(reply.assistantMessage.conversationId, QString("c1"));
    }

    void ttsAddress()
    {
        TestEnvironment env;
        env.service().on("POST", ttsPath, ScriptedReply::ok("{\"url\":\"  http://127.0.0.1/res/tts.wav \\n\"}"));
        // Text that is blank after trimming gives an empty address without calling the service, as
        // the zero count shows.
        QCOMPARE(await(aiRepositoryProvider().getTtsUrl("  \n ")), QString());
        QCOMPARE(env.service().countOf(ttsPath), 0);
        // The text is trimmed before it is sent, and the returned address is trimmed as well.
        QCOMPARE(await(aiRepositoryProvider().getTtsUrl("  你好 ")), QString("http://127.0.0.1/res/tts.wav"));
        QCOMPARE(json::toQString(bodyOf(env.service().requestsTo(ttsPath).at(0)).at("text").as_string()),
                 QString("你好"));
        // A reply without a url gives an empty address.
        env.service().on("POST", ttsPath, ScriptedReply::ok("{}"));
        QCOMPARE(await(aiRepositoryProvider().getTtsUrl("你好")), QString());
    }

    // The tutor's two slow calls wait longer than the client's receive
    // timeout, and give up at their own.
    void slowCallsTakeTheirOwnTimeouts()
    {
        TestEnvironment env;
        // The client's last timeout, 200 ms, is shorter than the 500 ms delay on both scripted
        // replies. These calls succeed only because the repository applies its own longer timeouts
        // to them.
        env.client().setTimeouts({1000, 1000, 200});
        env.service().on("POST", messagePath, ScriptedReply::ok("{}").afterMs(500));
        env.service().on("POST", ttsPath, ScriptedReply::ok(R"({"url":"u"})").afterMs(500));
        AiRepository defaults(env.client());
        await(defaults.sendMessage("c1", "问"));
        QCOMPARE(await(defaults.getTtsUrl("你好")), QString("u"));

        // With 300 ms among this repository's timeouts, both slow calls give up before their 500
        // ms replies arrive.
        AiRepository shortened(env.client(), {1000, 300, 1000, 300});
        for (int i = 0; i < 2; ++i) {
            try {
                if (i == 0)
                    await(shortened.sendMessage("c1", "问"));
                else
                    await(shortened.getTtsUrl("你好"));
                QFAIL("a reply later than the receive timeout arrived");
            } catch (const RequestError &error) {
                // A timeout surfaces as a RequestError whose ApiException carries timeoutCode.
                QCOMPARE(error.apiException().code(), ApiException::timeoutCode);
            }
        }
        // Every other call keeps the client's own.
        env.service().on("GET", quotaPath, ScriptedReply::ok("{}").afterMs(500));
        // Against the client's 200 ms, the 500 ms quota reply arrives too late.
        QVERIFY_THROWS_EXCEPTION(RequestError, await(defaults.getQuota()));
    }
};

QTEST_GUILESS_MAIN(AiRepositoryTest)
#include "tst_ai_repository.moc"
