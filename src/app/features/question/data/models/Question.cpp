/*
 * Builds the question, language, run status and judge models from parsed JSON, strict where a
 * field is required and lenient for reward points. Required fields go through the json::require
 * helpers and optional ones take defaults when absent; tags and commentCount are checked here and
 * throw JsonTypeError on a bad shape. Points may arrive under any of several keys, and the first
 * key whose value converts to an int wins. RunStatus turns its status text into the running, done
 * and failed tests and into a message to show.
 */
#include "features/question/data/models/Question.h"

#include <limits>

namespace morvane {

namespace {

using json::JsonTypeError;

// The same narrowing as in the repository: a value outside int yields none.
std::optional<int> fitInt(std::optional<qint64> number)
{
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

// The lenient integer of the first key that converts.
template<size_t N>
std::optional<int> firstIntValue(const json::object &o, const std::string_view (&keys)[N])
{
    // Keys are tried in array order, and a key whose value is absent, unconvertible or beyond int
    // is passed over. With no rewardPoints and points set to 5, the result is 5 even if score also
    // holds a number.
    for (const auto key : keys) {
        if (auto number = fitInt(json::asIntegerLoose(json::field(o, key))))
            return number;
    }
    return std::nullopt;
}

const std::string_view questionPointKeys[] = {"rewardPoints", "correctPoints", "points", "point",
                                              "score",        "integral",      "coin"};
// The judge list is the seven question keys followed by four add keys, so a question key wins over
// an add key in the same object.
const std::string_view judgePointKeys[] = {"rewardPoints", "correctPoints", "points",     "point",
                                           "score",        "integral",      "coin",       "addPoints",
                                           "addPoint",     "addScore",      "addIntegral"};

// Absent or null tags give an empty list; anything other than a list of text throws.
QStringList readTags(const json::object &o)
{
    const json::value *tags = json::field(o, "tags");
    if (!tags || tags->is_null())
        return {};
    const json::array *items = tags->if_array();
    if (!items)
        throw JsonTypeError("field 'tags' must be a list");
    QStringList out;
    for (const json::value &item : *items) {
        if (!item.is_string())
            throw JsonTypeError("field 'tags' must hold text only");
        out.append(json::toQString(item.get_string()));
    }
    return out;
}

std::optional<bool> firstBool(const json::object &body, const json::object *data, std::string_view key)
{
    if (auto flag = json::asBoolLoose(json::field(body, key)))
        return flag;
    return data ? json::asBoolLoose(json::field(*data, key)) : std::nullopt;
}

} // namespace

Question Question::fromJson(const json::value &value)
{
    const json::object &o = json::requireObject(value, "question");
    Question q;
    q.id = json::requireInteger(o, "id");
    q.title = json::optionalString(o, "title").value_or(QString());
    q.content = json::optionalString(o, "content").value_or(QString());
    q.style = json::optionalString(o, "style").value_or(QString());
    // Difficulty defaults to medium when it is not given, while the other texts default to empty.
    q.difficulty = json::optionalString(o, "difficulty").value_or(QStringLiteral("medium"));
    q.tags = readTags(o);
    q.inputData = json::optionalString(o, "inputData").value_or(QString());
    q.outputData = json::optionalString(o, "outputData").value_or(QString());
    q.isFavorited = json::optionalBool(o, "isFavorited").value_or(false);
    // A commentCount beyond int throws rather than being clamped; an absent one becomes 0.
    const auto comments = json::optionalInteger(o, "commentCount");
    if (comments && !fitInt(comments))
        throw JsonTypeError("field 'commentCount' is out of range");
    q.commentCount = fitInt(comments).value_or(0);
    q.rewardPoints = firstIntValue(o, questionPointKeys);
    return q;
}

// Every field is copied and only the favourite flag changes.
Question Question::copyWith(bool favorited) const
{
    Question copy = *this;
    copy.isFavorited = favorited;
    return copy;
}

ProgrammingLanguage ProgrammingLanguage::fromJson(const json::value &value)
{
    const json::object &o = json::requireObject(value, "language");
    return {json::requireString(o, "id"), json::requireString(o, "name")};
}

RunStatus RunStatus::fromJson(const json::value &value)
{
    const json::object &o = json::requireObject(value, "run status");
    RunStatus s;
    // A missing status reads as unknown, which none of the status tests below match.
    s.status = json::optionalString(o, "status").value_or(QStringLiteral("unknown"));
    s.output = json::optionalString(o, "output");
    s.error = json::optionalString(o, "error");
    // Not kept, but a value of another type is still a malformed reply.
    for (const auto key : {"createdAt", "startAt", "endAt"})
        json::optionalInteger(o, key);
    return s;
}

bool RunStatus::isRunning() const
{
    return status == u"queued" || status == u"running";
}

bool RunStatus::isDone() const
{
    return status == u"done";
}

bool RunStatus::isFailed() const
{
    // not_found counts as a failure, just as failed does.
    return status == u"failed" || status == u"not_found";
}

// Done shows the output, failed shows the error or a fixed failure text, queued and running show a
// progress text, and any other status gives empty text.
QString RunStatus::displayMessage() const
{
    if (isDone())
        return output.value_or(QString());
    if (isFailed())
        return error.value_or(QStringLiteral("运行失败"));
    if (status == u"queued")
        return QStringLiteral("排队中...");
    if (status == u"running")
        return QStringLiteral("运行中...");
    return {};
}

// Each flag is looked for first at the top level and then inside data; without a data object only
// the top level counts. Points follow the same order as a whole, so any top-level key beats every
// key in data: a top-level coin of 3 wins over a data rewardPoints of 10. msg is read only at the
// top level.
JudgeResult JudgeResult::fromJson(const json::value &body)
{
    const json::object &o = json::requireObject(body, "judge reply");
    const json::object *data = json::objectField(body, "data");
    JudgeResult r;
    r.correct = firstBool(o, data, "correct").value_or(false);
    r.firstCorrect = firstBool(o, data, "firstCorrect").value_or(false);
    r.completedSet = firstBool(o, data, "completedSet").value_or(false);
    r.msg = json::optionalString(o, "msg").value_or(QString());
    r.points = firstIntValue(o, judgePointKeys);
    if (!r.points && data)
        r.points = firstIntValue(*data, judgePointKeys);
    json::optionalString(o, "traceId");
    return r;
}

} // namespace morvane
