/*
 * Keeps the learner's notice list in the model and its load state in the cell, with fetch as the
 * one path that writes both. load and refresh start a fetch, and each fetch bumps a generation so
 * only the newest reply is applied. build returns refreshing, the model and the state to their
 * first values.
 */
#include "features/notice/presentation/providers/NoticeNotifier.h"

#include "core/network/ApiException.h"

#include <optional>

namespace morvane {

NoticeNotifier::NoticeNotifier(NoticeRepository &repository)
    : m_repository(repository)
    , m_state(this)
    , m_model(this)
{
    notifyOnChange([this] { return unreadCount(); }, &NoticeNotifier::unreadCountChanged);
}

void NoticeNotifier::build()
{
    setRefreshing(false);
    m_model.reset({});
    m_state.setInitial();
    waitForReader();
}

void NoticeNotifier::load()
{
    loadStarted();
    fetch();
}

void NoticeNotifier::refresh()
{
    // Loaded runs a quiet fetch that keeps the list shown, Error runs a full one with loading
    // shown, and any other kind does nothing.
    if (kind() == Loaded)
        fetch(true);
    else if (kind() == Error)
        fetch();
}

void NoticeNotifier::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged();
}

QCoro::Task<void> NoticeNotifier::fetch(bool quiet)
{
    const Ticket ticket = this->ticket();
    // A later fetch bumps this again, so an older reply that arrives after it is dropped below;
    // e.g. a refresh at 3 overtaken by a load at 4 writes nothing.
    const quint64 load = ++m_loadGeneration;
    NoticeRepository &repository = m_repository;
    setRefreshing(quiet);
    if (!quiet) {
        m_model.reset({});
        m_state.setLoading();
    }

    std::optional<QList<NoticeItem>> list;
    std::exception_ptr error;
    try {
        list = co_await repository.getNoticeList();
    } catch (...) {
        error = std::current_exception();
    }
    if (!ticket || load != m_loadGeneration)
        co_return;
    setRefreshing(false);
    if (!list) {
        m_state.setFailed(errorMessage(error));
        co_return;
    }
    m_model.reset(*list);
    m_state.setLoaded({});
}

QCoro::Task<void> NoticeNotifier::markRead(qint64 id)
{
    NoticeRepository &repository = m_repository;
    try {
        co_await repository.markRead(id);
    } catch (...) {
    }
}

} // namespace morvane
