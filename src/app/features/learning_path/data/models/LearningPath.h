#pragma once

#include "core/json/Json.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The learning-path models read strictly: text must be text, integers
// numbers (truncated), flags booleans, or absent; any other kind throws
// json::JsonTypeError and fails the whole reply. Lists keep their object
// items only.

// One path the service offers.
struct LearningPathInfo
{
    Q_GADGET
    QML_VALUE_TYPE(learningPathInfo)
    Q_PROPERTY(double id READ idValue CONSTANT) // QML knows no qint64
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
public:
    qint64 id = 0;
    QString code;
    QString name; // "name", else "title"
    QString description;

    static LearningPathInfo fromJson(const json::object &o);
    double idValue() const { return double(id); }
    bool operator==(const LearningPathInfo &) const = default;
};

// One ability of a group, lit as the learner progresses.
struct AbilityNode
{
    Q_GADGET
    QML_VALUE_TYPE(abilityNode)
    Q_PROPERTY(double id READ idValue CONSTANT) // QML knows no qint64
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(bool lit MEMBER lit CONSTANT)
    Q_PROPERTY(bool locked MEMBER locked CONSTANT)
    Q_PROPERTY(int progressPercent MEMBER progressPercent CONSTANT)
public:
    qint64 id = 0;
    QString name;
    QString description;
    bool lit = false; // "completed", else "lit", else "status" == 1
    bool locked = false;
    int progressPercent = 0;

    static AbilityNode fromJson(const json::object &o);
    double idValue() const { return double(id); }
    bool operator==(const AbilityNode &) const = default;
};

struct AbilityGroup
{
    qint64 id = 0;
    QString name;
    QString description;
    QList<AbilityNode> nodes;
    int totalNodes = 0; // the number of nodes read when absent
    int litNodes = 0;

    static AbilityGroup fromJson(const json::object &o);
    bool operator==(const AbilityGroup &) const = default;
};

// The map of one path; its info is read from the same object.
struct LearningPathMapData
{
    LearningPathInfo info;
    QList<AbilityGroup> abilities;
    int totalNodes = 0;
    int litNodes = 0;
    int progressPercent = 0;

    static LearningPathMapData fromJson(const json::object &o);
    // What a reply without a map object stands for: named after the code.
    static LearningPathMapData emptyOf(const QString &pathCode);
    bool operator==(const LearningPathMapData &) const = default;
};

// A question set bound to a node; the title comes from the set itself.
struct LearningPathNodeBind
{
    qint64 id = 0;
    qint64 questionSetId = 0;
    int requirePercent = 0;
    QString title;

    static LearningPathNodeBind fromJson(const json::object &o, QString title);
    QVariantMap toVariant() const;
    bool operator==(const LearningPathNodeBind &) const = default;
};

namespace learningPathJson {
// A number truncated to an integer, or `fallback` when absent or null.
int readInt(const json::object &o, std::string_view key, int fallback = 0);
// The same reading for an id, in 64 bits; 0 when absent or null.
qint64 readId(const json::object &o, std::string_view key);
} // namespace learningPathJson

} // namespace morvane
