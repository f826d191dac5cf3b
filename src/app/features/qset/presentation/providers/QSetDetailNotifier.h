#pragma once

#include "core/state/LatestCall.h"
#include "core/state/LoadNotifier.h"
#include "features/qset/data/QSetRepository.h"
#include "features/qset/domain/QSetState.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace morvane {

// The detail of one set with its questions, one notifier per set id. Also
// joins and resumes the set; neither ever throws to its caller.
class QSetDetailNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(qint64 qsetId READ qsetId CONSTANT)
    // Valid only while loaded.
    Q_PROPERTY(morvane::QSet qset READ qset NOTIFY stateChanged)
public:
    QSetDetailNotifier(QSetRepository &repository, qint64 setId);

    qint64 qsetId() const { return m_setId; }
    const QSetDetailState &state() const { return m_state.get(); }
    const std::shared_ptr<const QSetDetailState> &statePtr() const { return m_state.ptr(); }

    Q_INVOKABLE void loadDetail();
    // The set becomes joined and current on screen only; the page keeps the
    // set the service named locally.
    Q_INVOKABLE void markCurrentLearning();

    QCoro::Task<void> fetchDetail();
    // A success reloads the detail before it is reported.
    QCoro::Task<JoinResult> join(std::optional<QString> inviteCode = std::nullopt);
    // None when the call fails for any reason.
    QCoro::Task<std::optional<ResumeQSetResponse>> resume();

    Kind kind() const override { return Kind(m_state->index()); }
    QSet qset() const;
    QString message() const override;

protected:
    void build() override;
    void startLoad() override { loadDetail(); }

private:
    QCoro::Task<JoinResult> runJoin(std::optional<QString> inviteCode);

    QSetRepository &m_repository;
    const qint64 m_setId;
    StateCell<QSetDetailState> m_state;
    LatestCall m_load;
};

} // namespace morvane
