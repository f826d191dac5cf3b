/*
 * Converts the service's question-set JSON into QSet and QSetProgress values and back. fromJson
 * requires an object, hands a non-null "progress" to QSetProgress::fromJson, passes the thumbnail
 * through resolveResourceUrl, and ends in the full constructor, which marks the value valid.
 * toJson writes every field back, using an explicit null for absent text and progress. copyWith
 * copies the whole value and overwrites only the fields a QSetChanges carries. The
 * anonymous-namespace helpers differ in strictness: the id must be a JSON number, while the
 * current flag comes from the first of three keys that holds a boolean.
 */
#include "features/qset/data/models/QSet.h"

#include "core/utils/ResourceUrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvane {

namespace {

// Any JSON number, truncated toward zero; what does not fit a 64-bit
// integer is as unreadable as text.
qint64 requireTruncatedNumber(const json::object &o, std::string_view key)
{
    // The is_number check stops the loose conversion from accepting numeric text. A number that
    // asIntegerLoose cannot fit falls through to the throw.
    const json::value *found = json::field(o, key);
    if (found && found->is_number()) {
        if (auto number = json::asIntegerLoose(found))
            return *number;
    }
    throw json::JsonTypeError("field '" + std::string(key) + "' must be a number");
}

// The first of the keys that holds a boolean; a key is passed over only while
// it is absent or null, never when it holds false.
bool firstStrictBool(const json::object &o, std::initializer_list<std::string_view> keys)
{
    // Keys are tried in the listed order. For example, {"isCurrent": null, "current": true} gives
    // true, but {"isCurrent": false, "current": true} gives false.
    for (const auto key : keys) {
        if (auto flag = json::optionalBool(o, key))
            return *flag;
    }
    // None of the keys holds a boolean.
    return false;
}

json::value optionalText(const std::optional<QString> &text)
{
    // An absent value becomes an explicit null, so toJson always writes the key.
    return text ? json::value(json::fromQString(*text)) : json::value(nullptr);
}

} // namespace

QSetProgress::QSetProgress(qint64 currentIndex, qint64 total, double percent)
    : m_currentIndex(currentIndex)
    , m_total(total)
    , m_percent(percent)
{
}

QSetProgress QSetProgress::fromJson(const json::value &value)
{
    // Each missing key defaults to 0; only a value that is not an object throws.
    const json::object &o = json::requireObject(value, "progress");
    return QSetProgress(json::optionalInteger(o, "currentIndex").value_or(0),
                        json::optionalInteger(o, "total").value_or(0), json::optionalNumber(o, "percent").value_or(0));
}

json::object QSetProgress::toJson() const
{
    json::object o;
    o["currentIndex"] = m_currentIndex;
    o["total"] = m_total;
    o["percent"] = m_percent;
    return o;
}

int QSetProgress::percentInt() const
{
    // NaN and infinities give 0.
    if (!std::isfinite(m_percent))
        return 0;
    // std::round goes halves away from zero; clamp so the cast stays defined.
    const double rounded = std::round(m_percent);
    constexpr double high = std::numeric_limits<int>::max();
    constexpr double low = std::numeric_limits<int>::min();
    // Examples: 42.5 gives 43, -0.5 gives -1, and 1e12 is clamped to the int maximum.
    return int(std::clamp(rounded, low, high));
}

QString QSetProgress::formatted() const
{
    // For example, index 3 and total 10 give "3 / 10".
    return QStringLiteral("%1 / %2").arg(m_currentIndex).arg(m_total);
}

// Only this constructor sets m_valid to true, so a default-constructed QSet reports isValid()
// false.
QSet::QSet(qint64 id, QString title, std::optional<QString> description, std::optional<QString> thumbnail,
           qint64 difficulty, qint64 questionCount, qint64 visibleScope, bool joined, bool isCurrent,
           std::optional<QSetProgress> progress)
    : m_id(id)
    , m_title(std::move(title))
    , m_description(std::move(description))
    , m_thumbnail(std::move(thumbnail))
    , m_difficulty(difficulty)
    , m_questionCount(questionCount)
    , m_visibleScope(visibleScope)
    , m_joined(joined)
    , m_isCurrent(isCurrent)
    , m_progress(std::move(progress))
    , m_valid(true)
{
}

QSet QSet::fromJson(const json::value &value)
{
    const json::object &o = json::requireObject(value, "qset");
    std::optional<QSetProgress> progress;
    // If "progress" is absent or null, the set has no progress. Any other value must be an object,
    // or the whole set fails.
    if (const json::value *found = json::field(o, "progress"); found && !found->is_null())
        progress = QSetProgress::fromJson(*found);
    // The defaults are: difficulty and questionCount 0, visibleScope 1, joined false.
    return QSet(requireTruncatedNumber(o, "id"), json::requireString(o, "title"),
                json::optionalString(o, "description"), resolveResourceUrl(json::optionalString(o, "thumbnail")),
                json::optionalInteger(o, "difficulty").value_or(0),
                json::optionalInteger(o, "questionCount").value_or(0),
                json::optionalInteger(o, "visibleScope").value_or(1), json::optionalBool(o, "joined").value_or(false),
                firstStrictBool(o, {"isCurrent", "current", "is_current"}), std::move(progress));
}

json::object QSet::toJson() const
{
    json::object o;
    o["id"] = m_id;
    o["title"] = json::fromQString(m_title);
    o["description"] = optionalText(m_description);
    o["thumbnail"] = optionalText(m_thumbnail);
    o["difficulty"] = m_difficulty;
    o["questionCount"] = m_questionCount;
    o["visibleScope"] = m_visibleScope;
    o["joined"] = m_joined;
    o["isCurrent"] = m_isCurrent;
    // Absent progress is written as null, matching what fromJson treats as none.
    o["progress"] = m_progress ? json::value(m_progress->toJson()) : json::value(nullptr);
    return o;
}

QSet QSet::copyWith(const QSetChanges &changes) const
{
    // The copy keeps the id, the validity flag and every field that QSetChanges does not name.
    QSet copy = *this;
    if (changes.title)
        copy.m_title = *changes.title;
    if (changes.joined)
        copy.m_joined = *changes.joined;
    if (changes.isCurrent)
        copy.m_isCurrent = *changes.isCurrent;
    return copy;
}

} // namespace morvane
