#pragma once

#include "server/FakeService.h"

#include <QList>
#include <QString>

// The demo service's sample catalogue: question sets and the questions in
// them. Features that serve questions read it from here and extend it.
namespace morvane::demo {

struct DemoQuestion
{
    int id = 0;
    QString title;
    // Page layout the question page picks: "classic", or "shell" for the
    // terminal questions.
    QString style;
    QString difficulty; // "easy", "medium", "hard"
};

struct DemoQSet
{
    int id = 0;
    QString title;
    QString description; // empty: none
    int difficulty = 1;
    int visibleScope = 1; // 2: joining needs `inviteCode`
    QString inviteCode;
    QString thumbnail; // relative to the resource host; empty: none
    QList<int> questionIds;
};

// 44 sets; ids 1 to 44.
const QList<DemoQSet> &demoQSets();
const DemoQSet *demoQSet(int id);
// Every question of every set; ids are <set id> * 100 + <position from 1>.
const QList<DemoQuestion> &demoQuestions();
const DemoQuestion *demoQuestion(int id);
// The set a question belongs to, or 0.
int demoQSetOf(int questionId);

// The learner's progress: a question judged correct counts as finished.
void demoMarkQuestionFinished(int questionId);
bool demoQuestionFinished(int questionId);

// "/qsets", "/qsets/detail", "/qsets/items", "/qsets/join", "/qsets/resume"
// and the set thumbnails under "/res/qs/".
void registerQSets(service::FakeService &service);

// "/questions/…", "/runs/…" and "/submissions/judge" for every catalogue
// question.
void registerQuestions(service::FakeService &service);

} // namespace morvane::demo
