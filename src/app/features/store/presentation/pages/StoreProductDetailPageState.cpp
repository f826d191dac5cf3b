/*
 * Backs the product detail page. Setting an id triggers fetch, which moves kind to Loading and
 * asks the repository for that product. The reply fills the detail, the rendered description and
 * the related-products model, and kind becomes Loaded or Error. One changed signal covers every
 * detail property, so the price getters recompute through storePriceFacts on each read. addToCart
 * is a separate path: guarded by busy and a loaded product, it reports through MessageService.
 * Fetch replies are matched to the latest call, but cart replies are checked only against the
 * page's destruction.
 */
#include "features/store/presentation/pages/StoreProductDetailPageState.h"

#include "core/messages/MessageService.h"
#include "core/utils/UrlLauncher.h"
#include "features/store/presentation/providers/StoreProviders.h"
#include "features/store/presentation/utils/StoreHtml.h"

#include <QPointer>

namespace morvane {

namespace {

QString money(double value)
{
    return QStringLiteral("¥") + formatMoney(value);
}

} // namespace

StoreProductDetailPageState::StoreProductDetailPageState(QObject *parent)
    : QObject(parent)
    , m_repository(storeRepositoryProvider())
{
}

void StoreProductDetailPageState::setProductId(qint64 id)
{
    // m_idGiven makes the first assignment fetch even when it equals the initial 0, so an unset id
    // still ends in the error state.
    if (id == m_id && m_idGiven)
        return;
    m_idGiven = true;
    m_id = id;
    emit productIdChanged();
    fetch();
}

QString StoreProductDetailPageState::imageUrl() const
{
    return resolveStoreImageUrl(m_detail.thumbnail).value_or(QString());
}

QString StoreProductDetailPageState::priceText() const
{
    return money(m_detail.displayPrice());
}

bool StoreProductDetailPageState::discounted() const
{
    return storePriceFacts(m_detail.price, m_detail.salePrice).discounted;
}

QString StoreProductDetailPageState::originalPriceText() const
{
    return money(m_detail.price);
}

QString StoreProductDetailPageState::savingText() const
{
    return money(storePriceFacts(m_detail.price, m_detail.salePrice).saving);
}

int StoreProductDetailPageState::percentOff() const
{
    return storePriceFacts(m_detail.price, m_detail.salePrice).percentOff;
}

QStringList StoreProductDetailPageState::categories() const
{
    QStringList titles;
    for (const StoreProductCategoryRef &category : m_detail.categories)
        titles.append(category.title);
    return titles;
}

void StoreProductDetailPageState::fetch()
{
    // The call is begun before the id check, so a fetch in flight for an earlier id is made stale
    // even when this id is rejected.
    const LatestCall::Id made = m_fetch.begin();
    if (m_id <= 0) {
        // No product has such an id: nothing to ask, and no spinner left waiting.
        m_errorText = QStringLiteral("商品详情加载失败");
        m_kind = LoadKind::Error;
        emit changed();
        return;
    }
    m_kind = LoadKind::Loading;
    emit changed();
    QPointer<StoreProductDetailPageState> self(this);
    StoreRepository &repository = m_repository;
    const qint64 id = m_id;
    [](QPointer<StoreProductDetailPageState> page, StoreRepository &source, qint64 wanted,
       LatestCall::Id call) -> QCoro::Task<void> {
        try {
            StoreProductDetail detail = co_await source.getProductDetail(wanted);
            if (!page || !page->m_fetch.isLatest(call))
                co_return;
            // The description is built from detail.content before detail is moved into m_detail.
            page->m_description = storeDescriptionHtml(detail.content);
            page->m_detail = std::move(detail);
            // Related products are read from m_detail because the local detail has been moved
            // from.
            page->m_relevant.reset(page->m_detail.relevant);
            page->m_kind = LoadKind::Loaded;
        } catch (...) {
            const QString message = storeFailureMessage(std::current_exception(), QStringLiteral("商品详情加载失败"));
            if (!page || !page->m_fetch.isLatest(call))
                co_return;
            page->m_errorText = message;
            page->m_kind = LoadKind::Error;
        }
        // A single emit serves both the loaded and the error outcome.
        emit page->changed();
    }(self, repository, id, made);
}

void StoreProductDetailPageState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void StoreProductDetailPageState::addToCart(bool openCart)
{
    // Only one add runs at a time, and only once a product is loaded, since its id comes from
    // m_detail.
    if (m_busy || m_kind != LoadKind::Loaded)
        return;
    setBusy(true);
    QPointer<StoreProductDetailPageState> self(this);
    StoreRepository &repository = m_repository;
    // The loaded product's id is used, not m_id, which may already name a product still loading.
    const qint64 id = m_detail.id;
    [](QPointer<StoreProductDetailPageState> page, StoreRepository &source, qint64 productId,
       bool thenOpenCart) -> QCoro::Task<void> {
        try {
            co_await source.addToCart(productId);
            // No LatestCall check here: if the page still exists, the result is reported even
            // after the product changed.
            if (!page)
                co_return;
            MessageService::instance().show(thenOpenCart ? QStringLiteral("已加入购物车，正在前往购物车")
                                                         : QStringLiteral("已加入购物车"));
            // busy is cleared before cartRequested, so the page is idle when it navigates.
            page->setBusy(false);
            if (thenOpenCart)
                emit page->cartRequested();
        } catch (...) {
            const QString message = storeFailureMessage(std::current_exception(), QStringLiteral("加入购物车失败"));
            if (!page)
                co_return;
            MessageService::instance().show(message);
            page->setBusy(false);
        }
    }(self, repository, id, openCart);
}

bool StoreProductDetailPageState::openLink(const QString &link) const
{
    return UrlLauncher::openWebLink(link);
}

} // namespace morvane
