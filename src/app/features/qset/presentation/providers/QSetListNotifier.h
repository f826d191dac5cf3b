#pragma once

#include "core/state/Holder.h"
#include "core/state/LatestCall.h"
#include "features/qset/data/QSetRepository.h"
#include "features/qset/domain/QSetState.h"
#include "features/qset/presentation/providers/QSetListModel.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>

namespace morvane {

// The paged list of sets for the current filter; the only writer of its
// state. A rebuild (filter change, sign-out) starts over at page 1 and drops
// every reply still on its way.
class QSetListNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(Kind kind READ kind NOTIFY kindChanged)
    // The loaded sets in display order; a further page only inserts rows.
    Q_PROPERTY(morvane::QSetListModel *model READ model CONSTANT)
    Q_PROPERTY(int total READ total NOTIFY pagingChanged)
    Q_PROPERTY(int page READ page NOTIFY pagingChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY pagingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)
    using FilterSource = std::function<std::shared_ptr<const QSetFilter>()>;

    QSetListNotifier(QSetRepository &repository, FilterSource filter);

    const QSetListState &state() const { return m_state.get(); }
    const std::shared_ptr<const QSetListState> &statePtr() const { return m_state.ptr(); }
    const std::shared_ptr<const QSetFilter> &filter() const { return m_filter; }

    // Page 1 of the filter; pull-to-refresh and retry. The latest call wins.
    Q_INVOKABLE void loadQSets();
    // The next page, only when loaded with a next page and none loading.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void markCurrentLearning(qint64 setId);
    // A new filter: the list starts over as if new.
    void restart();

    // The same operations, awaitable.
    QCoro::Task<void> fetchFirstPage();
    QCoro::Task<void> fetchNextPage();

    // The text a failed load shows; shared with the detail notifier.
    static QString extractErrorMessage(const std::exception_ptr &error);

    Kind kind() const { return Kind(m_state->index()); }
    int total() const;
    int page() const;
    bool hasNext() const;
    bool isLoadingMore() const;
    QString message() const;
    QSetListModel *model() { return &m_model; }

signals:
    void kindChanged();
    void pagingChanged();
    void isLoadingMoreChanged();
    void messageChanged();

protected:
    void build() override;
    void startLoad() override { loadQSets(); }
    bool loadFailed() const override { return kind() == Error; }

private:
    const QSetListLoaded *loaded() const { return std::get_if<QSetListLoaded>(&m_state.get()); }
    // Each property signals only when its own value changed.
    void notifyChanges();

    struct Shown
    {
        Kind kind = Initial;
        int total = 0;
        int page = 0;
        bool hasNext = false;
        bool isLoadingMore = false;
        QString message;
    };

    QSetRepository &m_repository;
    FilterSource m_filterSource;
    std::shared_ptr<const QSetFilter> m_filter;
    StateCell<QSetListState> m_state;
    // Bumped by every first-page load: older replies, next pages included, are dropped.
    LatestCall m_load;
    QSetListModel m_model;
    Shown m_shown;
};

} // namespace morvane
