/*
 * Gives C++ and QML access to the question feature's repositories and holders, all read from the
 * root scope and built by factories on first read. Details are keyed by question id. Run state and
 * favourites each live under one fixed key and are registered to be disposed of once no page
 * watches them. The QML singleton's methods hand out the same holders through keptByCpp.
 */
#include "features/question/presentation/providers/QuestionProviders.h"

#include "core/network/ApiClient.h"
#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "core/utils/Ids.h"
#include "features/question/data/QuestionRepository.h"
#include "features/question/data/RunRepository.h"
#include "features/question/presentation/providers/FavoriteQuestionsNotifier.h"
#include "features/question/presentation/providers/QuestionDetailNotifier.h"
#include "features/question/presentation/providers/RunNotifier.h"

#include <QVariantList>
#include <QVariantMap>

namespace morvane {

namespace {

// Each holder kind has one instance under its key; the holder ids, not these keys, keep run state
// and favourites apart.
const QString runStateKey = QStringLiteral("app");
const QString favoritesKey = QStringLiteral("app");

} // namespace

QuestionRepository &questionRepositoryProvider()
{
    return readRepository<QuestionRepository>(questionHolders::questionRepository);
}

RunRepository &runRepositoryProvider()
{
    return readRepository<RunRepository>(questionHolders::runRepository);
}

QuestionDetailNotifier &questionDetailProvider(qint64 questionId)
{
    // The id as decimal text is the key, so each question gets its own holder.
    return RootScope::instance().readKeyed<QuestionDetailNotifier>(
        questionHolders::questionDetail, QString::number(questionId),
        [questionId] { return std::make_unique<QuestionDetailNotifier>(questionRepositoryProvider(), questionId); });
}

LanguagesHolder &languagesProvider()
{
    return RootScope::instance().read<LanguagesHolder>(questionHolders::languages, [] {
        // The first function fetches the languages; the second turns them into a list of id and
        // name maps for QML.
        return std::make_unique<LanguagesHolder>(
            [] { return runRepositoryProvider().getLanguages(); },
            [](const QList<ProgrammingLanguage> &languages) {
                QVariantList list;
                for (const auto &language : languages)
                    list.append(
                        QVariantMap{{QStringLiteral("id"), language.id}, {QStringLiteral("name"), language.name}});
                return QVariant(list);
            });
    });
}

RunNotifier &runStateProvider()
{
    auto &scope = RootScope::instance();
    // The factory runs only when no holder is stored yet, and uses the scope reference captured
    // here.
    return scope.readKeyed<RunNotifier>(questionHolders::runState, runStateKey, [&scope] {
        auto notifier = std::make_unique<RunNotifier>(runRepositoryProvider());
        // Registered before the notifier is handed back, so the scope can drop it once nothing
        // watches it.
        scope.disposeWhenUnwatched(questionHolders::runState, runStateKey, *notifier);
        return notifier;
    });
}

FavoriteQuestionsNotifier &favoriteQuestionsProvider()
{
    auto &scope = RootScope::instance();
    return scope.readKeyed<FavoriteQuestionsNotifier>(questionHolders::favoriteQuestions, favoritesKey, [&scope] {
        // Built the same way as the run holder, under the favourites key.
        auto notifier = std::make_unique<FavoriteQuestionsNotifier>(questionRepositoryProvider());
        scope.disposeWhenUnwatched(questionHolders::favoriteQuestions, favoritesKey, *notifier);
        return notifier;
    });
}

QuestionProviders *QuestionProviders::create(QQmlEngine *, QJSEngine *)
{
    // QML gets the app-wide instance instead of a new object per engine.
    return appSingleton<QuestionProviders>();
}
AsyncHolder *QuestionProviders::languagesProvider() const
{
    return keptByCpp(morvane::languagesProvider());
}

QuestionDetailNotifier *QuestionProviders::questionDetailProvider(double questionId) const
{
    // idFromQml turns QML's number into the id used as the holder's key.
    return keptByCpp(morvane::questionDetailProvider(idFromQml(questionId)));
}

RunNotifier *QuestionProviders::runStateProvider() const
{
    return keptByCpp(morvane::runStateProvider());
}

} // namespace morvane
