#pragma once

#include "core/state/AsyncValue.h"
#include "features/question/data/models/Question.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

class QuestionRepository;
class RunRepository;
class QuestionDetailNotifier;
class RunNotifier;

using LanguagesHolder = AsyncValue<QList<ProgrammingLanguage>>;

// Holder names, also for invalidation on sign-out.
namespace questionHolders {
inline const QString questionRepository = QStringLiteral("questionRepositoryProvider");
inline const QString runRepository = QStringLiteral("runRepositoryProvider");
inline const QString questionDetail = QStringLiteral("questionDetailProvider");
inline const QString languages = QStringLiteral("languagesProvider");
inline const QString runState = QStringLiteral("runStateProvider");
} // namespace questionHolders

QuestionRepository &questionRepositoryProvider();
RunRepository &runRepositoryProvider();
// One notifier per question id; the first read starts its load.
QuestionDetailNotifier &questionDetailProvider(int questionId);
// The run service's languages, loaded once; a failure stays.
LanguagesHolder &languagesProvider();
// The app's one run notifier. It ends (and is disposed) once nothing
// watches it: watchers call retain() and release().
RunNotifier &runStateProvider();

} // namespace morvane
