/*
 * Reads one question leniently. Each field tries its listed keys in turn through the loose
 * conversions and falls back to a default when none converts; only the title uses the strict
 * optionalString. toInt, toBool and firstBoolValue are public statics so that other readers can
 * share the same leniency.
 */
#include "features/qset/data/models/QSetQuestion.h"

namespace morvane {

namespace {

// For example, with {"id": "abc", "questionId": 7}, an "id" that does not convert is passed over
// and 7 is returned.
std::optional<qint64> firstIntValue(const json::object &o, std::initializer_list<std::string_view> keys)
{
    for (const auto key : keys) {
        if (auto number = QSetQuestion::toInt(json::field(o, key)))
            return number;
    }
    return std::nullopt;
}

} // namespace

QSetQuestion::QSetQuestion(qint64 id, QString title, bool completed, bool locked, std::optional<qint64> order,
                           bool isCurrent)
    : m_id(id)
    , m_title(std::move(title))
    , m_completed(completed)
    , m_locked(locked)
    , m_order(order)
    , m_isCurrent(isCurrent)
{
}

std::optional<qint64> QSetQuestion::toInt(const json::value *value)
{
    // Integers, fractions truncated, and trimmed decimal text.
    return json::asIntegerLoose(value);
}

std::optional<bool> QSetQuestion::toBool(const json::value *value)
{
    return json::asBoolLoose(value);
}

std::optional<bool> QSetQuestion::firstBoolValue(const json::object &o, std::initializer_list<std::string_view> keys)
{
    for (const auto key : keys) {
        // A value of the wrong kind counts as absent, so the next key gets its turn.
        if (auto flag = toBool(json::field(o, key)))
            return flag;
    }
    return std::nullopt;
}

QSetQuestion QSetQuestion::fromJson(const json::value &value)
{
    const json::object &o = json::requireObject(value, "question");
    // If neither id key converts, the id is 0. A question with no order stays nullopt and sorts
    // after the ordered ones.
    return QSetQuestion(
        firstIntValue(o, {"id", "questionId"}).value_or(0), json::optionalString(o, "title").value_or(QString()),
        firstBoolValue(o, {"completed", "done", "finished", "isFinished", "isDone", "solved"}).value_or(false),
        firstBoolValue(o, {"locked", "isLocked"}).value_or(false), firstIntValue(o, {"order", "displayOrder"}),
        firstBoolValue(o, {"isCurrent", "current", "is_current"}).value_or(false));
}

QVariant QSetQuestion::orderValue() const
{
    // An absent order reaches QML as null rather than 0, so 0 remains a real order.
    return m_order ? QVariant(m_order.value()) : QVariant::fromValue(nullptr);
}

} // namespace morvane
