/*
 * Loads the favourites page by page from the repository into its list model; the paged base class
 * gets the model and drives paging through requestPage.
 */
#include "features/question/presentation/providers/FavoriteQuestionsNotifier.h"

#include "features/question/data/QuestionRepository.h"

namespace morvane {

FavoriteQuestionsNotifier::FavoriteQuestionsNotifier(QuestionRepository &repository)
    : PagedListNotifier(m_model)
    , m_repository(repository)
    , m_model(this)
{
}

void FavoriteQuestionsNotifier::build()
{
    PagedListNotifier::build();
    // Page loading starts right after the base class has rebuilt its state.
    load();
}

QCoro::Task<PagedListNotifier::PageReply> FavoriteQuestionsNotifier::requestPage(qint64 page)
{
    QuestionRepository &repository = m_repository;
    FavoriteQuestionListModel &rows = m_model;
    // The reply's page, more flag and total go to the base class, while resetOrAppend puts its
    // items into the model.
    FavoriteQuestionListResponse reply = co_await repository.getFavoriteQuestions(int(page));
    co_return PageReply{reply.page, reply.hasMore, reply.total, resetOrAppend(rows, std::move(reply.items))};
}

} // namespace morvane
