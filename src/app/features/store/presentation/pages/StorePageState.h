#pragma once

#include "core/state/LatestCall.h"
#include "features/store/presentation/providers/StoreProductListModel.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

class StoreRepository;

// The catalogue at "/store": categories, the filter (a category or a search
// term, never both) and the products loaded so far. A reply of an older
// filter or refresh changes nothing.
class StorePageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(morvane::StoreProductListModel *products READ products CONSTANT)
    // null for all products.
    Q_PROPERTY(QVariant selectedCategory READ selectedCategory NOTIFY filterChanged)
    Q_PROPERTY(QString keyword READ keyword NOTIFY filterChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged)
    // The last failed first-page load's message; empty when none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(int page READ page NOTIFY pagingChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY pagingChanged)
    Q_PROPERTY(int productCount READ productCount NOTIFY pagingChanged)
public:
    explicit StorePageState(QObject *parent = nullptr);

    const QVariantList &categories() const { return m_categories; }
    StoreProductListModel *products() { return &m_products; }
    QVariant selectedCategory() const;
    const QString &keyword() const { return m_keyword; }
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    const QString &error() const { return m_error; }
    int page() const { return int(m_page); }
    int totalPages() const { return int(m_totalPages); }
    int productCount() const { return int(m_products.productCount()); }

    // Categories and the first page again; also refresh and retry.
    Q_INVOKABLE void loadInitial();
    // The next page, unless one loads, a first page loads or none is left.
    Q_INVOKABLE void loadMore();
    // The trimmed text becomes the filter; the category is cleared.
    Q_INVOKABLE void submitSearch(const QString &text);
    // Returns false when the chip is already the filter (nothing to do);
    // otherwise the keyword is cleared and the list loads again.
    Q_INVOKABLE bool selectCategory(const QVariant &categoryId);

signals:
    void categoriesChanged();
    void filterChanged();
    void loadingChanged();
    void loadingMoreChanged();
    void errorChanged();
    void pagingChanged();

private:
    void setLoading(bool loading);
    void setLoadingMore(bool loadingMore);

    StoreRepository &m_repository;
    StoreProductListModel m_products;
    QVariantList m_categories;
    std::optional<qint64> m_category;
    QString m_keyword;
    qint64 m_page = 1;
    qint64 m_totalPages = 0;
    bool m_loading = true;
    bool m_loadingMore = false;
    QString m_error;
    // Every first-page load starts a new filter generation.
    LatestCall m_generation;
};

} // namespace morvane
