#pragma once

#include "core/state/PagedListNotifier.h"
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
// state. The sets are the model's, in display order. A rebuild (filter
// change, sign-out) starts over at page 1 and drops every reply still on its
// way.
class QSetListNotifier : public morvane::PagedListNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    // A further page only inserts rows.
    Q_PROPERTY(morvane::QSetListModel *model READ model CONSTANT)
public:
    using FilterSource = std::function<std::shared_ptr<const QSetFilter>()>;

    QSetListNotifier(QSetRepository &repository, FilterSource filter);

    const std::shared_ptr<const QSetFilter> &filter() const { return m_filter; }

    // Page 1 of the filter; pull-to-refresh and retry. The latest call wins.
    Q_INVOKABLE void loadQSets() { load(); }
    Q_INVOKABLE void markCurrentLearning(qint64 setId);
    // A new filter: the list starts over as if new.
    void restart();

    // The text a failed load shows; shared with the detail notifier.
    static QString extractErrorMessage(const std::exception_ptr &error);

    QSetListModel *model() { return &m_model; }

protected:
    void build() override;
    QCoro::Task<PageReply> requestPage(qint64 page) override;
    void clearRows() override { m_model.reset({}); }
    QString failureText(const std::exception_ptr &error) const override { return extractErrorMessage(error); }

private:
    QSetRepository &m_repository;
    FilterSource m_filterSource;
    std::shared_ptr<const QSetFilter> m_filter;
    QSetListModel m_model;
};

} // namespace morvane
