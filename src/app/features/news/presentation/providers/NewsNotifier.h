#pragma once

#include "core/state/Holder.h"
#include "features/news/data/NewsRepository.h"
#include "features/news/domain/NewsState.h"
#include "features/news/presentation/providers/NewsListModel.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The paged article list; the only writer of its state. Public content: it
// is kept across sign-out until a reload.
class NewsNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(Kind kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(morvane::NewsListModel *model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY pagingChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY pagingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)

    explicit NewsNotifier(NewsRepository &repository);

    const NewsState &state() const { return m_state.get(); }

    // Page 1 again (pull-to-refresh, retry); the latest call wins.
    Q_INVOKABLE void load();
    // The next page, only when loaded with a next page and none loading.
    Q_INVOKABLE void loadMore();

    QCoro::Task<void> fetchFirstPage();
    QCoro::Task<void> fetchNextPage();

    Kind kind() const { return Kind(m_state->index()); }
    NewsListModel *model() { return &m_model; }
    int count() const;
    bool hasNext() const;
    bool isLoadingMore() const;
    QString message() const;

signals:
    void kindChanged();
    void pagingChanged();
    void isLoadingMoreChanged();
    void messageChanged();

protected:
    void build() override;
    void startLoad() override { load(); }
    bool loadFailed() const override { return kind() == Error; }

private:
    const NewsLoaded *loaded() const { return std::get_if<NewsLoaded>(&m_state.get()); }
    void notifyChanges();

    struct Shown
    {
        Kind kind = Initial;
        int count = 0;
        bool hasNext = false;
        bool isLoadingMore = false;
        QString message;
    };

    NewsRepository &m_repository;
    StateCell<NewsState> m_state;
    // Bumped by every first-page load: a further page asked for before it is dropped.
    quint64 m_loadGeneration = 0;
    NewsListModel m_model;
    Shown m_shown;
};

} // namespace morvane
