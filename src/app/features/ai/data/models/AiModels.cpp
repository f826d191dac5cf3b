/*
 * Reads and writes the AI tutor's JSON models. Scene and role names map through two tables that
 * are indexed by their enum values. The helpers in the anonymous namespace read ids as any value,
 * numbers as truncated or whole, and dates only from text. Each fromJson fills an absent or null
 * field with a default, and the number helpers throw json::JsonTypeError on a fractional or
 * out-of-range value where the field forbids it. toJson writes absent optionals and invalid dates
 * as null.
 */
#include "features/ai/data/models/AiModels.h"

#include "core/utils/IsoDateTime.h"

#include <cmath>

namespace morvane {

namespace {

// One scene's enum value, its wire text and its display label.
struct SceneRow
{
    AiScene::Value scene;
    const char *wire;
    const char *label;
};

// wireValue and label index this table directly by AiScene::Value, so the rows must stay in the
// enum's order: questionHelp, codeReview, general.
constexpr SceneRow sceneRows[] = {
    {AiScene::questionHelp, "question_help", "题目讲解"},
    {AiScene::codeReview, "code_review", "代码分析"},
    {AiScene::general, "general", "通用对话"},
};

// Indexed by MessageRole::Value, so it must stay in the enum's order; the loop bound of 3 in
// fromString is this table's length.
constexpr const char *roleNames[] = {"user", "assistant", "system"};

// Any JSON value as text; absent and null give "".
QString idText(const json::value *v)
{
    return json::textOf(v).value_or(QString());
}

// The first of the keys that is present and not null.
const json::value *firstPresent(const json::object &o, std::string_view first, std::string_view second)
{
    const json::value *found = json::field(o, first);
    if (found && !found->is_null())
        return found;
    // When both keys are absent or null, the second key's result comes back anyway, and idText
    // turns it into "".
    return json::field(o, second);
}

// A number or null, fractions truncated toward zero; another kind throws.
std::optional<qint64> truncatedNumber(const json::object &o, std::string_view key)
{
    const std::optional<double> number = json::optionalNumber(o, key);
    if (!number)
        return std::nullopt;
    // An integer is taken as it stands, so values beyond a double's 53-bit precision keep every
    // digit.
    if (const json::value *v = json::field(o, key); v && v->is_int64())
        return v->get_int64();
    // NaN, infinity and magnitudes at or past 2^63 don't fit qint64, so the cast is never reached
    // for them; 2.7 gives 2 and -2.7 gives -2.
    if (!std::isfinite(*number) || std::fabs(*number) >= 0x1p63)
        throw json::JsonTypeError("field '" + std::string(key) + "' is out of range");
    return qint64(std::trunc(*number));
}

// A whole number or null: 3 and 3.0 pass, 3.5 or any other kind throws.
std::optional<qint64> wholeNumber(const json::object &o, std::string_view key)
{
    const std::optional<double> number = json::optionalNumber(o, key);
    if (!number)
        return std::nullopt;
    if (const json::value *v = json::field(o, key); v && v->is_int64())
        return v->get_int64();
    // NaN fails the equality and infinity fails the bound, so both throw; 3.0 passes and becomes
    // 3.
    if (std::trunc(*number) != *number || std::fabs(*number) >= 0x1p63)
        throw json::JsonTypeError("field '" + std::string(key) + "' must be a whole number or null");
    return qint64(*number);
}

json::value dateJson(const QDateTime &date)
{
    // A valid date writes ISO text with milliseconds and an invalid one writes null, which
    // parseDateTime reads back as absent.
    return date.isValid() ? json::value(json::fromQString(date.toString(Qt::ISODateWithMs))) : json::value(nullptr);
}

} // namespace

AiScene::Value AiScene::fromString(const QString &text)
{
    // Exact, case-sensitive match, so "General" is not found and falls through to general.
    for (const SceneRow &row : sceneRows) {
        if (text == QLatin1String(row.wire))
            return row.scene;
    }
    return general;
}

QString AiScene::wireValue(Value scene)
{
    // No bounds check, so scene must be one of the enum's three values.
    return QLatin1String(sceneRows[scene].wire);
}

QString AiScene::label(Value scene)
{
    return QString::fromUtf8(sceneRows[scene].label);
}

MessageRole::Value MessageRole::fromString(const QString &text)
{
    for (int i = 0; i < 3; ++i) {
        if (text == QLatin1String(roleNames[i]))
            return Value(i);
    }
    return user;
}

QString MessageRole::wireValue(Value role)
{
    return QLatin1String(roleNames[role]);
}

std::optional<QDateTime> parseDateTime(const json::value *value)
{
    // Absent, null, non-text and empty text give nullopt before any parsing; text that
    // parseIsoDateTime can't read yields an invalid date, which also gives nullopt.
    if (!value || !value->is_string() || value->get_string().empty())
        return std::nullopt;
    const boost::json::string &text = value->get_string();
    const QDateTime date = parseIsoDateTime(std::string_view(text.data(), text.size()));
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

AiMessage AiMessage::fromJson(const json::object &o)
{
    AiMessage message;
    message.id = idText(json::field(o, "id"));
    // The conversation id comes from conversationId, or from sessionId when that key is absent or
    // null.
    message.conversationId = idText(firstPresent(o, "conversationId", "sessionId"));
    message.role = MessageRole::fromString(json::optionalString(o, "role").value_or(QString()));
    message.content = json::optionalString(o, "content").value_or(QString());
    // A message without a readable date is stamped with the moment it is parsed.
    message.createdAt = parseDateTime(json::field(o, "createdAt")).value_or(QDateTime::currentDateTime());
    return message;
}

AiMessage AiMessage::tempUser(const QString &content, const QString &conversationId)
{
    // The id is tempId, so isTemp() is true for it, and the time is the moment of creation.
    return {tempId, conversationId, MessageRole::user, content, QDateTime::currentDateTime()};
}

json::object AiMessage::toJson() const
{
    return {{"id", json::fromQString(id)},
            {"conversationId", json::fromQString(conversationId)},
            {"role", json::fromQString(MessageRole::wireValue(role))},
            {"content", json::fromQString(content)},
            {"createdAt", dateJson(createdAt)}};
}

AiConversation AiConversation::fromJson(const json::object &o)
{
    AiConversation conversation;
    // conversationId wins over id, and toJson writes conversationId, so its own output reads back
    // to the same id.
    conversation.id = idText(firstPresent(o, "conversationId", "id"));
    conversation.title = json::optionalString(o, "title").value_or(QStringLiteral("新对话"));
    conversation.scene = AiScene::fromString(json::optionalString(o, "scene").value_or(QString()));
    // questionId tolerates fractions, so 12.9 reads as 12, while messageCount below throws on
    // 12.9.
    conversation.questionId = truncatedNumber(o, "questionId");
    conversation.createdAt = parseDateTime(json::field(o, "createdAt")).value_or(QDateTime::currentDateTime());
    conversation.updatedAt = parseDateTime(json::field(o, "updatedAt"));
    conversation.messageCount = wholeNumber(o, "messageCount").value_or(0);
    // A lastMessage of any kind other than an object is ignored, and the field stays empty.
    if (const json::value *last = json::field(o, "lastMessage"); last && last->is_object())
        conversation.lastMessage = AiMessage::fromJson(last->get_object());
    return conversation;
}

json::object AiConversation::toJson() const
{
    json::object o{{"conversationId", json::fromQString(id)},
                   {"title", json::fromQString(title)},
                   {"scene", json::fromQString(AiScene::wireValue(scene))}};
    // A qint64 is written as a JSON integer, which truncatedNumber reads back exactly.
    o["questionId"] = questionId ? json::value(*questionId) : json::value(nullptr);
    o["createdAt"] = dateJson(createdAt);
    o["updatedAt"] = updatedAt ? dateJson(*updatedAt) : json::value(nullptr);
    o["messageCount"] = messageCount;
    o["lastMessage"] = lastMessage ? json::value(lastMessage->toJson()) : json::value(nullptr);
    return o;
}

AiQuota AiQuota::fromJson(const json::object &o)
{
    AiQuota quota;
    // These defaults match the struct's own, so a reply without dailyLimit keeps 10.
    quota.dailyLimit = truncatedNumber(o, "dailyLimit").value_or(10);
    quota.used = truncatedNumber(o, "used").value_or(0);
    quota.remaining = truncatedNumber(o, "remaining").value_or(0);
    quota.vipLevel = json::optionalString(o, "vipLevel").value_or(QStringLiteral("FREE"));
    quota.resetAt = parseDateTime(json::field(o, "resetAt"));
    return quota;
}

// Every other field, dailyLimit and resetAt included, is kept.
AiQuota AiQuota::copyWith(qint64 newRemaining, qint64 newUsed) const
{
    AiQuota copy = *this;
    copy.remaining = newRemaining;
    copy.used = newUsed;
    return copy;
}

} // namespace morvane
