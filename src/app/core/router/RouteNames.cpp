/*
 * Builds the location strings of detail screens from numeric ids, with QML-facing wrappers that
 * convert JavaScript numbers and variants into ids before calling the same builders. Locations are
 * a path, optionally followed by a query.
 */
#include "core/router/RouteNames.h"

#include "core/utils/Ids.h"

namespace morvane {

QString RouteNames::qsetDetail(qint64 id)
{
    return u"/qsets/"_qs + QString::number(id);
}

QString RouteNames::questionDetail(qint64 id, std::optional<qint64> qsetId)
{
    QString location = u"/questions/"_qs + QString::number(id);
    // Example: id 7 with qsetId 3 gives "/questions/7?qsetId=3"; without qsetId no query is added.
    if (qsetId)
        location += u"?qsetId="_qs + QString::number(*qsetId);
    return location;
}

QString RouteNames::newsDetail(qint64 id)
{
    return u"/news/"_qs + QString::number(id);
}

QString RouteNames::noticeDetail(qint64 id)
{
    return u"/notices/"_qs + QString::number(id);
}

QString RouteNames::storeProductDetail(qint64 id)
{
    return u"/store/products/"_qs + QString::number(id);
}

QString RouteNames::storeOrderDetail(qint64 id)
{
    return u"/store/orders/"_qs + QString::number(id);
}

QString RouteNames::aiChat(const QString &id)
{
    // The id is appended as given, without encoding.
    return u"/ai/"_qs + id;
}

// QML numbers arrive as double, so each wrapper converts through idFromQml first.
QString RouteNamesQml::qsetDetail(double id) const
{
    return RouteNames::qsetDetail(idFromQml(id));
}

QString RouteNamesQml::questionDetail(double id, const QVariant &qsetId) const
{
    // qsetId comes as a variant so QML can leave it out; idFromVariant turns it into the optional
    // id.
    return RouteNames::questionDetail(idFromQml(id), idFromVariant(qsetId));
}

QString RouteNamesQml::newsDetail(double id) const
{
    return RouteNames::newsDetail(idFromQml(id));
}

QString RouteNamesQml::noticeDetail(double id) const
{
    return RouteNames::noticeDetail(idFromQml(id));
}

QString RouteNamesQml::storeProductDetail(double id) const
{
    return RouteNames::storeProductDetail(idFromQml(id));
}

QString RouteNamesQml::storeOrderDetail(double id) const
{
    return RouteNames::storeOrderDetail(idFromQml(id));
}

} // namespace morvane
