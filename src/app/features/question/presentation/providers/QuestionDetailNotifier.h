#pragma once

#include "core/state/LatestCall.h"
#include "core/state/LoadNotifier.h"
#include "features/question/domain/QuestionState.h"

#include <QCoro/QCoroTask>

namespace morvane {

class QuestionRepository;

// The detail of one question, loaded when the holder is created; the
// question page retries it and toggles the favourite through it.
class QuestionDetailNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read questionDetailProvider")
    Q_PROPERTY(qint64 questionId READ questionId CONSTANT)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(morvane::Question question READ question NOTIFY stateChanged)

public:
    QuestionDetailNotifier(QuestionRepository &repository, qint64 questionId);

    qint64 questionId() const { return m_questionId; }
    const QuestionDetailState &state() const { return *m_state; }
    const StateCell<QuestionDetailState>::Ptr &statePtr() const { return m_state.ptr(); }
    Kind kind() const override { return Kind(m_state->index()); }
    bool isLoaded() const { return kind() == Loaded; }
    Question question() const;
    QString message() const override;

    Q_INVOKABLE void loadDetail();
    // Favourites the question, or takes the favourite back; a failure keeps
    // the old state and shows nothing.
    Q_INVOKABLE void toggleFavorite();
    // Loads when nothing has been loaded since the holder was (re)built, or
    // the last load failed.
    Q_INVOKABLE void ensureLoaded();

protected:
    void build() override;
    void startLoad() override { loadDetail(); }

private:
    QCoro::Task<void> load(LatestCall::Id serial);
    QCoro::Task<void> sendToggle(Question captured);

    QuestionRepository &m_repository;
    const qint64 m_questionId;
    StateCell<QuestionDetailState> m_state;
    LatestCall m_load;
};

} // namespace morvane
