#pragma once

#include "core/state/PagedListNotifier.h"
#include "features/news/data/NewsRepository.h"
#include "features/news/presentation/providers/NewsListModel.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The paged article list; the only writer of its state, whose articles the
// model holds. Public content: it is kept across sign-out until a reload.
class NewsNotifier : public morvane::PagedListNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(morvane::NewsListModel *model READ model CONSTANT)
public:
    explicit NewsNotifier(NewsRepository &repository);

    NewsListModel *model() { return &m_model; }

protected:
    QCoro::Task<PageReply> requestPage(qint64 page) override;
    void clearRows() override { m_model.reset({}); }

private:
    NewsRepository &m_repository;
    NewsListModel m_model;
};

} // namespace morvane
