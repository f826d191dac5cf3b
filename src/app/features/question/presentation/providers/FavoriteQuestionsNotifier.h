#pragma once

#include "core/state/PagedListNotifier.h"
#include "features/question/presentation/providers/FavoriteQuestionListModel.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace morvane {

class QuestionRepository;

// The favourites page's list, page by page; the only writer of its state,
// whose questions the model holds. It lives only while the page watches it,
// and loads page 1 as soon as it is made.
class FavoriteQuestionsNotifier : public morvane::PagedListNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(morvane::FavoriteQuestionListModel *model READ model CONSTANT)
public:
    explicit FavoriteQuestionsNotifier(QuestionRepository &repository);

    FavoriteQuestionListModel *model() { return &m_model; }

protected:
    void build() override;
    QCoro::Task<PageReply> requestPage(qint64 page) override;
    void clearRows() override { m_model.reset({}); }

private:
    QuestionRepository &m_repository;
    FavoriteQuestionListModel m_model;
};

} // namespace morvane
