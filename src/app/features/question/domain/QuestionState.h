#pragma once

#include "features/question/data/models/Question.h"

#include <QString>

#include <variant>

namespace morvane {

// The state of one question's detail.
struct QuestionDetailInitial
{
};
struct QuestionDetailLoading
{
};
struct QuestionDetailLoaded
{
    Question question;
};
struct QuestionDetailError
{
    QString message;
};
using QuestionDetailState =
    std::variant<QuestionDetailInitial, QuestionDetailLoading, QuestionDetailLoaded, QuestionDetailError>;

// The state of the app's one code run or judgement.
struct RunIdle
{
};
struct RunSubmitting
{
    bool isJudge = false;
};
struct RunPolling
{
};
struct RunComplete
{
    RunStatus status;
};
struct RunJudgeComplete
{
    JudgeResult result;
};
struct RunError
{
    QString message;
};
using RunState = std::variant<RunIdle, RunSubmitting, RunPolling, RunComplete, RunJudgeComplete, RunError>;

} // namespace morvane
