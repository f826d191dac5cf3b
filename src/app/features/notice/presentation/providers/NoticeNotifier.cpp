#include "features/notice/presentation/providers/NoticeNotifier.h"

#include "core/network/ApiException.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

const std::shared_ptr<const NoticeState> &initialState()
{
    static const auto state = std::make_shared<const NoticeState>(NoticeInitial{});
    return state;
}

const std::shared_ptr<const NoticeState> &loadingState()
{
    static const auto state = std::make_shared<const NoticeState>(NoticeLoading{});
    return state;
}

} // namespace

NoticeNotifier::NoticeNotifier(NoticeRepository &repository)
    : m_repository(repository)
    , m_state(this, initialState())
    , m_model(this)
{
    connect(this, &Holder::stateChanged, this, &NoticeNotifier::notifyChanges);
}

void NoticeNotifier::notifyChanges()
{
    const Shown now{kind(), message(), unreadCount()};
    const Shown before = std::exchange(m_shown, now);
    if (now.kind != before.kind)
        emit kindChanged();
    if (now.message != before.message)
        emit messageChanged();
    if (now.unread != before.unread)
        emit unreadCountChanged();
}

void NoticeNotifier::build()
{
    setRefreshing(false);
    m_model.reset({});
    m_state.set(initialState());
    waitForReader();
}

void NoticeNotifier::load()
{
    loadStarted();
    fetch();
}

void NoticeNotifier::refresh()
{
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
    const quint64 load = ++m_loadGeneration;
    NoticeRepository &repository = m_repository;
    setRefreshing(quiet);
    if (!quiet) {
        m_model.reset({});
        m_state.set(loadingState());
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
        m_state.set(NoticeError{errorMessage(error)});
        co_return;
    }
    m_model.reset(*list);
    m_state.set(NoticeLoaded{std::move(*list)});
}

QCoro::Task<void> NoticeNotifier::markRead(qint64 id)
{
    NoticeRepository &repository = m_repository;
    try {
        co_await repository.markRead(id);
    } catch (...) {
    }
}

bool NoticeNotifier::holds(qint64 id) const
{
    const auto *loaded = std::get_if<NoticeLoaded>(&m_state.get());
    return loaded && std::any_of(loaded->list.cbegin(), loaded->list.cend(), [id](const NoticeItem &item) {
               return item.id == id;
           });
}

QString NoticeNotifier::message() const
{
    const auto *error = std::get_if<NoticeError>(&m_state.get());
    return error ? error->message : QString();
}

int NoticeNotifier::unreadCount() const
{
    const auto *loaded = std::get_if<NoticeLoaded>(&m_state.get());
    return loaded ? int(std::count_if(loaded->list.cbegin(), loaded->list.cend(),
                                      [](const NoticeItem &item) { return !item.read; }))
                  : 0;
}

} // namespace morvane
