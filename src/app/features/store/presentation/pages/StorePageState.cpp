/*
 * Drives the catalogue page. loadInitial fetches the categories and then the first page for the
 * current filter, and loadMore appends later pages. submitSearch and selectCategory change the
 * filter and restart loadInitial. Each loadInitial begins a new LatestCall generation, while
 * loadMore reuses the current one, so replies from before the latest loadInitial are discarded.
 * The coroutines capture a QPointer and copies of the keyword and category, so they read no live
 * filter while suspended. setLoadingMore also shows or hides the product model's trailing busy
 * cell.
 */
#include "features/store/presentation/pages/StorePageState.h"

#include "core/messages/MessageService.h"
#include "core/utils/Ids.h"
#include "features/store/presentation/providers/StoreProviders.h"

#include <QPointer>

namespace morvane {

namespace {

const QString loadFailed = QStringLiteral("加载商城数据失败");

// A non-empty keyword wins and the search call takes no category, so the two filters never
// combine.
QCoro::Task<StoreProductListResponse> fetchProducts(StoreRepository &repository, QString keyword,
                                                    std::optional<qint64> category, qint64 page)
{
    if (!keyword.isEmpty())
        co_return co_await repository.searchProducts(keyword, page);
    co_return co_await repository.getProducts(category, page);
}

} // namespace

StorePageState::StorePageState(QObject *parent)
    : QObject(parent)
    , m_repository(storeRepositoryProvider())
{
}

QVariant StorePageState::selectedCategory() const
{
    // QML gets a number for a chosen category and null for all products.
    return m_category ? QVariant(m_category.value()) : QVariant::fromValue(nullptr);
}

void StorePageState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void StorePageState::setLoadingMore(bool loadingMore)
{
    if (m_loadingMore == loadingMore)
        return;
    m_loadingMore = loadingMore;
    // The busy row is inserted or removed in the same step as the flag, so the view and
    // loadingMore never disagree.
    m_products.setBusyCell(loadingMore);
    emit loadingMoreChanged();
}

void StorePageState::loadInitial()
{
    // A new generation is begun first, so the reply of any first or further page already in flight
    // becomes stale.
    const LatestCall::Id made = m_generation.begin();
    setLoading(true);
    // A further page of the old filter may still run; its reply is dropped.
    setLoadingMore(false);
    if (!m_error.isEmpty()) {
        m_error.clear();
        emit errorChanged();
    }
    // totalPages is left as it was until the reply arrives; loadMore is blocked meanwhile by
    // m_loading.
    m_page = 1;
    emit pagingChanged();

    QPointer<StorePageState> self(this);
    StoreRepository &repository = m_repository;
    const QString keyword = m_keyword;
    const std::optional<qint64> category = m_category;
    [](QPointer<StorePageState> page, StoreRepository &source, QString kw, std::optional<qint64> categoryId,
       LatestCall::Id call) -> QCoro::Task<void> {
        try {
            // Categories come first and then products. A throw in either goes to the catch, which
            // leaves the old product list in place and only sets the error.
            QList<StoreCategory> categories = co_await source.getCategories();
            const qint64 first = 1;
            StoreProductListResponse reply = co_await fetchProducts(source, kw, categoryId, first);
            if (!page || !page->m_generation.isLatest(call))
                co_return;
            page->m_categories.clear();
            for (const StoreCategory &shown : categories)
                page->m_categories.append(
                    QVariantMap{{QStringLiteral("id"), shown.id}, {QStringLiteral("title"), shown.title}});
            emit page->categoriesChanged();
            page->m_products.reset(reply.list);
            // Page and totalPages come from the reply, not from the requested value of 1.
            page->m_page = reply.page;
            page->m_totalPages = reply.totalPages;
            emit page->pagingChanged();
            page->setLoading(false);
        } catch (...) {
            const QString message = storeFailureMessage(std::current_exception(), loadFailed);
            if (!page || !page->m_generation.isLatest(call))
                co_return;
            page->m_error = message;
            emit page->errorChanged();
            page->setLoading(false);
        }
    }(self, repository, keyword, category, made);
}

void StorePageState::loadMore()
{
    // For example, page 2 of 3 requests page 3, while page 3 of 3 returns here. Before any reply
    // m_totalPages is 0, so 1 >= 0 also stops it.
    if (m_loadingMore || m_loading || m_page >= m_totalPages)
        return;
    setLoadingMore(true);
    // latest(), not begin(): a further page belongs to the current filter, so a loadInitial
    // started meanwhile makes it stale.
    const LatestCall::Id made = m_generation.latest();
    QPointer<StorePageState> self(this);
    StoreRepository &repository = m_repository;
    const QString keyword = m_keyword;
    const std::optional<qint64> category = m_category;
    const qint64 next = m_page + 1;
    [](QPointer<StorePageState> page, StoreRepository &source, QString kw, std::optional<qint64> categoryId,
       qint64 wanted, LatestCall::Id call) -> QCoro::Task<void> {
        try {
            StoreProductListResponse reply = co_await fetchProducts(source, kw, categoryId, wanted);
            if (!page || !page->m_generation.isLatest(call))
                co_return;
            // The flag is cleared before append; append would drop the busy row anyway, and
            // setLoadingMore then finds nothing left to remove.
            page->setLoadingMore(false);
            page->m_products.append(reply.list);
            page->m_page = reply.page;
            page->m_totalPages = reply.totalPages;
            emit page->pagingChanged();
        } catch (...) {
            const QString message = storeFailureMessage(std::current_exception(), loadFailed);
            if (!page || !page->m_generation.isLatest(call))
                co_return;
            page->setLoadingMore(false);
            // A failed further page leaves the loaded products and error untouched and only shows
            // a transient message.
            MessageService::instance().show(message);
        }
    }(self, repository, keyword, category, next, made);
}

void StorePageState::submitSearch(const QString &text)
{
    // Blank or whitespace-only text gives an empty keyword and no category, which means all
    // products.
    m_keyword = text.trimmed();
    m_category.reset();
    emit filterChanged();
    loadInitial();
}

bool StorePageState::selectCategory(const QVariant &categoryId)
{
    const std::optional<qint64> wanted = idFromVariant(categoryId);
    // Reselecting the current chip is a no-op only without a keyword; with a keyword it reloads to
    // drop the search.
    if (wanted == m_category && m_keyword.isEmpty())
        return false;
    m_category = wanted;
    m_keyword.clear();
    emit filterChanged();
    loadInitial();
    return true;
}

} // namespace morvane
