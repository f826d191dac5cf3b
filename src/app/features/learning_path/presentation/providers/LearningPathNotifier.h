#pragma once

#include "core/state/Holder.h"
#include "core/state/LatestCall.h"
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
class LearningPathNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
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
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)

    explicit LearningPathNotifier(LearningPathRepository &repository);

    const LearningPathState &state() const { return m_state.get(); }

    // Without a code: the first path's, or the default when there is none.
    Q_INVOKABLE void load() { fetch(std::nullopt); }
    Q_INVOKABLE void load(const QString &pathCode) { fetch(pathCode); }
    QCoro::Task<void> fetch(std::optional<QString> pathCode);

    Kind kind() const { return Kind(m_state->index()); }
    QString message() const;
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
    bool loadFailed() const override { return kind() == Error; }

private:
    const LearningPathLoaded *loaded() const { return std::get_if<LearningPathLoaded>(&m_state.get()); }

    LearningPathRepository &m_repository;
    StateCell<LearningPathState> m_state;
    LatestCall m_calls;
    AbilityGroupModel m_groups;
};

} // namespace morvane
