#pragma once

#include "core/state/LatestCall.h"
#include "core/state/LoadNotifier.h"
#include "features/learning_path/data/LearningPathRepository.h"
#include "features/learning_path/domain/LearningPathState.h"
#include "features/learning_path/presentation/providers/AbilityGroupModel.h"

#include <QCoro/QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// The learning-path screen's state; the only writer of it. Of two loads that
// overlap only the later one lands.
class LearningPathNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(QString pathCode READ pathCode NOTIFY stateChanged)
    // [{code, name}] in the service's order.
    Q_PROPERTY(QVariantList paths READ paths NOTIFY stateChanged)
    // Of the path shown among them, -1 when it is none of them.
    Q_PROPERTY(int pathIndex READ pathIndex NOTIFY stateChanged)
    Q_PROPERTY(morvane::LearningPathInfo info READ info NOTIFY stateChanged)
    Q_PROPERTY(int totalNodes READ totalNodes NOTIFY stateChanged)
    Q_PROPERTY(int litNodes READ litNodes NOTIFY stateChanged)
    Q_PROPERTY(int progressPercent READ progressPercent NOTIFY stateChanged)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY stateChanged)
    Q_PROPERTY(morvane::AbilityGroupModel *groups READ groups CONSTANT)
public:
    explicit LearningPathNotifier(LearningPathRepository &repository);

    const Loadable<LearningPathLoaded> &state() const { return m_state.get(); }

    // Without a code: the first path's, or the default when there is none.
    Q_INVOKABLE void load() { fetch(std::nullopt); }
    Q_INVOKABLE void load(const QString &pathCode) { fetch(pathCode); }
    QCoro::Task<void> fetch(std::optional<QString> pathCode);

    Kind kind() const override { return m_state.kind(); }
    QString message() const override { return m_state.message(); }
    QString pathCode() const;
    QVariantList paths() const;
    int pathIndex() const;
    LearningPathInfo info() const;
    int totalNodes() const;
    int litNodes() const;
    int progressPercent() const;
    int groupCount() const;
    AbilityGroupModel *groups() { return &m_groups; }

protected:
    void build() override;
    void startLoad() override { load(); }

private:
    const LearningPathLoaded *loaded() const { return m_state.payload(); }

    LearningPathRepository &m_repository;
    LoadCell<LearningPathLoaded> m_state;
    LatestCall m_calls;
    AbilityGroupModel m_groups;
};

} // namespace morvane
