/*
 * Prepares a product description for the page and works out the price panel. Resource addresses
 * are normalised first; each img start tag is then rebuilt around the first non-blank picture
 * attribute, keeping only its size and alt text. Price facts compare prices after toFen, so equal
 * or higher sale prices give no discount.
 */
#include "features/store/presentation/utils/StoreHtml.h"

#include "core/utils/ResourceUrl.h"
#include "features/store/data/models/StoreModels.h"
#include "shared/html/HtmlBlocks.h"

#include <cmath>

namespace morvane {

QString normalizeStoreHtmlResourceUrls(const QString &html)
{
    return normalizeHtmlResourceUrlsWith(html, [](const QString &value) { return resolveStoreImageUrl(value); });
}

std::optional<QString> resolveStoreHtmlImageSource(const QHash<QString, QString> &attributes)
{
    // Tried in this order, so a real src wins over any lazy-load attribute.
    for (const auto name : {"src", "data-src", "data-original", "data-lazy-src"}) {
        const QString value = attributes.value(QString::fromLatin1(name)).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return std::nullopt;
}

namespace {

// One img tag rebuilt around its picture, keeping what the view reads.
QString rebuiltImage(const QHash<QString, QString> &attributes)
{
    const std::optional<QString> source = resolveStoreImageUrl(resolveStoreHtmlImageSource(attributes));
    if (!source)
        return {};
    QString rebuilt = QStringLiteral("<img src=\"") + escapeHtmlAttribute(*source) + QLatin1Char('"');
    // Only these three are copied over; class, style and any other attribute are left out of the
    // rebuilt tag.
    for (const auto name : {"width", "height", "alt"}) {
        const QString key = QString::fromLatin1(name);
        if (attributes.contains(key))
            rebuilt += QLatin1Char(' ') + key + QStringLiteral("=\"") + escapeHtmlAttribute(attributes.value(key))
                + QLatin1Char('"');
    }
    return rebuilt + QLatin1Char('>');
}

} // namespace

QString storeDescriptionHtml(const std::optional<QString> &content)
{
    const QString html = content.value_or(QString());
    // Whitespace-only content counts as nothing, so the page gets an empty string.
    if (html.trimmed().isEmpty())
        return {};
    return rewriteStartTags(normalizeStoreHtmlResourceUrls(html), u"img", rebuiltImage);
}

StorePriceFacts storePriceFacts(double price, std::optional<double> salePrice)
{
    StorePriceFacts facts;
    facts.discounted = salePrice && *salePrice > 0 && toFen(*salePrice) < toFen(price);
    if (!facts.discounted)
        return facts;
    facts.saving = fenToYuan(toFen(price) - toFen(*salePrice));
    // Only for a positive price, so no division by zero. Example: price 12, sale 9 gives (1 -
    // 0.75) * 100 = 25.
    if (price > 0)
        facts.percentOff = int(std::lround((1 - *salePrice / price) * 100));
    return facts;
}

} // namespace morvane
