#pragma once

#include "core/state/DetailPageState.h"

#include <QtQml/qqmlregistration.h>

namespace morvane {

// One article for "/news/:id". Its content keeps the service's addresses
// (the view makes them absolute); a blank one is none.
class NewsDetailPageState : public morvane::DetailPageState
{
    Q_OBJECT
    QML_ELEMENT
public:
    using DetailPageState::DetailPageState;

protected:
    QCoro::Task<std::optional<DetailText>> requestDetail(qint64 id) override;
};

} // namespace morvane
