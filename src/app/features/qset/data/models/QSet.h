#pragma once

#include "core/json/Json.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// How far a learner has got in a set. Read strictly: a key of the wrong JSON
// type fails the whole reply.
class QSetProgress
{
    // Q_GADGET without QObject gives these copyable values reflected properties, and
    // QML_VALUE_TYPE exposes them to QML under the lowercase name.
    Q_GADGET
    QML_VALUE_TYPE(qsetProgress)
    Q_PROPERTY(int currentIndex READ currentIndex CONSTANT)
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(double percent READ percent CONSTANT)
    Q_PROPERTY(int percentInt READ percentInt CONSTANT)
    Q_PROPERTY(QString formatted READ formatted CONSTANT)
public:
    QSetProgress() = default;
    QSetProgress(qint64 currentIndex, qint64 total, double percent);

    static QSetProgress fromJson(const json::value &value);
    json::object toJson() const;

    // QML receives the narrowed int, not the stored qint64.
    int currentIndex() const { return int(m_currentIndex); }
    int total() const { return int(m_total); }
    // On the scale 0 to 100.
    double percent() const { return m_percent; }
    // Rounded to the nearest integer, halves away from zero.
    int percentInt() const;
    // "<currentIndex> / <total>"
    QString formatted() const;

    // The defaulted comparison covers all three members, including the double percent, compared
    // exactly.
    bool operator==(const QSetProgress &other) const = default;

private:
    qint64 m_currentIndex = 0;
    qint64 m_total = 0;
    double m_percent = 0;
};

// The fields QSet::copyWith may change; the others are carried over.
struct QSetChanges
{
    // Each nullopt means the field is kept as it is.
    std::optional<QString> title = std::nullopt;
    std::optional<bool> joined = std::nullopt;
    std::optional<bool> isCurrent = std::nullopt;
};

// One question set as the service lists it. Immutable; read strictly.
class QSet
{
    Q_GADGET
    QML_VALUE_TYPE(qset)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString description READ descriptionText CONSTANT)
    Q_PROPERTY(QString thumbnail READ thumbnailText CONSTANT)
    Q_PROPERTY(int difficulty READ difficulty CONSTANT)
    Q_PROPERTY(int questionCount READ questionCount CONSTANT)
    Q_PROPERTY(int visibleScope READ visibleScope CONSTANT)
    Q_PROPERTY(bool needsInviteCode READ needsInviteCode CONSTANT)
    Q_PROPERTY(bool joined READ joined CONSTANT)
    Q_PROPERTY(bool isCurrent READ isCurrent CONSTANT)
    Q_PROPERTY(bool hasProgress READ hasProgress CONSTANT)
    Q_PROPERTY(morvane::QSetProgress progress READ progressValue CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)
public:
    // needsInviteCode compares visibleScope against this value. Scope 1, the default, never needs
    // a code.
    static constexpr int inviteOnlyScope = 2;

    QSet() = default;
    QSet(qint64 id, QString title, std::optional<QString> description, std::optional<QString> thumbnail,
         qint64 difficulty, qint64 questionCount, qint64 visibleScope, bool joined, bool isCurrent,
         std::optional<QSetProgress> progress);

    // Throws json::JsonTypeError on a missing required key or a wrong type.
    static QSet fromJson(const json::value &value);
    json::object toJson() const;
    QSet copyWith(const QSetChanges &changes) const;

    // The id alone stays qint64 for QML; the other counts are narrowed to int.
    qint64 id() const { return m_id; }
    const QString &title() const { return m_title; }
    const std::optional<QString> &description() const { return m_description; }
    // Already absolute on the resource host.
    const std::optional<QString> &thumbnail() const { return m_thumbnail; }
    int difficulty() const { return int(m_difficulty); }
    int questionCount() const { return int(m_questionCount); }
    int visibleScope() const { return int(m_visibleScope); }
    // For example, visibleScope 2 gives true, and 1 or 3 give false.
    bool needsInviteCode() const { return m_visibleScope == inviteOnlyScope; }
    bool joined() const { return m_joined; }
    bool isCurrent() const { return m_isCurrent; }
    const std::optional<QSetProgress> &progress() const { return m_progress; }
    bool hasProgress() const { return m_progress.has_value(); }
    bool isValid() const { return m_valid; }

    // Lets QML bind to plain text; an absent value reads as an empty string.
    QString descriptionText() const { return m_description.value_or(QString()); }
    QString thumbnailText() const { return m_thumbnail.value_or(QString()); }
    // The default progress is 0 / 0 at 0 percent, so QML should check hasProgress first.
    QSetProgress progressValue() const { return m_progress.value_or(QSetProgress()); }

    // The comparison includes m_valid, so a default QSet never equals a constructed one, even with
    // matching fields.
    bool operator==(const QSet &other) const = default;

private:
    qint64 m_id = 0;
    QString m_title;
    std::optional<QString> m_description;
    std::optional<QString> m_thumbnail;
    qint64 m_difficulty = 0;
    qint64 m_questionCount = 0;
    // Matches the fallback fromJson uses when "visibleScope" is missing.
    qint64 m_visibleScope = 1;
    bool m_joined = false;
    bool m_isCurrent = false;
    std::optional<QSetProgress> m_progress;
    // Only the full constructor sets this to true.
    bool m_valid = false;
};

} // namespace morvane

// Registers both types so they can travel inside QVariant, for example as the progress property.
Q_DECLARE_METATYPE(morvane::QSetProgress)
Q_DECLARE_METATYPE(morvane::QSet)
