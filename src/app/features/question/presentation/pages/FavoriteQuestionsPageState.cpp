/*
 * Ties the favourites list's lifetime to the page: the constructor retains the shared notifier and
 * the destructor releases it.
 */
#include "features/question/presentation/pages/FavoriteQuestionsPageState.h"

#include "core/state/QmlAccess.h"
#include "features/question/presentation/providers/QuestionProviders.h"

namespace morvane {

FavoriteQuestionsPageState::FavoriteQuestionsPageState(QObject *parent)
    : QObject(parent)
    , m_favorites(keptByCpp(favoriteQuestionsProvider()))
{
    m_favorites->retain();
}

FavoriteQuestionsPageState::~FavoriteQuestionsPageState()
{
    // QPointer turns null if the notifier was already destroyed.
    if (m_favorites)
        m_favorites->release();
}

} // namespace morvane
