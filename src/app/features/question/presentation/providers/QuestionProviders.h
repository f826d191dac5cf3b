#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/HolderKey.h"
#include "features/question/data/models/Question.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace morvane {

class QuestionRepository;
class RunRepository;
class QuestionDetailNotifier;
class RunNotifier;
class FavoriteQuestionsNotifier;

using LanguagesHolder = AsyncValue<QList<ProgrammingLanguage>>;

// Holder names, also for invalidation on sign-out.
namespace questionHolders {
inline constexpr HolderKey questionRepository = HolderKey::shared("questionRepositoryProvider");
inline constexpr HolderKey runRepository = HolderKey::shared("runRepositoryProvider");
inline constexpr HolderKey questionDetail = HolderKey::learner("questionDetailProvider");
inline constexpr HolderKey languages = HolderKey::shared("languagesProvider");
inline constexpr HolderKey runState = HolderKey::learner("runStateProvider");
inline constexpr HolderKey favoriteQuestions = HolderKey::learner("favoriteQuestionsProvider");
} // namespace questionHolders

QuestionRepository &questionRepositoryProvider();
RunRepository &runRepositoryProvider();
// One notifier per question id; the first read starts its load.
QuestionDetailNotifier &questionDetailProvider(qint64 questionId);
// The run service's languages, loaded once; a failure is asked for again
// by the next page that opens on it.
LanguagesHolder &languagesProvider();
// The app's one run notifier. It ends (and is disposed) once nothing
// watches it: watchers call retain() and release().
RunNotifier &runStateProvider();
// The favourites list; it ends once nothing watches it, so each opening of
// the page loads afresh.
FavoriteQuestionsNotifier &favoriteQuestionsProvider();

// The question holders for QML.
class QuestionProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::AsyncHolder *languagesProvider READ languagesProvider CONSTANT)
public:
    using QObject::QObject;
    static QuestionProviders *create(QQmlEngine *, QJSEngine *);

    AsyncHolder *languagesProvider() const;
    Q_INVOKABLE morvane::QuestionDetailNotifier *questionDetailProvider(double questionId) const;
    Q_INVOKABLE morvane::RunNotifier *runStateProvider() const;
};

} // namespace morvane
