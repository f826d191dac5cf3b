/*
 * Keeps one question's detail as a shared immutable state moving from initial to loading, then to
 * loaded or error. Favourite toggles rewrite the loaded question. Loads and toggles run as
 * coroutines that take a ticket before awaiting and write only if it is still valid. Loads also
 * check LatestCall, so only the newest one lands.
 */
#include "features/question/presentation/providers/QuestionDetailNotifier.h"

#include "core/network/ApiException.h"
#include "features/question/data/QuestionRepository.h"

namespace morvane {

namespace {

using Ptr = StateCell<QuestionDetailState>::Ptr;

const Ptr &initialState()
{
    // Shared, so every reset to initial reuses one object.
    static const Ptr initial = std::make_shared<const QuestionDetailState>(QuestionDetailInitial{});
    return initial;
}

const Ptr &loadingState()
{
    static const Ptr loading = std::make_shared<const QuestionDetailState>(QuestionDetailLoading{});
    return loading;
}

} // namespace

QuestionDetailNotifier::QuestionDetailNotifier(QuestionRepository &repository, qint64 questionId)
    : m_repository(repository)
    , m_questionId(questionId)
    , m_state(this, initialState())
{
}

void QuestionDetailNotifier::build()
{
    // Supersedes any pending load so that its result is dropped after the rebuild.
    m_load.supersede();
    m_state.set(initialState());
    // A holder rebuilt by an invalidation (sign-out) loads again only when a
    // page asks, so it sends nothing for questions nobody is looking at.
    if (generation() == 0)
        loadDetail();
}

Question QuestionDetailNotifier::question() const
{
    // A default-constructed question until one has loaded.
    const auto *loaded = std::get_if<QuestionDetailLoaded>(&*m_state);
    return loaded ? loaded->question : Question{};
}

QString QuestionDetailNotifier::message() const
{
    const auto *error = std::get_if<QuestionDetailError>(&*m_state);
    return error ? error->message : QString();
}

void QuestionDetailNotifier::loadDetail()
{
    // Shows loading first; m_load.begin() marks this call as the latest.
    m_state.set(loadingState());
    load(m_load.begin());
}

void QuestionDetailNotifier::ensureLoaded()
{
    // Initial means nothing has been asked for since the build; any other kind is left to
    // reloadIfFailed.
    if (kind() == Initial)
        loadDetail();
    else
        reloadIfFailed();
}

QCoro::Task<void> QuestionDetailNotifier::load(LatestCall::Id serial)
{
    const Ticket ticket = this->ticket();
    std::optional<Question> question;
    QString failure;
    try {
        question = co_await m_repository.getQuestionDetail(m_questionId);
    } catch (...) {
        // The exception's text becomes the error state's message.
        failure = errorMessage(std::current_exception());
    }
    // A later load (a retry) wins over this one.
    if (!ticket || !m_load.isLatest(serial))
        co_return;
    if (question)
        m_state.set(QuestionDetailState(QuestionDetailLoaded{*question}));
    else
        m_state.set(QuestionDetailState(QuestionDetailError{failure}));
}

void QuestionDetailNotifier::toggleFavorite()
{
    const auto *loaded = std::get_if<QuestionDetailLoaded>(&*m_state);
    if (!loaded)
        return;
    // The question is passed by value, so the coroutine keeps its own copy across the await.
    sendToggle(loaded->question);
}

QCoro::Task<void> QuestionDetailNotifier::sendToggle(Question captured)
{
    const Ticket ticket = this->ticket();
    try {
        if (captured.isFavorited)
            co_await m_repository.unfavoriteQuestion(captured.id);
        else
            co_await m_repository.favoriteQuestion(captured.id);
    } catch (...) {
        co_return; // best effort: the heart keeps its state
    }
    // A reload started meanwhile owns the state now.
    if (!ticket || !isLoaded())
        co_return;
    // Writes the captured question with its flag flipped; for example, a favourited question comes
    // back unfavourited.
    m_state.set(QuestionDetailState(QuestionDetailLoaded{captured.copyWith(!captured.isFavorited)}));
}

} // namespace morvane
