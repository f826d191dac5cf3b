#include "core/router/RouteNames.h"

#include <cmath>
#include <limits>

namespace morvane {

QString RouteNames::qsetDetail(int id)
{
    return u"/qsets/"_qs + QString::number(id);
}

QString RouteNames::questionDetail(int id, std::optional<int> qsetId)
{
    QString location = u"/questions/"_qs + QString::number(id);
    if (qsetId)
        location += u"?qsetId="_qs + QString::number(*qsetId);
    return location;
}

QString RouteNames::newsDetail(int id)
{
    return u"/news/"_qs + QString::number(id);
}

QString RouteNames::noticeDetail(int id)
{
    return u"/notices/"_qs + QString::number(id);
}

QString RouteNames::storeProductDetail(int id)
{
    return u"/store/products/"_qs + QString::number(id);
}

QString RouteNames::storeOrderDetail(int id)
{
    return u"/store/orders/"_qs + QString::number(id);
}

QString RouteNames::aiChat(const QString &id)
{
    return u"/ai/"_qs + id;
}

QString RouteNamesQml::questionDetail(int id, const QVariant &qsetId) const
{
    std::optional<int> set;
    bool ok = false;
    // A JS number arrives as a double; only a whole number names a set.
    if (qsetId.isValid() && !qsetId.isNull()) {
        const double value = qsetId.toDouble(&ok);
        if (ok && std::trunc(value) == value && value >= std::numeric_limits<int>::min()
            && value <= std::numeric_limits<int>::max())
            set = static_cast<int>(value);
    }
    return RouteNames::questionDetail(id, set);
}

} // namespace morvane
