/*
 * Turns a RunState into what the run panel shows: output text with a tone, a status badge and
 * flags. RunPanelView::of gathers these from buildOutputContent, the badge builders and the state
 * predicates. earnedPoints and pointsLine pick the points announced after a judged answer. Every
 * function depends only on its arguments.
 */
#include "features/question/presentation/widgets/run/RunPanelRules.h"

namespace morvane {

namespace {

// Overloaded merges lambdas into one visitor for std::visit, one lambda per alternative.
template<class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Clang 14 deduces no aggregate's template arguments on its own.
template<class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Precedence: error and output together show both sections as a failure, then error alone. After
// that comes the output, then the status message, then a fixed text chosen by isFailed.
RunText completedRunText(const RunStatus &status)
{
    const QString error = status.errorText();
    const QString output = status.outputText();
    if (!error.isEmpty() && !output.isEmpty())
        return {QStringLiteral("错误输出：\n") + error + QStringLiteral("\n\n标准输出：\n") + output, RunTone::Failure};
    if (!error.isEmpty())
        return {QStringLiteral("错误输出：\n") + error, RunTone::Failure};
    QString text = output;
    if (text.isEmpty())
        text = status.displayMessage();
    // A failed run whose error is present but empty is still no success.
    if (text.isEmpty())
        text = status.isFailed() ? QStringLiteral("运行失败") : QStringLiteral("运行完成");
    return {text, status.isFailed() ? RunTone::Failure : RunTone::Plain};
}

} // namespace

RunText buildOutputContent(const RunState &state)
{
    RunText content = std::visit(
        Overloaded{
            [](const RunIdle &) {
                return RunText{QStringLiteral("点击\"运行\"执行代码"), RunTone::Muted};
            },
            [](const RunSubmitting &submitting) {
                return RunText{submitting.isJudge ? QStringLiteral("正在提交判题...") : QStringLiteral("正在提交..."),
                               RunTone::Muted};
            },
            [](const RunPolling &) {
                return RunText{QStringLiteral("正在执行..."), RunTone::Muted};
            },
            [](const RunComplete &complete) { return completedRunText(complete.status); },
            [](const RunJudgeComplete &judged) {
                // A judge completion carries no text; the verdict shows through the badge and the
                // tone.
                return RunText{QString(), judged.result.correct ? RunTone::Success : RunTone::Failure};
            },
            [](const RunError &error) {
                return RunText{error.message, RunTone::Failure};
            },
        },
        state);
    // Any other empty text, such as a RunError with an empty message, shows "-".
    if (content.text.isEmpty() && !std::holds_alternative<RunJudgeComplete>(state))
        content.text = QStringLiteral("-");
    return content;
}

RunText buildStatusBadge(const RunStatus &status)
{
    // Success checks come first: "Accepted" succeeds through "accept", and "Wrong Answer" fails.
    // "DONE" matches neither list, so unless isFailed holds it shows as a pending badge with the
    // word itself.
    const QString &word = status.status;
    const QString lower = word.toLower();
    // An exact "done" only: "DONE" is a word the client does not know.
    if (word == u"done" || lower.contains(u"accept") || lower == u"ac")
        return {QStringLiteral("完成"), RunTone::Success};
    if (status.isFailed() || lower.contains(u"wrong") || lower.contains(u"fail") || lower.contains(u"error"))
        return {QStringLiteral("失败"), RunTone::Failure};
    return {word, RunTone::Pending};
}

RunText buildJudgeStatusBadge(const JudgeResult &result)
{
    return result.correct ? RunText{QStringLiteral("通过"), RunTone::Success}
                          : RunText{QStringLiteral("未通过"), RunTone::Failure};
}

bool canSubmitOutputAsAnswer(const RunState &state)
{
    const auto *complete = std::get_if<RunComplete>(&state);
    // Only a completed run with non-blank output can be submitted as the answer.
    return complete && !complete->status.outputText().trimmed().isEmpty();
}

bool isBusy(const RunState &state)
{
    return std::holds_alternative<RunSubmitting>(state) || std::holds_alternative<RunPolling>(state);
}

bool isJudgeRelated(const RunState &state)
{
    const auto *submitting = std::get_if<RunSubmitting>(&state);
    return (submitting && submitting->isJudge) || std::holds_alternative<RunJudgeComplete>(state);
}

// Examples: no points and a first correct answer give rewardPoints; points 0, first correct and
// reward 5 give 5; points 0 and not first give 0; points 3 give 3.
std::optional<int> earnedPoints(const JudgeResult &result, std::optional<int> rewardPoints)
{
    if (!result.points)
        return result.firstCorrect ? rewardPoints : std::nullopt;
    if (*result.points < 1 && result.firstCorrect && rewardPoints && *rewardPoints > 0)
        return rewardPoints;
    return result.points;
}

QString pointsLine(std::optional<int> points)
{
    // Absent, zero or negative points give an empty line.
    return points && *points > 0 ? QStringLiteral("恭喜积分增加 +%1").arg(*points) : QString();
}

RunPanelView RunPanelView::of(const RunState &state)
{
    RunPanelView view;
    // Errors keep the default label, even after a judge submit, since only judge submission and
    // judge completion count as judge-related.
    if (isJudgeRelated(state))
        view.label = QStringLiteral("判题结果");
    const RunText content = buildOutputContent(state);
    view.text = content.text;
    view.tone = content.tone;
    RunText badge;
    if (const auto *complete = std::get_if<RunComplete>(&state)) {
        badge = buildStatusBadge(complete->status);
        view.hasBadge = true;
    } else if (const auto *judged = std::get_if<RunJudgeComplete>(&state)) {
        badge = buildJudgeStatusBadge(judged->result);
        view.hasBadge = true;
    }
    view.badgeText = badge.text;
    // Without a badge, badgeTone is Pending, so the field always has a defined value.
    view.badgeTone = view.hasBadge ? badge.tone : RunTone::Pending;
    view.busy = isBusy(state);
    view.idle = std::holds_alternative<RunIdle>(state);
    view.canSubmitOutput = canSubmitOutputAsAnswer(state);
    return view;
}

} // namespace morvane
