/*
 * Presents catalogue products to QML, with an optional trailing busy row. While m_busyCell is set,
 * rowCount adds one row past the last product, and data answers that row with busy true, product
 * id 0 and empty strings. reset replaces everything and drops the busy row. append first removes
 * the busy row, then inserts the new rows at the end. setBusyCell inserts or removes just that one
 * row, so views change only that row.
 */
#include "features/store/presentation/providers/StoreProductListModel.h"

namespace morvane {

bool isDiscounted(const StoreProductSummary &product)
{
    // For example, price 100 with sale 80 is discounted, while a sale of 100 or none is not.
    return product.hasSalePrice() && *product.salePrice < product.price;
}

int StoreProductListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_products.size()) + (m_busyCell ? 1 : 0);
}

QVariant StoreProductListModel::data(const QModelIndex &index, int role) const
{
    // Rows are limited to rowCount, so the row equal to the product count exists only while the
    // busy cell is shown.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    // The busy row answers every role, so delegates bound to any role get a value.
    if (index.row() == m_products.size()) {
        if (role == BusyRole)
            return true;
        if (role == ProductIdRole)
            return 0;
        return QString();
    }
    const StoreProductSummary &p = m_products.at(index.row());
    switch (role) {
    case ProductIdRole:
        return p.id;
    case TitleRole:
        return p.title;
    case ImageUrlRole:
        return resolveStoreImageUrl(p.thumbnail).value_or(QString());
    case PriceTextRole:
        return QStringLiteral("¥") + formatMoney(p.displayPrice());
    case OriginalPriceTextRole:
        // The struck-through original price appears only when discounted; otherwise the text is
        // empty.
        return isDiscounted(p) ? QStringLiteral("¥") + formatMoney(p.price) : QString();
    case StatsTextRole:
        // Missing view or comment counts are shown as 0.
        return QStringLiteral("浏览 %1 · 评论 %2").arg(p.viewCount.value_or(0)).arg(p.commentCount.value_or(0));
    case BusyRole:
        return false;
    default:
        return {};
    }
}

QHash<int, QByteArray> StoreProductListModel::roleNames() const
{
    return {{ProductIdRole, "productId"},
            {TitleRole, "title"},
            {ImageUrlRole, "imageUrl"},
            {PriceTextRole, "priceText"},
            {OriginalPriceTextRole, "originalPriceText"},
            {StatsTextRole, "statsText"},
            {BusyRole, "busy"}};
}

void StoreProductListModel::reset(const QList<StoreProductSummary> &products)
{
    beginResetModel();
    m_products = products;
    // The busy row is dropped inside the reset, so no separate removal notice is needed.
    m_busyCell = false;
    endResetModel();
}

void StoreProductListModel::append(const QList<StoreProductSummary> &products)
{
    // The busy row is removed first, so the new rows start where it stood; an empty page still
    // removes it.
    setBusyCell(false);
    if (products.isEmpty())
        return;
    const int first = int(m_products.size());
    // For example, with 20 products and 10 new ones, rows 20 to 29 are inserted.
    beginInsertRows({}, first, first + int(products.size()) - 1);
    m_products.append(products);
    endInsertRows();
}

void StoreProductListModel::setBusyCell(bool shown)
{
    if (shown == m_busyCell)
        return;
    // The busy row always sits directly after the last product, at index m_products.size().
    const int row = int(m_products.size());
    if (shown) {
        beginInsertRows({}, row, row);
        m_busyCell = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        m_busyCell = false;
        endRemoveRows();
    }
}

} // namespace morvane
