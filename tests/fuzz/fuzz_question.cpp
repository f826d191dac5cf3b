// A question and its neighbours, favourites, and the run and judge replies.
#include "FuzzBody.h"
#include "QuestionPageRules.h"
#include "QuestionRepository.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const json::value body = fuzz::bodyOf(data, size);
    const json::value &payload = fuzz::dataOf(body);
    // Every reader runs twice, once on the whole body and once on its unwrapped data, so both
    // shapes reach it.
    for (const json::value *value : {&body, &payload}) {
        fuzz::readStrict([&] {
            // The parsed question then feeds the copy-text and star helpers, so they also see
            // fuzzed fields.
            const Question question = Question::fromJson(*value);
            (void)questionCopyText(question);
            (void)resolveDifficultyStars(question.difficulty);
        });
        fuzz::readStrict([&] { (void)AdjacentQuestionResponse::fromNextJson(*value); });
        fuzz::readStrict([&] { (void)AdjacentQuestionResponse::fromPreviousJson(*value); });
        fuzz::readStrict([&] { (void)FavoriteQuestionListResponse::fromJson(*value, 2); });
        fuzz::readStrict([&] { (void)ProgrammingLanguage::fromJson(*value); });
        fuzz::readStrict([&] { (void)RunStatus::fromJson(*value).displayMessage(); });
    }
    // The judge result is read only from the whole body.
    fuzz::readStrict([&] { (void)JudgeResult::fromJson(body); });
    return 0;
}
