/*
 * Keeps the app's route table and matches locations against it. matchLocation cuts off the query
 * and fragment, splits the path into segments and tries the rows in table order. matchRoute starts
 * from a row's fixed properties, checks its literal segments, then reads each ':x' segment and
 * each query value through readValue. The table is built once on first use and never changes, so
 * RouteMatch and routeByName can hand out pointers into it.
 */
#include "core/router/RouteTable.h"

#include "core/utils/Ids.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace morvane {

namespace {

using K = RouteValueKind;

// Relative QML file of a page: ("auth", "LoginPage") gives
// features/auth/presentation/pages/LoginPage.qml.
QString pages(const char *feature, const char *file)
{
    return QStringLiteral("features/%1/presentation/pages/%2.qml").arg(QLatin1String(feature), QLatin1String(file));
}

// The one path value of every ':id' row: the segment fills the page's `id` property and must be a
// strict integer.
const QList<RouteParam> kIntId{{QStringLiteral("id"), K::Int}};

// Each row needs one pathParams entry per ':x' segment, or it never matches. The first matching
// row wins, so a new row that matches the same paths as an earlier one is never reached.
QList<RouteDef> buildTable()
{
    // A page kept elsewhere changes its row here.
    return {
        {u"/splash"_qs, u"splash"_qs, pages("auth", "SplashPage")},
        {u"/"_qs, u"home"_qs, pages("home", "HomePage")},
        {u"/login"_qs, u"login"_qs, pages("auth", "LoginPage")},
        {u"/qsets"_qs, u"qsets"_qs, pages("qset", "QSetListPage")},
        {u"/qsets/:id"_qs, u"qset-detail"_qs, pages("qset", "QSetDetailPage"), {}, kIntId},
        {u"/questions/:id"_qs,
         u"question-detail"_qs,
         pages("question", "QuestionDetailPage"),
         {},
         kIntId,
         {{u"qsetId"_qs, K::OptionalInt, u"qsetId"_qs}}},
        {u"/register"_qs, u"register"_qs, pages("auth", "RegisterPage")},
        {u"/forgot-password"_qs, u"forgot-password"_qs, pages("auth", "ForgotPasswordPage")},
        {u"/me"_qs, u"profile"_qs, pages("user", "ProfilePage")},
        {u"/me/edit"_qs, u"edit-profile"_qs, pages("user", "EditProfilePage"), u"/me"_qs},
        {u"/me/password"_qs, u"change-password"_qs, pages("user", "ChangePasswordPage"), u"/me"_qs},
        {u"/me/favorites"_qs, u"profile-favorites"_qs, pages("question", "FavoriteQuestionsPage"), u"/me"_qs},
        {u"/membership"_qs, u"membership"_qs, pages("payment", "MembershipPage")},
        {u"/membership/price"_qs, u"membership-price"_qs, pages("payment", "MembershipPage")},
        {u"/store"_qs, u"store"_qs, pages("store", "StorePage")},
        {u"/store/products/:id"_qs, u"store-product-detail"_qs, pages("store", "StoreProductDetailPage"), {}, kIntId},
        {u"/store/cart"_qs, u"store-cart"_qs, pages("store", "StoreCartPage")},
        {u"/store/orders"_qs, u"store-orders"_qs, pages("store", "StoreOrdersPage")},
        {u"/store/orders/:id"_qs, u"store-order-detail"_qs, pages("store", "StoreOrderDetailPage"), {}, kIntId},
        {u"/store/addresses"_qs, u"store-addresses"_qs, pages("store", "StoreAddressesPage")},
        {u"/ai"_qs, u"ai-conversations"_qs, pages("ai", "AiConversationListPage")},
        {u"/ai/:id"_qs,
         u"ai-chat"_qs,
         pages("ai", "AiChatPage"),
         {},
         {{u"conversationId"_qs, K::Text}},
         {},
         {{u"embedded"_qs, false}}},
        {u"/badges"_qs, u"badges"_qs, pages("badge", "BadgeWallPage")},
        {u"/badges/:code"_qs, u"badge-detail"_qs, pages("badge", "BadgeDetailPage"), {}, {{u"code"_qs, K::Text}}},
        {u"/learning-path"_qs, u"learning-path"_qs, pages("learning_path", "AbilityMapPage")},
        {u"/news"_qs, u"news"_qs, pages("news", "NewsListPage")},
        {u"/news/:id"_qs, u"news-detail"_qs, pages("news", "NewsDetailPage"), {}, kIntId},
        {u"/notices"_qs, u"notices"_qs, pages("notice", "NoticeListPage")},
        {u"/notices/:id"_qs, u"notice-detail"_qs, pages("notice", "NoticeDetailPage"), {}, kIntId},
        {u"/feedback"_qs, u"feedback"_qs, pages("feedback", "FeedbackPage")},
        {u"/settings"_qs, u"settings"_qs, pages("settings", "SettingsPage")},
        {u"/family"_qs, u"family"_qs, pages("family", "FamilyPage")},
        {u"/family/invite"_qs, u"family-invite"_qs, pages("family", "InviteCodePage")},
        {u"/family/confirm"_qs,
         u"family-confirm"_qs,
         pages("family", "ConfirmBindingPage"),
         {},
         {},
         {{u"code"_qs, K::Text, u"code"_qs}}},
    };
}

// Segments without the leading slash: "/" gives none, and "/store/orders/7" gives store, orders,
// 7. A trailing slash leaves an empty last segment, so "/news/" matches neither "/news" nor
// "/news/:id".
QStringList segmentsOf(const QString &path)
{
    return path == u"/" ? QStringList{} : path.mid(1).split(u'/');
}

// Reads one value by its kind; false when a required value does not parse.
bool readValue(const RouteParam &param, const std::optional<QString> &raw, QVariantMap &out)
{
    switch (param.kind) {
    case RouteValueKind::Int: {
        // Absent text and text that is not a strict decimal integer both refuse the match.
        const auto value = raw ? parseDecimalInt(*raw) : std::nullopt;
        if (!value)
            return false;
        out.insert(param.property, *value);
        return true;
    }
    case RouteValueKind::OptionalInt: {
        const auto value = raw ? parseDecimalInt(*raw) : std::nullopt;
        // Absent or unreadable text becomes a null QVariant, so the page sees null rather than 0,
        // and the match still holds.
        out.insert(param.property, value ? QVariant(*value) : QVariant::fromValue(nullptr));
        return true;
    }
    case RouteValueKind::Text:
        out.insert(param.property, raw.value_or(QString()));
        return true;
    }
    return false;
}

// Page properties for one row, or none when the row does not fit. Segment counts must agree,
// literal segments compare exactly, and the k-th ':x' segment is read by the k-th path param. For
// example, /store/orders/12 against /store/orders/:id gives {id: 12}, while /store/orders/abc
// gives none, so matchLocation goes on to later rows.
std::optional<QVariantMap> matchRoute(const RouteDef &route, const QStringList &segments, const QUrlQuery &query)
{
    const QStringList pattern = segmentsOf(route.path);
    if (pattern.size() != segments.size())
        return std::nullopt;
    // Fixed properties come first; a path or query value with the same property name replaces
    // them.
    QVariantMap params = route.fixed;
    qsizetype nextParam = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (!pattern[i].startsWith(u':')) {
            if (pattern[i] != segments[i])
                return std::nullopt;
            continue;
        }
        if (segments[i].isEmpty() || nextParam >= route.pathParams.size())
            return std::nullopt;
        // Decoded after splitting, so an encoded slash stays inside one value.
        const QString value = QUrl::fromPercentEncoding(segments[i].toUtf8());
        if (!readValue(route.pathParams[nextParam++], value, params))
            return std::nullopt;
    }
    for (const RouteParam &param : route.queryParams) {
        std::optional<QString> raw;
        // Only a key that is present gives raw text; a repeated key gives its first value.
        if (query.hasQueryItem(param.queryKey))
            raw = query.queryItemValue(param.queryKey, QUrl::FullyDecoded);
        if (!readValue(param, raw, params))
            return std::nullopt;
    }
    return params;
}

} // namespace

// Function-local static: built on the first call, once even with concurrent callers, and never
// modified, so pointers into it stay valid.
const QList<RouteDef> &routeTable()
{
    static const QList<RouteDef> table = buildTable();
    return table;
}

QString locationPath(const QString &location)
{
    // Cuts at the first '?' or '#': "/news/3?x=1#top" gives "/news/3".
    const qsizetype end = location.indexOf(QRegularExpression(u"[?#]"_qs));
    return end < 0 ? location : location.left(end);
}

std::optional<RouteMatch> matchLocation(const QString &location)
{
    const QString path = locationPath(location);
    // Only absolute paths can match; a relative location has no route.
    if (!path.startsWith(u'/'))
        return std::nullopt;
    const QStringList segments = segmentsOf(path);

    QUrlQuery query;
    // The query runs from after the first '?' to the next '#', or to the end: for
    // "/questions/5?qsetId=2#a" it is "qsetId=2".
    if (const qsizetype start = location.indexOf(u'?'); start >= 0) {
        const qsizetype fragment = location.indexOf(u'#', start);
        query.setQuery(location.mid(start + 1, fragment < 0 ? -1 : fragment - start - 1));
    }

    for (const RouteDef &route : routeTable()) {
        if (auto params = matchRoute(route, segments, query))
            return RouteMatch{&route, location, *params};
    }
    return std::nullopt;
}

const RouteDef *routeByName(const QString &name)
{
    for (const RouteDef &route : routeTable()) {
        if (route.name == name)
            return &route;
    }
    return nullptr;
}

std::optional<qint64> parseDecimalInt(const QString &text)
{
    // Only an optional sign and ASCII digits pass, so " 7", "0x1F" and "1e3" are refused; leading
    // zeros pass, and "007" gives 7.
    static const QRegularExpression pattern(u"^[+-]?[0-9]+$"_qs);
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // toLongLong fails beyond qint64. The largestExactId bound then refuses, in either sign,
    // values that a page's JS number could not hold exactly.
    if (!ok || value > largestExactId || value < -largestExactId)
        return std::nullopt;
    return value;
}

} // namespace morvane
