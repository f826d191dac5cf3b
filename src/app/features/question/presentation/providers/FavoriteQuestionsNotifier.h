#pragma once

#include "core/state/Holder.h"
#include "core/state/LatestCall.h"
#include "features/question/domain/FavoriteQuestionsState.h"
#include "features/question/presentation/providers/FavoriteQuestionListModel.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace morvane {

class QuestionRepository;

// The favourites page's list; the only writer of its state. It lives only
// while the page watches it.
class FavoriteQuestionsNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(morvane::FavoriteQuestionListModel *model READ model CONSTANT)
public:
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)

    explicit FavoriteQuestionsNotifier(QuestionRepository &repository);

    const FavoriteQuestionsState &state() const { return m_state.get(); }

    // Back to loading, then page 1, which replaces whatever was there.
    Q_INVOKABLE void load();
    // The next page, only while loaded with more to come and none loading.
    Q_INVOKABLE void loadMore();

    Kind kind() const { return Kind(m_state->index()); }
    QString message() const;
    int count() const;
    bool hasMore() const;
    bool isLoadingMore() const;
    FavoriteQuestionListModel *model() { return &m_model; }

protected:
    void build() override;
    void startLoad() override { load(); }
    bool loadFailed() const override { return kind() == Error; }

private:
    QCoro::Task<void> loadPage(int page);
    const FavoriteQuestionsLoaded *loaded() const { return std::get_if<FavoriteQuestionsLoaded>(&m_state.get()); }

    QuestionRepository &m_repository;
    StateCell<FavoriteQuestionsState> m_state;
    // Pages of a list loaded before the latest load are dropped.
    LatestCall m_loads;
    FavoriteQuestionListModel m_model;
};

} // namespace morvane
