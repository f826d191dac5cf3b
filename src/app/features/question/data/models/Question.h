#pragma once

#include "core/json/Json.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// One question as the question page shows it. Read strictly: a value of
// another JSON type fails the whole reply, except the points, which are
// taken from the first of several keys that holds a number.
struct Question
{
    Q_GADGET
    QML_VALUE_TYPE(question)
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString content MEMBER content CONSTANT)
    Q_PROPERTY(QString style MEMBER style CONSTANT)
    Q_PROPERTY(QString difficulty MEMBER difficulty CONSTANT)
    Q_PROPERTY(QStringList tags MEMBER tags CONSTANT)
    Q_PROPERTY(QString inputData MEMBER inputData CONSTANT)
    Q_PROPERTY(QString outputData MEMBER outputData CONSTANT)
    Q_PROPERTY(bool isFavorited MEMBER isFavorited CONSTANT)
    Q_PROPERTY(int commentCount MEMBER commentCount CONSTANT)
    // A number, or undefined when the question names no points.
    Q_PROPERTY(QVariant rewardPoints READ rewardPointsValue CONSTANT)

public:
    qint64 id = 0;
    QString title;
    QString content;
    QString style;
    QString difficulty = QStringLiteral("medium");
    QStringList tags;
    QString inputData;
    QString outputData;
    bool isFavorited = false;
    int commentCount = 0;
    std::optional<int> rewardPoints;

    // Throws json::JsonTypeError when the value breaks the reading rules.
    static Question fromJson(const json::value &value);
    Question copyWith(bool favorited) const;
    QVariant rewardPointsValue() const { return rewardPoints ? QVariant(*rewardPoints) : QVariant(); }

    bool operator==(const Question &other) const = default;
};

// A language the run service offers: the id it expects and the menu name.
struct ProgrammingLanguage
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    QString id;
    QString name;

    static ProgrammingLanguage fromJson(const json::value &value);
    bool operator==(const ProgrammingLanguage &other) const = default;
};

// The status of one code run. Read strictly.
struct RunStatus
{
    Q_GADGET
    QML_VALUE_TYPE(runStatus)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(QString output READ outputText CONSTANT)
    Q_PROPERTY(QString error READ errorText CONSTANT)
    Q_PROPERTY(bool hasOutput READ hasOutput CONSTANT)
    Q_PROPERTY(bool hasError READ hasError CONSTANT)
    Q_PROPERTY(bool isRunning READ isRunning CONSTANT)
    Q_PROPERTY(bool isDone READ isDone CONSTANT)
    Q_PROPERTY(bool isFailed READ isFailed CONSTANT)
    Q_PROPERTY(QString displayMessage READ displayMessage CONSTANT)

public:
    QString status = QStringLiteral("unknown");
    std::optional<QString> output;
    std::optional<QString> error;

    static RunStatus fromJson(const json::value &value);

    bool isRunning() const;
    bool isDone() const;
    bool isFailed() const;
    QString displayMessage() const;
    QString outputText() const { return output.value_or(QString()); }
    QString errorText() const { return error.value_or(QString()); }
    bool hasOutput() const { return output.has_value(); }
    bool hasError() const { return error.has_value(); }

    bool operator==(const RunStatus &other) const = default;
};

// The verdict on one answer, read leniently from the whole reply body.
struct JudgeResult
{
    Q_GADGET
    QML_VALUE_TYPE(judgeResult)
    Q_PROPERTY(bool correct MEMBER correct CONSTANT)
    Q_PROPERTY(bool firstCorrect MEMBER firstCorrect CONSTANT)
    Q_PROPERTY(bool completedSet MEMBER completedSet CONSTANT)
    Q_PROPERTY(QString msg MEMBER msg CONSTANT)
    Q_PROPERTY(QVariant points READ pointsValue CONSTANT)

public:
    bool correct = false;
    bool firstCorrect = false;
    bool completedSet = false;
    QString msg;
    std::optional<int> points;

    // Throws json::JsonTypeError when the body is no object or `msg` (or
    // `traceId`) is of another type than text.
    static JudgeResult fromJson(const json::value &body);
    QVariant pointsValue() const { return points ? QVariant(*points) : QVariant(); }

    bool operator==(const JudgeResult &other) const = default;
};

} // namespace morvane
