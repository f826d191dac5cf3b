#include "features/learning_path/presentation/providers/LearningPathNotifier.h"

#include "core/network/ApiException.h"

#include <QVariantMap>

namespace morvane {

namespace {

const std::shared_ptr<const LearningPathState> &initialState()
{
    static const auto state = std::make_shared<const LearningPathState>(LearningPathInitial{});
    return state;
}

const std::shared_ptr<const LearningPathState> &loadingState()
{
    static const auto state = std::make_shared<const LearningPathState>(LearningPathLoading{});
    return state;
}

} // namespace

LearningPathNotifier::LearningPathNotifier(LearningPathRepository &repository)
    : m_repository(repository)
    , m_state(this, initialState())
    , m_groups(this)
{
}

void LearningPathNotifier::build()
{
    m_calls.supersede();
    m_groups.reset({});
    m_state.set(initialState());
    waitForReader();
}

QCoro::Task<void> LearningPathNotifier::fetch(std::optional<QString> pathCode)
{
    loadStarted();
    const Ticket ticket = this->ticket();
    const LatestCall::Id call = m_calls.begin();
    LearningPathRepository &repository = m_repository;
    const std::optional<QString> requested = std::move(pathCode);
    m_state.set(loadingState());

    std::optional<LearningPathLoaded> result;
    std::exception_ptr error;
    try {
        QList<LearningPathInfo> paths = co_await repository.getPaths();
        if (!ticket || !m_calls.isLatest(call))
            co_return;
        const QString code = requested ? *requested : paths.isEmpty() ? defaultLearningPathCode : paths.first().code;
        LearningPathMapData map = co_await repository.getAbilityMap(code);
        result = LearningPathLoaded{std::move(paths), code, std::move(map)};
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket || !m_calls.isLatest(call))
        co_return;
    if (!result) {
        m_state.set(LearningPathError{errorMessage(error)});
        co_return;
    }
    m_groups.reset(result->map.abilities);
    m_state.set(std::move(*result));
}

QString LearningPathNotifier::message() const
{
    const auto *error = std::get_if<LearningPathError>(&m_state.get());
    return error ? error->message : QString();
}

QString LearningPathNotifier::pathCode() const
{
    const auto *state = loaded();
    return state ? state->pathCode : QString();
}

QVariantList LearningPathNotifier::paths() const
{
    QVariantList list;
    if (const auto *state = loaded()) {
        for (const LearningPathInfo &path : state->paths)
            list.append(QVariantMap{{QStringLiteral("code"), path.code}, {QStringLiteral("name"), path.name}});
    }
    return list;
}

int LearningPathNotifier::pathIndex() const
{
    const auto *state = loaded();
    if (!state)
        return -1;
    for (qsizetype i = 0; i < state->paths.size(); ++i) {
        if (state->paths.at(i).code == state->pathCode)
            return int(i);
    }
    return -1;
}

LearningPathInfo LearningPathNotifier::info() const
{
    const auto *state = loaded();
    return state ? state->map.info : LearningPathInfo();
}

int LearningPathNotifier::totalNodes() const
{
    const auto *state = loaded();
    return state ? state->map.totalNodes : 0;
}

int LearningPathNotifier::litNodes() const
{
    const auto *state = loaded();
    return state ? state->map.litNodes : 0;
}

int LearningPathNotifier::progressPercent() const
{
    const auto *state = loaded();
    return state ? state->map.progressPercent : 0;
}

int LearningPathNotifier::groupCount() const
{
    const auto *state = loaded();
    return state ? int(state->map.abilities.size()) : 0;
}

} // namespace morvane
