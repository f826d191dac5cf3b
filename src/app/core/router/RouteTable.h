#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morvane {

// How a path or query value becomes a page property.
enum class RouteValueKind {
    Int, // decimal id; any other text makes the location unknown
    OptionalInt, // decimal id, or null when absent or not a number
    Text, // the text itself, empty when absent
};

struct RouteParam
{
    QString property; // name of the page property it fills
    RouteValueKind kind;
    QString queryKey = {}; // for query values: the key in the query
};

// One row of the route table.
struct RouteDef
{
    QString path; // pattern; ":x" segments are path values
    QString name;
    QString page; // QML file under src/app that shows the route
    QString parent = {}; // path of the route this one is nested in
    QList<RouteParam> pathParams = {}; // one per ":x" segment, in order
    QList<RouteParam> queryParams = {};
    QVariantMap fixed = {}; // properties every page of the route gets
};

// A location matched to its route, with the page properties read from it.
struct RouteMatch
{
    const RouteDef *route = nullptr;
    QString location;
    QVariantMap params;
};

// Every route of the app, in table order (children follow their parent).
const QList<RouteDef> &routeTable();

// The path of a location: without its query and fragment.
QString locationPath(const QString &location);

// The route a location shows, or none when no route matches (unknown path or a
// path value that is not what the route expects).
std::optional<RouteMatch> matchLocation(const QString &location);

const RouteDef *routeByName(const QString &name);

// Strict decimal integer: optional sign and digits, within what a page's
// number holds exactly (a JS number: 2^53 either way). A larger value is
// refused rather than rounded to a neighbour's id.
std::optional<qint64> parseDecimalInt(const QString &text);

} // namespace morvane
