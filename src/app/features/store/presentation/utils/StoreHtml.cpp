#include "features/store/presentation/utils/StoreHtml.h"

#include "core/utils/ResourceUrl.h"
#include "features/store/data/models/StoreModels.h"

#include <QRegularExpression>

#include <cmath>

namespace morvane {

QString normalizeStoreHtmlResourceUrls(const QString &html)
{
    return normalizeHtmlResourceUrlsWith(html, [](const QString &value) { return resolveStoreImageUrl(value); });
}

std::optional<QString> resolveStoreHtmlImageSource(const QHash<QString, QString> &attributes)
{
    for (const auto name : {"src", "data-src", "data-original", "data-lazy-src"}) {
        const QString value = attributes.value(QString::fromLatin1(name)).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return std::nullopt;
}

namespace {

QString escapedAttribute(QString value)
{
    return value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// One img tag rebuilt around its picture, keeping what the view reads.
QString rebuiltImage(const QString &tag)
{
    static const QRegularExpression attribute(
            QStringLiteral(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    QHash<QString, QString> attributes;
    for (auto it = attribute.globalMatch(tag); it.hasNext();) {
        const auto match = it.next();
        const QString name = match.captured(1).toLower();
        if (attributes.contains(name))
            continue;
        QString value = match.captured(2);
        if (match.capturedStart(3) >= 0)
            value = match.captured(3);
        else if (match.capturedStart(4) >= 0)
            value = match.captured(4);
        attributes.insert(name, value);
    }
    const std::optional<QString> source = resolveStoreImageUrl(resolveStoreHtmlImageSource(attributes));
    if (!source)
        return {};
    QString rebuilt = QStringLiteral("<img src=\"") + escapedAttribute(*source) + QLatin1Char('"');
    for (const auto name : {"width", "height", "alt"}) {
        const QString key = QString::fromLatin1(name);
        if (attributes.contains(key))
            rebuilt += QLatin1Char(' ') + key + QStringLiteral("=\"") + escapedAttribute(attributes.value(key))
                    + QLatin1Char('"');
    }
    return rebuilt + QLatin1Char('>');
}

} // namespace

QString storeDescriptionHtml(const std::optional<QString> &content)
{
    const QString html = content.value_or(QString());
    if (html.trimmed().isEmpty())
        return {};
    const QString normalized = normalizeStoreHtmlResourceUrls(html);
    static const QRegularExpression image(QStringLiteral(R"(<img\b[^>]*>)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype last = 0;
    for (auto it = image.globalMatch(normalized); it.hasNext();) {
        const auto match = it.next();
        result += QStringView(normalized).mid(last, match.capturedStart() - last);
        result += rebuiltImage(match.captured(0));
        last = match.capturedEnd();
    }
    result += QStringView(normalized).mid(last);
    return result;
}

StorePriceFacts storePriceFacts(double price, std::optional<double> salePrice)
{
    StorePriceFacts facts;
    facts.discounted = salePrice && *salePrice > 0 && toFen(*salePrice) < toFen(price);
    if (!facts.discounted)
        return facts;
    facts.saving = fenToYuan(toFen(price) - toFen(*salePrice));
    if (price > 0)
        facts.percentOff = int(std::lround((1 - *salePrice / price) * 100));
    return facts;
}

} // namespace morvane
