/*
 * Loads the learning-path screen. fetch asks the repository for the path list, picks a path and
 * loads its ability map, then puts the groups into the group model and the rest into the state
 * cell. Each fetch takes a ticket and a LatestCall id and checks both after every wait, so a
 * rebuild or a newer fetch makes the older fetch end without writing anything. The getters read
 * the loaded payload and return neutral values in every other state.
 */
#include "features/learning_path/presentation/providers/LearningPathNotifier.h"

#include "core/network/ApiException.h"

#include <QVariantMap>

namespace morvane {

LearningPathNotifier::LearningPathNotifier(LearningPathRepository &repository)
    : m_repository(repository)
    , m_state(this)
    , m_groups(this)
{
}

void LearningPathNotifier::build()
{
    // Superseding first means any fetch still waiting will write nothing. Clearing the groups and
    // resetting the state leaves the screen empty until it is read again.
    m_calls.supersede();
    m_groups.reset({});
    m_state.setInitial();
    waitForReader();
}

QCoro::Task<void> LearningPathNotifier::fetch(std::optional<QString> pathCode)
{
    loadStarted();
    const Ticket ticket = this->ticket();
    const LatestCall::Id call = m_calls.begin();
    LearningPathRepository &repository = m_repository;
    const std::optional<QString> requested = std::move(pathCode);
    m_state.setLoading();

    std::optional<LearningPathMapData> map;
    LearningPathLoaded result;
    std::exception_ptr error;
    try {
        QList<LearningPathInfo> paths = co_await repository.getPaths();
        // This check comes before the map request, so a stale fetch never sends that request.
        if (!ticket || !m_calls.isLatest(call))
            co_return;
        // An explicit code wins, even if it names no offered path. Otherwise the first path's code
        // is used, or defaultLearningPathCode when the list is empty.
        const QString code = requested ? *requested : paths.isEmpty() ? defaultLearningPathCode : paths.first().code;
        map = co_await repository.getAbilityMap(code);
        result = {std::move(paths), code, map->info, map->totalNodes, map->litNodes, map->progressPercent};
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket || !m_calls.isLatest(call))
        co_return;
    // map stays empty whenever either request or its parsing threw, so the failure message comes
    // from the captured exception.
    if (!map) {
        m_state.setFailed(errorMessage(error));
        co_return;
    }
    // The group model is filled before the state is set to loaded.
    m_groups.reset(map->abilities);
    m_state.setLoaded(std::move(result));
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
        // The result is -1 when the shown code was requested explicitly and is not among the
        // offered paths.
        if (state->paths.at(i).code == state->pathCode)
            return int(i);
    }
    return -1;
}

LearningPathInfo LearningPathNotifier::info() const
{
    const auto *state = loaded();
    return state ? state->info : LearningPathInfo();
}

int LearningPathNotifier::totalNodes() const
{
    const auto *state = loaded();
    return state ? state->totalNodes : 0;
}

int LearningPathNotifier::litNodes() const
{
    const auto *state = loaded();
    return state ? state->litNodes : 0;
}

int LearningPathNotifier::progressPercent() const
{
    const auto *state = loaded();
    return state ? state->progressPercent : 0;
}

int LearningPathNotifier::groupCount() const
{
    const auto *state = loaded();
    // Groups from an earlier load stay in the model after a failed fetch, so the count follows the
    // state instead of the model.
    return state ? m_groups.rowCount() : 0;
}

} // namespace morvane
