/*
 * Loads the home dashboard and publishes it as a HomeState plus three list models. A load fetches
 * five sources concurrently and checks a ticket taken at its start before using the result. A
 * failed load becomes HomeError, while a failed refresh leaves loaded content in place. Every
 * state change goes through setState, which holds change signals, emits the summary signal first,
 * then refills the models. The user captured by build() decides whether the unread count and stats
 * are fetched and whether a summary exists.
 */
#include "features/home/presentation/providers/HomeNotifier.h"

#include "core/network/RequestError.h"

#include <variant>

Q_LOGGING_CATEGORY(lcHomeProvider, "HomeProvider")

namespace morvane {

namespace {

using SetsReply = std::variant<QSetListResponse, std::exception_ptr>;

// The set load never throws out of here, so the other four always finish.
QCoro::Task<SetsReply> loadSets(QSetRepository &repository)
{
    try {
        // Only one page of six sets is requested for the dashboard.
        co_return co_await repository.getQSets(QSetQuery{.pageSize = 6});
    } catch (...) {
        // The failure travels as a value, and fetchAll rethrows it only after every other await
        // has finished.
        co_return std::current_exception();
    }
}

// Wraps a ready value in a task, so signed-out loads await the same shape as real requests without
// a network call.
template<typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

// The text of HomeError, after its log line.
QString failureText(const std::exception_ptr &error)
{
    // Rethrowing is how the type behind an exception_ptr is recovered.
    try {
        std::rethrow_exception(error);
    } catch (const RequestError &failure) {
        const ApiException &inner = failure.apiException();
        const std::optional<int> status = failure.response() ? std::optional(failure.response()->status) : std::nullopt;
        qCWarning(lcHomeProvider).noquote()
            << "Request error loading home data: code" << inner.code() << inner.message() << "status"
            << (status ? QString::number(*status) : "none");
        // Example: a 503 reply gives "API error (503)". No response, or status 0, falls back to
        // the network text with the request's message.
        if (status && *status > 0)
            return QStringLiteral("API error (%1)").arg(*status);
        return QStringLiteral("Network error: %1")
            .arg(inner.message().isEmpty() ? QStringLiteral("RequestError") : inner.message());
    } catch (const std::exception &failure) {
        const QString text = errorMessage(failure);
        qCWarning(lcHomeProvider).noquote() << "Error loading home data:" << text;
        return text;
    } catch (...) {
        const QString text = errorMessage(std::current_exception());
        qCWarning(lcHomeProvider).noquote() << "Error loading home data:" << text;
        return text;
    }
}

} // namespace

HomeNotifier::HomeNotifier(HomeRepository &homeRepository, QSetRepository &qsetRepository, UserSource user)
    : m_homeRepository(homeRepository)
    , m_qsetRepository(qsetRepository)
    , m_userSource(std::move(user))
    , m_state(this, std::make_shared<const HomeState>(HomeInitial{}))
    , m_banners({"bannerId", "title", "imageUrl"})
    , m_qsets({"qsetId", "title", "thumbnail", "visibleScope", "icon"})
    , m_articles({"articleId", "title", "coverUrl"})
{
    // unreadCountChanged comes from this watch, not from any explicit emit in this file.
    notifyOnChange([this] { return unreadCount(); }, &HomeNotifier::unreadCountChanged);
}

void HomeNotifier::build()
{
    // The user is captured once per build, so a later sign-in does not reach this build's loads;
    // the provider invalidates on user change for that reason.
    m_user = m_userSource ? m_userSource() : std::nullopt;
    setState(HomeInitial{});
    waitForReader();
}

void HomeNotifier::loadHomeData()
{
    loadHomeDataAsync();
}

QCoro::QmlTask HomeNotifier::refresh()
{
    return refreshAsync();
}

QCoro::Task<std::optional<HomeLoaded>> HomeNotifier::fetchAll()
{
    // Taken before the awaits; a false ticket afterwards means this build was replaced and the
    // result is discarded.
    const Ticket ticket = this->ticket();
    HomeRepository &home = m_homeRepository;
    const bool signedIn = m_user.has_value();
    // All five start before the first wait.
    QCoro::Task<SetsReply> sets = loadSets(m_qsetRepository);
    QCoro::Task<QList<HomeBanner>> banners = home.getBanners();
    QCoro::Task<QList<ArticleBrief>> articles = home.getLatestArticles();
    // Signed out, unread and stats resolve at once to default values, and buildUserSummary then
    // yields no summary because there is no user.
    QCoro::Task<UnreadCount> unread = signedIn ? home.getUnreadCount() : ready(UnreadCount{});
    QCoro::Task<UserLearningStats> stats = signedIn ? home.getUserStats() : ready(UserLearningStats{});

    // Awaited in a fixed order while all five already run. A throw from banners, articles, unread
    // or stats leaves fetchAll here, before the set error is examined.
    SetsReply setsReply = co_await sets;
    QList<HomeBanner> bannerList = co_await banners;
    QList<ArticleBrief> articleList = co_await articles;
    const UnreadCount unreadCount = co_await unread;
    const UserLearningStats learning = co_await stats;
    // For a replaced build, the results are dropped silently, even a set failure.
    if (!ticket)
        co_return std::nullopt;
    if (auto *error = std::get_if<std::exception_ptr>(&setsReply))
        std::rethrow_exception(*error);
    HomePayload payload{std::move(bannerList), std::move(std::get<QSetListResponse>(setsReply).list),
                        std::move(articleList),
                        buildUserSummary(unreadCount.count, learning.streakDays, learning.todaySolved)};
    // The unread count is kept beside the payload as well as inside the summary, so unreadCount()
    // does not depend on a summary existing.
    co_return HomeLoaded{std::move(payload), unreadCount.count};
}

QCoro::Task<void> HomeNotifier::loadHomeDataAsync()
{
    loadStarted();
    const Ticket ticket = this->ticket();
    // fillModels leaves the models untouched for Loading, so the old rows stay visible until new
    // ones arrive.
    setState(HomeLoading{});
    qCInfo(lcHomeProvider) << "Loading home data";
    std::optional<HomeLoaded> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await fetchAll();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!ticket)
        co_return;
    // Any failure, from the set list or from the other four sources, becomes HomeError, with text
    // that failureText also logs.
    if (failure) {
        setState(HomeError{failureText(failure)});
        co_return;
    }
    // Empty without a failure means fetchAll saw its own ticket lapse.
    if (!loaded)
        co_return;
    const qsizetype sets = loaded->payload.qsets.size();
    setState(std::move(*loaded));
    qCInfo(lcHomeProvider) << "Home data loaded successfully, qsets:" << sets;
}

QCoro::Task<void> HomeNotifier::refreshAsync()
{
    // With nothing loaded yet (initial, loading or error), a refresh becomes a full load, which
    // does show Loading and errors.
    if (!loaded()) {
        co_await loadHomeDataAsync();
        co_return;
    }
    const Ticket ticket = this->ticket();
    std::optional<HomeLoaded> next;
    try {
        // No Loading state is set, so the current content stays visible while the refresh runs.
        next = co_await fetchAll();
    } catch (...) {
        // The content on screen stays.
    }
    if (ticket && next)
        setState(std::move(*next));
}

void HomeNotifier::markCurrentLearningQSet(qint64 qsetId)
{
    const HomeLoaded *current = loaded();
    if (!current)
        return;
    QList<QSet> qsets;
    qsets.reserve(current->payload.qsets.size());
    for (const QSet &qset : current->payload.qsets)
        qsets.append(qset.copyWith({.isCurrent = qset.id() == qsetId}));
    // copyWith carries unreadCount over, so only the set data changes.
    setState(current->copyWith(current->payload.copyWith(std::move(qsets))));
}

QString HomeNotifier::getIconForQSet(const QString &title)
{
    static const std::pair<const char *, char16_t> rules[] = {
        {"algorithm", u'\ue97a'}, // account_tree
        {"data structure", u'\ue4fd'}, // schema
        {"python", u'\ue86f'}, // code
        {"java", u'\uefef'}, // coffee
    };
    // Matching is case-insensitive and the first rule wins: "Java Algorithms" gets the algorithm
    // icon, not the java one.
    const QString text = title.toLower();
    for (const auto &[keyword, glyph] : rules) {
        if (text.contains(QLatin1String(keyword)))
            return QString(QChar(glyph));
    }
    return QString(QChar(u'\uf04c')); // quiz
}

std::optional<UserSummary> HomeNotifier::buildUserSummary(qint64 unreadCount, qint64 streakDays,
                                                          qint64 todaySolved) const
{
    // A build without a user has no summary, whatever counts were fetched.
    if (!m_user)
        return std::nullopt;
    return UserSummary{m_user->vipLevel(), streakDays, todaySolved, unreadCount};
}

void HomeNotifier::setState(HomeState next)
{
    // The kind and the unread count signal once the models are filled.
    const ChangeHold held = holdChanges();
    // The summary is compared by value before and after, so a state change that keeps the same
    // summary emits nothing.
    const QVariant summaryBefore = userSummaryValue();
    m_state.set(std::move(next));
    // The summary first: whether it sits beside the banners decides their
    // size, and a banner made at the size it then leaves is a picture
    // decoded for nothing.
    if (userSummaryValue() != summaryBefore)
        emit userSummaryChanged();
    fillModels();
}

void HomeNotifier::fillModels()
{
    // Only a loaded state changes what the sections show; a refresh that
    // brings the same content resets nothing.
    const HomeLoaded *current = loaded();
    if (!current) {
        // Only a return to Initial, as on a new build, clears the sections; Loading and Error keep
        // what was last shown.
        if (kind() == Initial) {
            m_banners.reset({});
            m_qsets.reset({});
            m_articles.reset({});
        }
        return;
    }
    const HomePayload &payload = current->payload;
    QList<HomeListModel::Row> banners;
    for (const HomeBanner &banner : payload.banners)
        banners.append({banner.id, banner.title, banner.imageUrl.value_or(QString())});
    m_banners.reset(std::move(banners));
    QList<HomeListModel::Row> qsets;
    for (const QSet &qset : payload.qsets)
        qsets.append(
            {qset.id(), qset.title(), qset.thumbnailText(), qset.visibleScope(), getIconForQSet(qset.title())});
    m_qsets.reset(std::move(qsets));
    QList<HomeListModel::Row> articles;
    for (const ArticleBrief &article : payload.articles)
        articles.append({article.id, article.title, article.coverUrl.value_or(QString())});
    m_articles.reset(std::move(articles));
}

int HomeNotifier::unreadCount() const
{
    const HomeLoaded *current = loaded();
    // Zero unless loaded, so Loading and Error states show no count.
    return current ? int(current->unreadCount) : 0;
}

QVariant HomeNotifier::userSummaryValue() const
{
    const HomeLoaded *current = loaded();
    if (!current || !current->payload.userSummary)
        return QVariant::fromValue(nullptr);
    return QVariant::fromValue(*current->payload.userSummary);
}

bool HomeNotifier::hasUserSummary() const
{
    const HomeLoaded *current = loaded();
    return current && current->payload.userSummary.has_value();
}

} // namespace morvane
