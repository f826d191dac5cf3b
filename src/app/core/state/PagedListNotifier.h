#pragma once

#include "core/state/LatestCall.h"
#include "core/state/LoadNotifier.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>

namespace morvane {

// A list loaded page by page. Its rows live in the list model the subclass
// owns and nothing else; the notifier's state holds where the paging stands.
// A first page (load, retry, a rebuild) empties the model and drops every
// reply still on its way; a further page only adds rows, and its failure
// keeps what is shown (scrolling to the end tries again).
class PagedListNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    // Rows in the model.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The last page loaded; 0 until loaded.
    Q_PROPERTY(int page READ page NOTIFY pagingChanged)
    Q_PROPERTY(int total READ total NOTIFY pagingChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    // Why the last further page failed; empty once one loads.
    Q_PROPERTY(QString loadMoreError READ loadMoreError NOTIFY loadMoreErrorChanged)
public:
    struct Paging
    {
        qint64 page = 1;
        qint64 total = 0;
        bool hasMore = false;
        bool loadingMore = false;
        QString loadMoreError;
    };
    using State = Loadable<Paging>;

    explicit PagedListNotifier(QAbstractListModel &rows);

    const State &state() const { return m_state.get(); }
    const State::Ptr &statePtr() const { return m_state.ptr(); }

    // Page 1; pull-to-refresh and retry. The latest call wins.
    Q_INVOKABLE void load();
    // The next page, only when loaded with more to come and none loading.
    Q_INVOKABLE void loadMore();
    // The same, awaitable.
    QCoro::Task<void> fetchFirstPage();
    QCoro::Task<void> fetchNextPage();

    Kind kind() const override { return m_state.kind(); }
    QString message() const override { return m_state.message(); }
    int count() const { return m_rows.rowCount(); }
    int page() const;
    int total() const;
    bool hasMore() const { return paging() && paging()->hasMore; }
    bool isLoadingMore() const { return paging() && paging()->loadingMore; }
    QString loadMoreError() const { return paging() ? paging()->loadMoreError : QString(); }

signals:
    void countChanged();
    void pagingChanged();
    void isLoadingMoreChanged();
    void loadMoreErrorChanged();

protected:
    // One page from the service: where the paging stands after it, and how
    // its rows go into the model (`first`: in place of every row).
    struct PageReply
    {
        qint64 page = 1;
        bool hasMore = false;
        qint64 total = 0;
        std::function<void(bool first)> show;
    };
    // Throws when the page cannot be had. Copies what it needs before its
    // first wait: the notifier may be rebuilt meanwhile.
    virtual QCoro::Task<PageReply> requestPage(qint64 page) = 0;
    virtual void clearRows() = 0;
    // The text a failed first page shows.
    virtual QString failureText(const std::exception_ptr &error) const;

    // The usual way a page's rows go in: in place of every row, or after them.
    template<typename Rows, typename List>
    static std::function<void(bool)> resetOrAppend(Rows &rows, List list)
    {
        return [&rows, list = std::move(list)](bool first) {
            if (first)
                rows.reset(list);
            else
                rows.append(list);
        };
    }

    const Paging *paging() const { return m_state.payload(); }
    // A loaded list's paging after a change of its own (a row removed).
    void setPaging(Paging paging) { m_state.setLoaded(std::move(paging)); }
    // The rows changed without a new page: a count that moved is signalled.
    void rowsChanged() { emit stateChanged(); }

    void build() override;
    void startLoad() override { load(); }

private:
    QAbstractListModel &m_rows;
    LoadCell<Paging> m_state;
    // Bumped by every first page: older replies, further pages included, are dropped.
    LatestCall m_load;
};

} // namespace morvane
