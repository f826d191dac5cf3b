/*
 * Serves the demo's AI tutor endpoints over the fake service. learnerOf is the single way into
 * per-account state: on first use it creates a Learner seeded with sample conversations, and it
 * resets the day's quota when the date changes. Every handler goes through it. Sending a message
 * looks up the conversation, checks and spends one unit of quota, then appends a question and an
 * answer that replyTo builds from templates. One counter in AiState names conversations, messages
 * and speech files alike, and every speech URL handed out serves the same generated chime.
 */
#include "DemoAuth.h"
#include "DemoCatalog.h"
#include "DemoReplies.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

#include <cmath>

// The AI tutor of the demo: conversations per learner, a small tutor that
// answers from the question and code it is sent, a daily quota that runs
// out, and speech as a short tone the demo makes itself.
namespace morvane::demo {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

// Questions a day by membership level; the demo learner is VIP.
int dailyLimitOf(const QString &vipLevel)
{
    // Any level other than SVIP or VIP, empty included, gets 3.
    if (vipLevel == QLatin1String("SVIP"))
        return 100;
    if (vipLevel == QLatin1String("VIP"))
        return 6;
    return 3;
}

struct Message
{
    QString id;
    QString role;
    QString content;
    QDateTime createdAt;
};

struct Conversation
{
    QString id;
    QString title;
    QString scene;
    int questionId = 0; // 0: none
    QDateTime createdAt;
    QDateTime updatedAt; // invalid: never updated
    QList<Message> messages;
};

struct Learner
{
    QList<Conversation> conversations;
    // The day that used belongs to. learnerOf zeroes used when this differs from today, which
    // includes the first time, while it is still invalid.
    QDate quotaDay;
    int used = 0;
};

struct AiState
{
    QHash<int, Learner> learners;
    // One counter for every id and speech file name, so ids never repeat across kinds but are not
    // consecutive within one kind.
    int nextId = 1;
};

AiState &state()
{
    static AiState instance;
    return instance;
}

QString stamp(const QDateTime &time)
{
    // Renders in the +08:00 offset whatever the local zone; an invalid time becomes an empty
    // string.
    return time.isValid() ? time.toOffsetFromUtc(8 * 3600).toString(Qt::ISODate) : QString();
}

QString newId(const char *prefix)
{
    // On a fresh process, the first learner's samples take c1, m2, m3, c4 and so on, because the
    // elements of a braced list are evaluated left to right.
    return QLatin1String(prefix) + QString::number(state().nextId++);
}

// The reference code shown names the language it is written in: Python for a
// Python question, C++ for any other.
QString codeAnswer(const QString &title, const QString &language)
{
    // Any language that starts with python once trimmed and lowercased, such as Python3, picks
    // Python; anything else, empty included, picks C++.
    const bool python = language.trimmed().toLower().startsWith(QLatin1String("python"));
    const QString reading = python ? QStringLiteral("`input().split()`") : QStringLiteral("`std::cin`");
    const QString code = python ? QStringLiteral("```python\n"
                                                 "n = int(input())\n"
                                                 "a = list(map(int, input().split()))\n"
                                                 "print(len(a))\n"
                                                 "```")
                                : QStringLiteral("```cpp\n"
                                                 "#include <iostream>\n"
                                                 "#include <vector>\n\n"
                                                 "int main() {\n"
                                                 "    int n = 0;\n"
                                                 "    std::cin >> n;\n"
                                                 "    std::vector<int> a(n);\n"
                                                 "    for (int i = 0; i < n; ++i) std::cin >> a[i];\n"
                                                 "    std::cout << a.size() << std::endl;\n"
                                                 "    return 0;\n"
                                                 "}\n"
                                                 "```");
    // A given title is appended to the heading after a full-width colon. The placeholders take, in
    // order, that title part, the input idiom, the language name and the code block.
    return QStringLiteral("## 代码分析%1\n\n"
                          "你的思路基本正确，可以从下面几点检查：\n\n"
                          "- 读入数据时注意用 %2 一次读完；\n"
                          "- 循环边界写成 `i < n`，不要越界；\n"
                          "- 输出后记得换行。\n\n"
                          "一个 %3 的参考写法（先自己试一试再看哦）：\n\n"
                          "%4\n\n"
                          "> 小提示：先用样例输入手算一遍，再对照程序的输出。")
        .arg(title.isEmpty() ? QString() : QStringLiteral("：") + title, reading,
             python ? QStringLiteral("Python") : QStringLiteral("C++"), code);
}

QString hintAnswer(const QString &title, const QString &question)
{
    // With no title, a fixed phrase stands in; the question is cut to its first 60 characters.
    QString about = title.isEmpty() ? QStringLiteral("这个问题") : QStringLiteral("「%1」").arg(title);
    return QStringLiteral("### 提示\n\n关于%1，我们一步一步来：\n\n"
                          "1. 先读懂题目要求的**输入**和**输出**；\n"
                          "2. 想一想用什么数据结构保存数据，比如 `vector<int>`；\n"
                          "3. 写出最简单的版本，再用样例检查。\n\n"
                          "你问的是：%2\n\n如果把代码发给我，我可以帮你找出哪里需要修改。")
        .arg(about, question.left(60));
}

QString replyTo(const QJsonObject &body)
{
    const int questionId = body.value("questionId").toInt();
    // A questionId that is 0, missing or unknown to the catalog leaves the title empty.
    const DemoQuestion *question = questionId ? demoQuestion(questionId) : nullptr;
    const QString title = question ? question->title : QString();
    const QString content = body.value("content").toString();
    // A code field in the body, either of two Chinese keywords, or #include in the text picks the
    // code answer. Everything else gets the step-by-step hint.
    const bool aboutCode = body.contains("code") || content.contains(QStringLiteral("代码"))
        || content.contains(QStringLiteral("错")) || content.contains(QLatin1String("#include"));
    return aboutCode ? codeAnswer(title, body.value("code_lang").toString()) : hintAnswer(title, content);
}

QJsonObject messageJson(const Message &message, const QString &conversationId)
{
    return QJsonObject{{"id", message.id},
                       {"conversationId", conversationId},
                       {"role", message.role},
                       {"content", message.content},
                       {"createdAt", stamp(message.createdAt)}};
}

QJsonObject conversationJson(const Conversation &conversation)
{
    // A questionId of 0 and a never-updated time both come out as JSON null. lastMessage is
    // present only when the conversation has messages.
    QJsonObject o{
        {"conversationId", conversation.id},
        {"title", conversation.title},
        {"scene", conversation.scene},
        {"questionId", conversation.questionId ? QJsonValue(conversation.questionId) : QJsonValue()},
        {"createdAt", stamp(conversation.createdAt)},
        {"updatedAt", conversation.updatedAt.isValid() ? QJsonValue(stamp(conversation.updatedAt)) : QJsonValue()},
        {"messageCount", int(conversation.messages.size())}};
    if (!conversation.messages.isEmpty())
        o.insert("lastMessage", messageJson(conversation.messages.last(), conversation.id));
    return o;
}

// A few past conversations, so the list shows every kind of time.
QList<Conversation> samples()
{
    // Times are relative to now, so the list always shows a recent conversation, one from over a
    // day ago, one from days ago with no update time, and one with no messages.
    const QDateTime now = QDateTime::currentDateTime();
    const auto pair = [](const QString &question, const QString &answer, const QDateTime &at) {
        return QList<Message>{{newId("m"), QStringLiteral("user"), question, at},
                              {newId("m"), QStringLiteral("assistant"), answer, at.addSecs(5)}};
    };
    QList<Conversation> list;
    list.append({newId("c"), QStringLiteral("循环怎么写"), QStringLiteral("general"), 0, now.addSecs(-3 * 3600),
                 now.addSecs(-90 * 60),
                 pair(QStringLiteral("for 循环和 while 循环有什么区别？"),
                      QStringLiteral("两者都能重复执行代码：\n\n- `for` 适合**次数已知**的循环；\n"
                                     "- `while` 适合**条件决定**何时结束的循环。"),
                      now.addSecs(-90 * 60))});
    list.append({newId("c"), QStringLiteral("帮我看看这段代码"), QStringLiteral("code_review"), 0,
                 now.addSecs(-31 * 3600), now.addSecs(-30 * 3600),
                 pair(QStringLiteral("我的代码哪里错了？"), codeAnswer(QString(), QStringLiteral("C++")),
                      now.addSecs(-30 * 3600))});
    list.append({newId("c"), QStringLiteral("递归的思路"), QStringLiteral("question_help"), 0, now.addDays(-3),
                 QDateTime(),
                 pair(QStringLiteral("递归一定要有终止条件吗？"),
                      QStringLiteral("是的。没有终止条件，递归会一直调用下去，最后栈溢出。"), now.addDays(-3))});
    list.append(
        {newId("c"), QStringLiteral("变量命名"), QStringLiteral("general"), 0, now.addDays(-10), now.addDays(-10), {}});
    // For benchmarks: a long conversation and an empty one, at ids they know.
    if (const int count = benchScale().chatMessages; count > 0) {
        QList<Message> messages;
        // Messages alternate between user and assistant, one minute apart, starting 24 hours back.
        // Even k asks question k/2+1, k with k%6==5 gets the code answer, and other odd k get the
        // short answer. With a count of 6, questions 1 to 3 sit at k 0, 2 and 4, short answers at
        // 1 and 3, and the code answer at 5.
        for (int k = 0; k < count; ++k) {
            const QDateTime at = now.addSecs(-24 * 3600 + k * 60);
            if (k % 2 == 0)
                messages.append({newId("m"), QStringLiteral("user"),
                                 QStringLiteral("第 %1 个问题：循环要怎么写？").arg(k / 2 + 1), at});
            else if (k % 6 == 5)
                messages.append(
                    {newId("m"), QStringLiteral("assistant"), codeAnswer(QString(), QStringLiteral("C++")), at});
            else
                messages.append(
                    {newId("m"), QStringLiteral("assistant"),
                     QStringLiteral("可以先想清楚**循环的次数**：\n\n- 次数已知用 `for`；\n- 条件决定用 `while`。"),
                     at});
        }
        // bench-long is updated now and bench-empty a second earlier, so both sort above the
        // samples.
        list.append({QStringLiteral("bench-long"), QStringLiteral("长对话"), QStringLiteral("general"), 0,
                     now.addDays(-1), now, messages});
        list.append({QStringLiteral("bench-empty"),
                     QStringLiteral("空对话"),
                     QStringLiteral("general"),
                     0,
                     now.addDays(-1),
                     now.addSecs(-1),
                     {}});
    }
    return list;
}

Learner &learnerOf(int account)
{
    auto found = state().learners.find(account);
    if (found == state().learners.end()) {
        Learner learner;
        // A new account gets its own copy of the samples, each with fresh ids.
        learner.conversations = samples();
        found = state().learners.insert(account, learner);
    }
    Learner &learner = *found;
    // The quota resets on the first request of each local day, not at a fixed time.
    if (learner.quotaDay != QDate::currentDate()) {
        learner.quotaDay = QDate::currentDate();
        learner.used = 0;
    }
    return learner;
}

Conversation *findConversation(Learner &learner, const QString &id)
{
    for (Conversation &conversation : learner.conversations) {
        if (conversation.id == id)
            return &conversation;
    }
    return nullptr;
}

QJsonObject quotaJson(const Learner &learner, const QString &vipLevel)
{
    const int limit = dailyLimitOf(vipLevel);
    return QJsonObject{{"dailyLimit", limit},
                       {"used", learner.used},
                       {"remaining", qMax(0, limit - learner.used)},
                       {"vipLevel", vipLevel},
                       {"resetAt", stamp(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)))}};
}

// About 1.2 s of a soft two-note chime, 16-bit mono PCM in a WAV file.
QByteArray chimeWav()
{
    constexpr int rate = 16000;
    // 16000 samples a second for 6/5 of a second gives 19200 samples, which is 38400 bytes of PCM.
    constexpr int samples = rate * 6 / 5;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // The first 0.6 s uses 523.25 Hz and the rest 659.25 Hz. The phase restarts at 0.6 s, so
        // each note gets its own envelope.
        const double frequency = t < 0.6 ? 523.25 : 659.25;
        const double phase = std::fmod(t, 0.6);
        // Each note rises to full level within 5 ms, since phase × 200 reaches 1 at 0.005 s, and
        // then decays as exp(-3 × phase). The peak of 9000 stays well inside the 16-bit range.
        const double envelope = std::exp(-3.0 * phase) * std::min(1.0, phase * 200);
        const auto sample = qint16(std::lround(9000 * envelope * std::sin(2 * M_PI * frequency * t)));
        qToLittleEndian(sample, pcm.data() + 2 * i);
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        char bytes[4];
        qToLittleEndian(v, bytes);
        wav.append(bytes, 4);
    };
    const auto u16 = [&wav](quint16 v) {
        char bytes[2];
        qToLittleEndian(v, bytes);
        wav.append(bytes, 2);
    };
    // This builds the 44-byte header. The RIFF size counts the 36 header bytes after its own field
    // plus the data. The format chunk gives a byte rate of rate × 2 = 32000 and a block size of 2
    // for one 16-bit channel.
    wav += "RIFF";
    u32(quint32(36 + pcm.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(quint32(pcm.size()));
    return wav + pcm;
}

ScriptedReply signInFirst()
{
    return refusal(401, QStringLiteral("请先登录"), 401);
}

void registerAi(service::FakeService &service)
{
    service.on("GET", "/api/v1/ai/conversations", [](const RecordedRequest &request) {
        const int account = accountOf(request);
        if (!account)
            return signInFirst();
        // Sorts a copy with the newest activity first, using updatedAt when set and createdAt
        // otherwise; stable_sort keeps the stored order on ties. Only the first 20 are sent, while
        // total counts them all.
        QList<Conversation> sorted = learnerOf(account).conversations;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Conversation &a, const Conversation &b) {
            const QDateTime left = a.updatedAt.isValid() ? a.updatedAt : a.createdAt;
            const QDateTime right = b.updatedAt.isValid() ? b.updatedAt : b.createdAt;
            return left > right;
        });
        QJsonArray list;
        for (const Conversation &conversation : sorted.mid(0, 20))
            list.append(conversationJson(conversation));
        return ok(QJsonObject{{"list", list}, {"total", int(sorted.size())}});
    });
    service.on("GET", "/api/v1/ai/conversations/detail", [](const RecordedRequest &request) {
        const int account = accountOf(request);
        if (!account)
            return signInFirst();
        // A missing or unknown id gets the 404 refusal.
        const Conversation *conversation = findConversation(learnerOf(account), request.queryValue("id"));
        if (!conversation)
            return refusal(404, QStringLiteral("对话不存在"));
        QJsonObject head = conversationJson(*conversation);
        // lastMessage is dropped because the full message list follows.
        head.remove("lastMessage");
        QJsonArray messages;
        for (const Message &message : conversation->messages)
            messages.append(messageJson(message, conversation->id));
        return ok(QJsonObject{{"conversation", head}, {"messages", messages}});
    });
    service.on("POST", "/api/v1/ai/conversations", [](const RecordedRequest &request) {
        const int account = accountOf(request);
        if (!account)
            return signInFirst();
        const QJsonObject body = bodyOf(request);
        Conversation conversation;
        conversation.id = newId("c");
        // A missing title or scene falls back to a default, and a missing questionId to 0.
        // updatedAt stays invalid, so the conversation sorts by its creation time until it gets a
        // message.
        conversation.title = body.value("title").toString(QStringLiteral("新对话"));
        conversation.scene = body.value("scene").toString(QStringLiteral("general"));
        conversation.questionId = body.value("questionId").toInt();
        conversation.createdAt = QDateTime::currentDateTime();
        learnerOf(account).conversations.prepend(conversation);
        return ok(conversationJson(conversation));
    });
    service.on("DELETE", "/api/v1/ai/conversations", [](const RecordedRequest &request) {
        const int account = accountOf(request);
        if (!account)
            return signInFirst();
        const QString id = request.queryValue("id");
        Learner &learner = learnerOf(account);
        // Existence is checked first, so an unknown id is refused instead of reporting success for
        // deleting nothing.
        if (!findConversation(learner, id))
            return refusal(404, QStringLiteral("对话不存在"));
        learner.conversations.removeIf([&](const Conversation &c) { return c.id == id; });
        return ok(QJsonValue());
    });
    service.on("GET", "/api/v1/ai/quota", [](const RecordedRequest &request) {
        const DemoAccount *account = signedInAccount(request);
        if (!account)
            return signInFirst();
        // Uses signedInAccount rather than accountOf because the limit depends on the account's
        // vipLevel.
        return ok(quotaJson(learnerOf(account->id), account->vipLevel));
    });
    service.on("POST", "/api/v1/ai/message", [](const RecordedRequest &request) {
        const DemoAccount *account = signedInAccount(request);
        if (!account)
            return signInFirst();
        Learner &learner = learnerOf(account->id);
        const QJsonObject body = bodyOf(request);
        Conversation *conversation = findConversation(learner, body.value("conversationId").toString());
        if (!conversation)
            return refusal(404, QStringLiteral("对话不存在"));
        // An unknown conversation is refused before any quota is spent, and the count rises only
        // after the limit check. A VIP learner's sixth message of the day is the last one
        // accepted; the seventh gets 429.
        const int limit = dailyLimitOf(account->vipLevel);
        if (learner.used >= limit)
            return refusal(429, QStringLiteral("今日 AI 使用次数已达上限（%1 次），明天再来吧。").arg(limit), 429);
        ++learner.used;
        const QDateTime now = QDateTime::currentDateTime();
        const Message asked{newId("m"), QStringLiteral("user"), body.value("content").toString(), now};
        // The answer is stamped one second after the question, and updatedAt follows it so the
        // conversation moves to the top of the list.
        const Message answered{newId("m"), QStringLiteral("assistant"), replyTo(body), now.addSecs(1)};
        conversation->messages << asked << answered;
        conversation->updatedAt = answered.createdAt;
        // A moment of thinking, so the sending state can be seen.
        return ok(QJsonObject{{"userMessage", messageJson(asked, conversation->id)},
                              {"assistantMessage", messageJson(answered, conversation->id)}})
            .afterMs(900);
    });
    service.on("POST", "/api/v1/ai/tts", [](const RecordedRequest &request) {
        if (!accountOf(request))
            return signInFirst();
        // The URL is made absolute from the request's Host header and takes a fresh number from
        // the shared counter on each call.
        const QString host = QString::fromLatin1(request.header("host"));
        return ok(QJsonObject{{"url", QStringLiteral("http://%1/res/ai/tts/%2.wav").arg(host).arg(state().nextId++)}})
            .afterMs(400);
    });
    service.on("GET", "/res/ai/tts/*", [](const RecordedRequest &) {
        // Every speech URL returns the same chime, generated once on the first request.
        static const QByteArray wav = chimeWav();
        ScriptedReply reply;
        reply.body = wav;
        reply.contentType = "audio/wav";
        return reply;
    });
}

// The value itself is unused; the initializer is what hands registerAi to addDemoFeature.
const bool registered = addDemoFeature(registerAi);

} // namespace

} // namespace morvane::demo
