/*
 * Drives the home page from QML. It follows the signed-in user to keep a recent-badges model in
 * step. It resumes learning by picking a question set and asking the repository to resume it. It
 * turns banner taps into in-app routes or browser links, and maps the main destinations to routes.
 * All navigation goes through router(). The m_open flag, cleared by close() and the destructor, is
 * checked after each await so that a run outliving the page neither navigates nor shows messages;
 * m_resuming keeps a second resume from starting while one runs.
 */
#include "features/home/presentation/pages/HomePageState.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "core/router/RouteNames.h"
#include "core/storage/SecureStorage.h"
#include "core/utils/UrlLauncher.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/badge/presentation/providers/BadgeProviders.h"
#include "features/home/presentation/providers/HomeProviders.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>
#include <QUrlQuery>

namespace morvane {

namespace {

// Parses the whole string as a signed 64-bit integer: "42" gives 42, while "", "4a" or a value
// beyond qint64 gives nullopt rather than a partial number.
std::optional<qint64> decimal(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Parses capture group 1 of the first match only. No match, or digits too long for qint64, gives
// nullopt; "/news/17/extra" with newsPath() gives 17.
std::optional<qint64> firstDigits(const QString &text, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? decimal(match.captured(1)) : std::nullopt;
}

// Function-local statics build each pattern once, on first use, instead of compiling it on every
// banner tap.
const QRegularExpression &articlePath()
{
    static const QRegularExpression pattern(QStringLiteral("/article/(\\d+)"));
    return pattern;
}

const QRegularExpression &newsPath()
{
    static const QRegularExpression pattern(QStringLiteral("/news/(\\d+)"));
    return pattern;
}

// The prefix of banner actions that name an article directly, as in "news:12".
const QString newsPrefix = QStringLiteral("news:");

} // namespace

// Follows sign-in changes for the object's whole life and runs followUser() once immediately, so
// signedIn and the badge model are set before QML first reads them.
HomePageState::HomePageState(QObject *parent)
    : QObject(parent)
{
    connect(&currentUserProvider(), &Holder::stateChanged, this, &HomePageState::followUser);
    followUser();
}

HomePageState::~HomePageState()
{
    m_open = false;
}

AppRouter *HomePageState::router() const
{
    // m_router is a QPointer, so a router given through setRouter that is later destroyed reads as
    // null and the app router is used instead.
    return m_router ? m_router.data() : &appRouterProvider();
}

void HomePageState::setRouter(AppRouter *router)
{
    // Setting the same router again emits nothing, so bindings on router do not re-evaluate.
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

HomeNotifier *HomePageState::home() const
{
    return &homeProvider();
}

void HomePageState::close()
{
    m_open = false;
}

void HomePageState::followUser()
{
    const bool signedIn = currentUserProvider().hasUser();
    // The old connection is always dropped first, so repeated user changes never stack duplicate
    // fillRecentBadges connections; disconnecting an empty connection does nothing.
    disconnect(m_ownedConnection);
    if (signedIn) {
        // Watched only while signed in: the first signed-in visit loads it.
        AsyncValue<QList<Badge>> &owned = ownedBadgesProvider();
        m_ownedConnection = connect(&owned, &Holder::stateChanged, this, &HomePageState::fillRecentBadges);
        // A holder left failed by an earlier attempt is retried for this user.
        owned.reloadIfFailed();
    }
    if (signedIn != m_signedIn) {
        m_signedIn = signedIn;
        emit signedInChanged();
    }
    // Runs on every call, signed in or not, so signing out clears the model at once.
    fillRecentBadges();
}

void HomePageState::fillRecentBadges()
{
    // Signed out, the model empties even if the holder still has badges from the previous user.
    if (!m_signedIn) {
        m_recentBadges.reset({});
        return;
    }
    const std::optional<QList<Badge>> &owned = ownedBadgesProvider().current();
    // Until the holder has a value, the model is empty rather than keeping stale rows.
    m_recentBadges.reset(owned.value_or(QList<Badge>{}));
}

// --- resume learning ---------------------------------------------------------

bool HomePageState::isUnfinished(const QSet &qset)
{
    // Without progress data, a set counts as unfinished only if it has questions; a set with 0
    // questions has nothing to resume.
    if (!qset.progress())
        return qset.questionCount() > 0;
    const QSetProgress &progress = *qset.progress();
    // A total below 1 gives no position to compare, so percent decides: 100 or more is finished.
    if (progress.total() < 1)
        return progress.percent() < 100; // not a number: finished
    // Example: index 7 of total 10 is unfinished; index 10 of 10 is finished.
    return progress.currentIndex() < progress.total();
}

bool HomePageState::isStarted(const QSet &qset)
{
    // Either a moved position or a non-zero percent counts; a set without progress data is never
    // started.
    return qset.progress() && (qset.progress()->currentIndex() > 0 || qset.progress()->percent() > 0);
}

std::optional<QSet> HomePageState::findCurrentInProgressQSet(const QList<QSet> &qsets)
{
    // The first match in list order wins; sets that are not joined never qualify.
    for (const QSet &qset : qsets) {
        if (qset.joined() && qset.isCurrent() && isUnfinished(qset))
            return qset;
    }
    return std::nullopt;
}

std::optional<QSet> HomePageState::findInProgressQSet(const QList<QSet> &qsets)
{
    // A current, unfinished set takes priority over any merely started one, wherever it sits in
    // the list.
    if (auto current = findCurrentInProgressQSet(qsets))
        return current;
    for (const QSet &qset : qsets) {
        if (qset.joined() && isStarted(qset) && isUnfinished(qset))
            return qset;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QSet>> HomePageState::loadInProgressQSetFromJoined(QSetRepository &repository)
{
    std::optional<QSet> fallback;
    // Pages are 1-based, and at most 5 × 50 = 250 sets are scanned. A current, unfinished set on
    // any page returns at once. Otherwise the fallback is the first started set, taken from the
    // earliest page that has one.
    for (int page = 1; page <= joinedPages; ++page) {
        const QSetListResponse reply =
            co_await repository.getQSets(QSetQuery{.joinedOnly = true, .page = page, .pageSize = joinedPageSize});
        if (auto current = findCurrentInProgressQSet(reply.list))
            co_return current;
        if (!fallback)
            fallback = findInProgressQSet(reply.list);
        // Stops as soon as the server reports no further page, so a short list costs one request.
        if (!reply.hasNext)
            break;
    }
    co_return fallback;
}

QCoro::Task<std::optional<qint64>> HomePageState::loadCurrentLearningQsetId()
{
    // A missing key gives nullopt. So does a stored value that decimal() cannot parse as a whole
    // integer.
    const std::optional<QString> saved = co_await SecureStorage::getLocalValue(SecureStorage::currentLearningQsetIdKey);
    if (!saved)
        co_return std::nullopt;
    co_return decimal(*saved);
}

QCoro::Task<void> HomePageState::saveCurrentLearningQsetId(qint64 qsetId)
{
    co_await SecureStorage::saveLocalValue(SecureStorage::currentLearningQsetIdKey, QString::number(qsetId));
}

void HomePageState::onResumeLearning()
{
    // Starts the coroutine and drops the task; the run continues on its own and reports its own
    // failures.
    resumeLearning();
}

void HomePageState::setResuming(bool resuming)
{
    if (m_resuming == resuming)
        return;
    m_resuming = resuming;
    emit resumingChanged();
}

QCoro::Task<void> HomePageState::resumeLearning()
{
    // A press while a run is in progress is ignored.
    if (m_resuming)
        co_return;
    // Guards every access after an await, because the object may be gone by the time the coroutine
    // resumes.
    QPointer<HomePageState> self(this);
    setResuming(true);
    // However the run ends, the next press may start one.
    const auto done = qScopeGuard([self] {
        if (self)
            self->setResuming(false);
    });
    QSetRepository &repository = homeQSetRepositoryProvider();
    const std::optional<HomePayload> payload = homeDataProvider().get();
    // Sets already on screen are checked first, which avoids network calls when one of them is
    // current.
    const QList<QSet> shown = payload ? payload->qsets : QList<QSet>{};
    try {
        const std::optional<qint64> savedId = co_await loadCurrentLearningQsetId();
        std::optional<QSet> candidate = findCurrentInProgressQSet(shown);
        if (!candidate)
            candidate = co_await loadInProgressQSetFromJoined(repository);
        // The stored id wins over the found candidate; with neither, the user is sent to the set
        // list.
        const std::optional<qint64> target = savedId ? savedId
            : candidate                              ? std::optional(candidate->id())
                                                     : std::nullopt;
        // No navigation happens if the page closed while the lookups ran.
        if (!self || !m_open)
            co_return;
        if (!target) {
            router()->push(QStringLiteral("/qsets"));
            co_return;
        }
        std::optional<ResumeQSetResponse> reply;
        std::exception_ptr refused;
        // The first failure is held rather than thrown, so a second attempt with the candidate can
        // be made.
        try {
            reply = co_await repository.resumeQSet(*target);
        } catch (...) {
            refused = std::current_exception();
        }
        if (!reply) {
            // Retries only when a stored id failed and a different candidate exists. Example:
            // stored id 12 fails, so candidate 30 is tried. If the candidate is also 12, or there
            // is none, the first failure goes to the outer catch.
            if (!(savedId && candidate && candidate->id() != *savedId))
                std::rethrow_exception(refused);
            // A failure here is not caught locally; it ends in the outer catch's message.
            reply = co_await repository.resumeQSet(candidate->id());
        }
        if (!self || !m_open)
            co_return;
        const qint64 qsetId = reply->qsetId;
        // The id from the reply, not the requested target, is what gets stored for the next run.
        co_await saveCurrentLearningQsetId(qsetId);
        if (!self || !m_open)
            co_return;
        // With a question id, the user lands on that question inside the set; otherwise on the set
        // page.
        if (reply->questionId)
            router()->push(RouteNames::questionDetail(*reply->questionId, qsetId));
        else
            router()->push(RouteNames::qsetDetail(qsetId));
    } catch (...) {
        // Every failure in the run, including the retry's, ends in this one message, shown only
        // while the page is still open.
        if (self && m_open)
            MessageService::instance().showError(QStringLiteral("继续学习失败，请稍后重试"), messageMs);
    }
}

// --- banners and destinations -------------------------------------------------

std::optional<qint64> HomePageState::resolveBannerArticleId(const HomeBanner &banner)
{
    // An explicit article id wins over anything parsed from the action URL.
    if (banner.articleId)
        return banner.articleId;
    const QString action = banner.actionUrl.value_or(QString()).trimmed();
    if (action.isEmpty())
        return std::nullopt;
    // Example: "news:42" gives 42, while "news:abc" gives nullopt without trying the other forms.
    if (action.startsWith(newsPrefix))
        return decimal(action.mid(newsPrefix.size()));
    const QUrl url(action, QUrl::TolerantMode);
    if (url.isValid()) {
        // Query parameters are tried as id, then articleId: "?id=x&articleId=9" gives 9 because x
        // does not parse.
        const QUrlQuery query(url);
        for (const auto &key : {QStringLiteral("id"), QStringLiteral("articleId")}) {
            if (const auto id = decimal(query.queryItemValue(key, QUrl::FullyDecoded)))
                return id;
        }
    }
    // Path forms are tried last: "/article/5" gives 5, and failing that, "/news/8" gives 8.
    if (const auto id = firstDigits(action, articlePath()))
        return id;
    return firstDigits(action, newsPath());
}

void HomePageState::onBannerTap(int index)
{
    const std::optional<HomePayload> payload = homeDataProvider().get();
    // A tap before data has loaded, or with an out-of-range index, does nothing.
    if (payload && index >= 0 && index < payload->banners.size())
        onBannerTap(payload->banners.at(index));
}

void HomePageState::onBannerTap(const HomeBanner &banner)
{
    if (const auto articleId = resolveBannerArticleId(banner)) {
        router()->push(RouteNames::newsDetail(*articleId));
        return;
    }
    // An action that yields no article id goes through the checks below in order: in-app path,
    // news prefix, news path, then web link.
    const QString action = banner.actionUrl.value_or(QString());
    if (action.isEmpty())
        return;
    // An action with a leading slash is treated as an in-app route and pushed as given.
    if (action.startsWith(QLatin1Char('/'))) {
        router()->push(action);
        return;
    }
    if (action.startsWith(newsPrefix)) {
        if (const auto id = decimal(action.mid(newsPrefix.size()))) {
            router()->push(RouteNames::newsDetail(*id));
            return;
        }
    }
    if (const auto id = firstDigits(action, newsPath())) {
        router()->push(RouteNames::newsDetail(*id));
        return;
    }
    // Web links go to the system browser; nothing else leaves the app.
    if (UrlLauncher::webUrl(action.trimmed()) && UrlLauncher::openWebLink(action.trimmed()))
        return;
    // Reached when the action is neither routable nor a web link, or when opening the link fails.
    MessageService::instance().show(QStringLiteral("暂不支持打开外部链接"), MessageService::Plain, messageMs);
}

void HomePageState::onNavDestinationSelected(int index)
{
    // The selection is recorded even for an index with no route, and the signal fires only when
    // the index differs.
    if (m_selectedIndex != index) {
        m_selectedIndex = index;
        emit selectedIndexChanged();
    }
    static const char *const locations[] = {"/", "/qsets", "/learning-path", "/membership", "/me"};
    // Indices 0 to 4 map to the table above; any other index only updates selectedIndex. These
    // routes use go(), while the rest of this class uses push().
    if (index >= 0 && index < int(std::size(locations)))
        router()->go(QString::fromLatin1(locations[index]));
}

void HomePageState::openNotices()
{
    router()->push(QStringLiteral("/notices"));
}

} // namespace morvane
