#pragma once

#include "core/state/DetailPageState.h"
#include "core/utils/Ids.h"

#include <QtQml/qqmlregistration.h>

namespace morvane {

// One article for "/news/:id": asked for once its id is set. Its content
// keeps the service's addresses (the view makes them absolute); a blank one
// is none.
class NewsDetailPageState : public morvane::DetailPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double articleId READ articleIdValue WRITE setArticleIdValue NOTIFY articleIdChanged)
public:
    using DetailPageState::DetailPageState;

    qint64 articleId() const { return id(); }
    void setArticleId(qint64 id);
    double articleIdValue() const { return double(id()); }
    void setArticleIdValue(double id) { setArticleId(idFromQml(id)); }

signals:
    void articleIdChanged();

protected:
    QCoro::Task<std::optional<DetailText>> requestDetail(qint64 id) override;
};

} // namespace morvane
