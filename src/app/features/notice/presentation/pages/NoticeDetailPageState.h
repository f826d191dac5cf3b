#pragma once

#include "core/state/DetailPageState.h"
#include "core/utils/Ids.h"

#include <QtQml/qqmlregistration.h>

namespace morvane {

// One notice for "/notices/:id", shown exactly as the service wrote it.
// Opening it does not mark it read.
class NoticeDetailPageState : public morvane::DetailPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double noticeId READ noticeIdValue WRITE setNoticeIdValue NOTIFY noticeIdChanged)
public:
    using DetailPageState::DetailPageState;

    qint64 noticeId() const { return id(); }
    void setNoticeId(qint64 id);
    double noticeIdValue() const { return double(id()); }
    void setNoticeIdValue(double id) { setNoticeId(idFromQml(id)); }

signals:
    void noticeIdChanged();

protected:
    QCoro::Task<std::optional<DetailText>> requestDetail(qint64 id) override;
};

} // namespace morvane
