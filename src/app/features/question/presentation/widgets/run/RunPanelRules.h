#pragma once

#include "features/question/domain/QuestionState.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// The colours of the run panel's texts and badges, by what they mean; the
// panel picks the actual colours.
class RunTone : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An enumeration")
public:
    enum Tone {
        Muted, // waiting texts, grey
        Plain, // a run's output, white
        Failure, // errors, failed runs and wrong answers, red
        Success, // finished runs and correct answers, green
        Pending, // a status word the client does not know, orange
    };
    Q_ENUM(Tone)
};

// A text of the panel with its colour.
struct RunText
{
    QString text;
    RunTone::Tone tone = RunTone::Muted;

    bool operator==(const RunText &other) const = default;
};

// The output box's text for a run state; "-" stands for an empty text, except
// after a verdict, which shows no text at all.
RunText buildOutputContent(const RunState &state);
// The badge of a finished run: "完成", "失败", or the status word itself.
RunText buildStatusBadge(const RunStatus &status);
// "通过" or "未通过".
RunText buildJudgeStatusBadge(const JudgeResult &result);
// Only a finished run with some output besides blanks can become the answer.
bool canSubmitOutputAsAnswer(const RunState &state);
bool isBusy(const RunState &state);
// A judgement on its way or its verdict.
bool isJudgeRelated(const RunState &state);
// The points the success dialog announces: the verdict's own, or the
// question's reward for a first correct answer the verdict gave none (or
// nothing above 0) for.
std::optional<int> earnedPoints(const JudgeResult &result, std::optional<int> rewardPoints);
// "恭喜积分增加 +<points>", or empty when nothing above 0 was earned.
QString pointsLine(std::optional<int> points);

// What the output box shows for the current run state, for QML.
struct RunPanelView
{
    Q_GADGET
    QML_VALUE_TYPE(runPanelView)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    // Tones as `RunTone` values; QML reads a foreign enum of a value type
    // only as a number.
    Q_PROPERTY(int tone READ toneValue CONSTANT)
    Q_PROPERTY(bool hasBadge MEMBER hasBadge CONSTANT)
    Q_PROPERTY(QString badgeText MEMBER badgeText CONSTANT)
    Q_PROPERTY(int badgeTone READ badgeToneValue CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
    Q_PROPERTY(bool idle MEMBER idle CONSTANT)
    Q_PROPERTY(bool canSubmitOutput MEMBER canSubmitOutput CONSTANT)

public:
    // "判题结果" for a judgement, "输出" otherwise.
    QString label = QStringLiteral("输出");
    QString text;
    RunTone::Tone tone = RunTone::Muted;
    bool hasBadge = false;
    QString badgeText;
    RunTone::Tone badgeTone = RunTone::Pending;
    bool busy = false;
    bool idle = true;
    bool canSubmitOutput = false;

    static RunPanelView of(const RunState &state);
    int toneValue() const { return tone; }
    int badgeToneValue() const { return badgeTone; }

    bool operator==(const RunPanelView &other) const = default;
};

} // namespace morvane
