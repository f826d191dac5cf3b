#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace morvane {

// The resource addresses of a product description rewritten by the store's
// picture rule (links too), text inside quoted values left alone.
QString normalizeStoreHtmlResourceUrls(const QString &html);

// An img element's picture: the first of "src", "data-src", "data-original"
// and "data-lazy-src" that is not blank, trimmed; none when all are.
std::optional<QString> resolveStoreHtmlImageSource(const QHash<QString, QString> &attributes);

// The description as the page shows it: addresses normalised and every img
// element given its picture as a plain src, so lazily loaded pictures show.
// An img without any picture is dropped. Empty when there is nothing.
QString storeDescriptionHtml(const std::optional<QString> &content);

// The price panel of a product.
struct StorePriceFacts
{
    bool discounted = false; // a sale price above 0 and below the price
    double saving = 0;
    int percentOff = 0; // rounded half away from zero
};
StorePriceFacts storePriceFacts(double price, std::optional<double> salePrice);

} // namespace morvane
