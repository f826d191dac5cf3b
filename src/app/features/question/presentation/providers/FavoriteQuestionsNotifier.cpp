#include "features/question/presentation/providers/FavoriteQuestionsNotifier.h"

#include "core/network/ApiException.h"
#include "features/question/data/QuestionRepository.h"

namespace morvane {

namespace {

const std::shared_ptr<const FavoriteQuestionsState> &initialState()
{
    static const auto state = std::make_shared<const FavoriteQuestionsState>(FavoriteQuestionsInitial{});
    return state;
}

const std::shared_ptr<const FavoriteQuestionsState> &loadingState()
{
    static const auto state = std::make_shared<const FavoriteQuestionsState>(FavoriteQuestionsLoading{});
    return state;
}

} // namespace

FavoriteQuestionsNotifier::FavoriteQuestionsNotifier(QuestionRepository &repository)
    : m_repository(repository)
    , m_state(this, initialState())
    , m_model(this)
{
}

void FavoriteQuestionsNotifier::build()
{
    m_loads.supersede();
    m_model.reset({});
    m_state.set(initialState());
    load();
}

void FavoriteQuestionsNotifier::load()
{
    m_loads.begin();
    m_model.reset({});
    m_state.set(loadingState());
    loadPage(1);
}

void FavoriteQuestionsNotifier::loadMore()
{
    const FavoriteQuestionsLoaded *current = loaded();
    if (!current || !current->hasMore || current->isLoadingMore)
        return;
    const int next = current->page + 1;
    m_state.set(current->copyWith(true));
    loadPage(next);
}

QCoro::Task<void> FavoriteQuestionsNotifier::loadPage(int page)
{
    const Ticket ticket = this->ticket();
    const LatestCall::Id load = m_loads.latest();
    QuestionRepository &repository = m_repository;
    std::optional<FavoriteQuestionListResponse> reply;
    std::exception_ptr error;
    try {
        reply = co_await repository.getFavoriteQuestions(page);
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket || !m_loads.isLatest(load))
        co_return;
    if (page == 1) {
        if (!reply) {
            m_state.set(FavoriteQuestionsError{errorMessage(error)});
            co_return;
        }
        m_model.reset(reply->items);
        m_state.set(FavoriteQuestionsLoaded{reply->items, reply->total, reply->page, reply->hasMore, false});
        co_return;
    }
    const FavoriteQuestionsLoaded *current = loaded();
    if (!current)
        co_return;
    if (!reply) {
        m_state.set(current->copyWith(false));
        co_return;
    }
    QList<FavoriteQuestionItem> items = current->items + reply->items;
    m_model.append(reply->items);
    m_state.set(current->copyWith(false, {std::move(items), reply->total, reply->page, reply->hasMore}));
}

QString FavoriteQuestionsNotifier::message() const
{
    const auto *failed = std::get_if<FavoriteQuestionsError>(&m_state.get());
    return failed ? failed->message : QString();
}

int FavoriteQuestionsNotifier::count() const
{
    const auto *current = loaded();
    return current ? int(current->items.size()) : 0;
}

bool FavoriteQuestionsNotifier::hasMore() const
{
    const auto *current = loaded();
    return current && current->hasMore;
}

bool FavoriteQuestionsNotifier::isLoadingMore() const
{
    const auto *current = loaded();
    return current && current->isLoadingMore;
}

} // namespace morvane
