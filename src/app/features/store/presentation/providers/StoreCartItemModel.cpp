/*
 * Exposes cart lines to QML as a flat list in which each row is one StoreCartItem. data maps each
 * role to a raw field or to formatted price text. reset swaps the whole list inside a model reset,
 * so views rebuild their rows instead of receiving per-row changes.
 */
#include "features/store/presentation/providers/StoreCartItemModel.h"

namespace morvane {

int StoreCartItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant StoreCartItemModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indexes yield an empty QVariant.
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const StoreCartItem &line = m_lines.at(index.row());
    switch (role) {
    case CartIdRole:
        return line.id;
    case TitleRole:
        return line.productTitle;
    // Cart pictures are loaded as the service gives them.
    case ThumbnailRole:
        // A missing thumbnail or spec becomes an empty string, not an undefined value.
        return line.productThumbnail.value_or(QString());
    case SpecRole:
        return line.productSpec.value_or(QString());
    case CountRole:
        return line.productCount;
    case UnitPriceTextRole:
        // Unit price text is "¥", the formatted productPrice, then " / 件"; the pay text below uses
        // shouldPayPrice without the unit.
        return QStringLiteral("¥%1 / 件").arg(formatMoney(line.productPrice));
    case PayTextRole:
        return QStringLiteral("¥") + formatMoney(line.shouldPayPrice);
    case SelectedRole:
        return line.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> StoreCartItemModel::roleNames() const
{
    return {{CartIdRole, "cartId"},   {TitleRole, "title"},      {ThumbnailRole, "thumbnail"},
            {SpecRole, "spec"},       {CountRole, "count"},      {UnitPriceTextRole, "unitPriceText"},
            {PayTextRole, "payText"}, {SelectedRole, "selected"}};
}

void StoreCartItemModel::reset(const QList<StoreCartItem> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

} // namespace morvane
