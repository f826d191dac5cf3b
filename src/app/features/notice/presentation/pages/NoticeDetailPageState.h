#pragma once

#include "core/state/DetailPageState.h"

#include <QtQml/qqmlregistration.h>

namespace morvane {

// One notice for "/notices/:id", shown exactly as the service wrote it.
// Opening it does not mark it read.
class NoticeDetailPageState : public morvane::DetailPageState
{
    Q_OBJECT
    QML_ELEMENT
public:
    using DetailPageState::DetailPageState;

protected:
    QCoro::Task<std::optional<DetailText>> requestDetail(qint64 id) override;
};

} // namespace morvane
