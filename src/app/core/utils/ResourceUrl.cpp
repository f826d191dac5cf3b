/*
 * Makes resource addresses from the service absolute, one at a time or inside HTML.
 * resolveResourceUrlOn joins a relative path onto the resource host; resolveHtmlResourceUrlOn adds
 * the HTML rules for data URLs and root-relative paths; normalizeHtmlResourceUrlsWith rewrites src
 * and href values through any resolver in two passes, quoted values first. The plain functions
 * supply the build's resource host and the site origin, computed once from the API client's
 * default base URL.
 */
#include "core/utils/ResourceUrl.h"

#include "core/constants/BuildInfo.h"
#include "core/network/ApiClient.h"

#include <QRegularExpression>
#include <QUrl>

namespace morvane {

namespace {

QStringView withoutTrailingSlash(QStringView base)
{
    // Only one slash is dropped: "host//" keeps one.
    return base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base;
}

bool isAbsolute(const QString &text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

} // namespace

QString resourceHostBase()
{
    return withoutTrailingSlash(buildinfo::resourceHost()).toString();
}

QString siteOrigin()
{
    // Fixed by the build; every address inside HTML asks for it.
    static const QString origin = [] {
        const QUrl base(ApiClient::defaultBaseUrl());
        QString text = base.scheme() + QStringLiteral("://") + base.host();
        // QUrl::port gives -1 when the address names no port, and then the origin carries no
        // ":port".
        if (base.port() != -1)
            text += QLatin1Char(':') + QString::number(base.port());
        return text;
    }();
    return origin;
}

std::optional<QString> resolveResourceUrlOn(const QString &resourceBase, const std::optional<QString> &path)
{
    if (!path)
        return std::nullopt;
    const QString text = path->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (isAbsolute(text))
        return text;
    // A protocol-relative "//cdn/x.png" is taken as https.
    if (text.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + text;
    const QStringView base = withoutTrailingSlash(resourceBase);
    // One allocation: lists of users and sets resolve one address per item.
    QString address;
    address.reserve(base.size() + 1 + text.size());
    address.append(base);
    if (!text.startsWith(QLatin1Char('/')))
        address.append(QLatin1Char('/'));
    address.append(text);
    return address;
}

std::optional<QString> resolveHtmlResourceUrlOn(const QString &resourceBase, const QString &origin,
                                                const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString text = value->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (isAbsolute(text) || text.startsWith(QLatin1String("data:")))
        return text;
    if (text.startsWith(QLatin1String("//")))
        return QStringLiteral("https:") + text;
    if (text.startsWith(QLatin1Char('/')))
        return origin + text;
    return resolveResourceUrlOn(resourceBase, text);
}

QString normalizeHtmlResourceUrlsOn(const QString &resourceBase, const QString &origin, const QString &html)
{
    return normalizeHtmlResourceUrlsWith(
        html, [&](const QString &value) { return resolveHtmlResourceUrlOn(resourceBase, origin, value); });
}

QString normalizeHtmlResourceUrlsWith(const QString &html, const ResourceResolver &resolve)
{
    // Blank HTML comes back unchanged, whitespace included.
    if (html.trimmed().isEmpty())
        return html;

    // One scan over quoted values first, then unquoted ones; text inside a
    // quoted value is never scanned again, so a link whose query holds
    // "src=" keeps its query.
    static const QRegularExpression quoted(QStringLiteral(R"((src|href)\s*=\s*(['"])([^'"]+)\2)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // An unquoted value ends at whitespace, '>' or any quote.
    static const QRegularExpression unquoted(QStringLiteral(R"((src|href)\s*=\s*([^'"\s>]+))"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Finds every quoted value in the first pass's output, rewritten or not, so the second pass
    // can step over them.
    static const QRegularExpression quotedValue(QStringLiteral(R"(=\s*(?:'[^']*'|"[^"]*"))"));

    QString first;
    qsizetype last = 0;
    for (auto it = quoted.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        first += html.mid(last, match.capturedStart() - last);
        const auto resolved = resolve(match.captured(3));
        if (resolved) {
            // A rewritten value becomes name=quote value quote: spaces around '=' are dropped and
            // the original quote character kept.
            const QString quote = match.captured(2);
            first += match.captured(1) + QLatin1Char('=') + quote + *resolved + quote;
        } else {
            // When the resolver declines, the whole match stays as written.
            first += match.captured(0);
        }
        last = match.capturedEnd();
    }
    first += html.mid(last);

    // Second pass only over the text between quoted values.
    QString result;
    // Runs the unquoted pattern over one stretch of text outside quoted values and appends it,
    // rewritten, to result.
    auto rewriteUnquoted = [&](const QString &segment) {
        qsizetype from = 0;
        for (auto it = unquoted.globalMatch(segment); it.hasNext();) {
            const auto match = it.next();
            result += segment.mid(from, match.capturedStart() - from);
            const auto resolved = resolve(match.captured(2));
            // A rewritten unquoted value stays unquoted: "src = a.png" becomes "src=" followed by
            // the resolved address.
            result += resolved ? match.captured(1) + QLatin1Char('=') + *resolved : match.captured(0);
            from = match.capturedEnd();
        }
        result += segment.mid(from);
    };
    qsizetype from = 0;
    for (auto it = quotedValue.globalMatch(first); it.hasNext();) {
        const auto match = it.next();
        // Each stretch before a quoted value is rewritten, then the quoted value itself is copied
        // as it stands.
        rewriteUnquoted(first.mid(from, match.capturedStart() - from));
        result += match.captured(0);
        from = match.capturedEnd();
    }
    rewriteUnquoted(first.mid(from));
    return result;
}

std::optional<QString> resolveResourceUrl(const std::optional<QString> &path)
{
    return resolveResourceUrlOn(resourceHostBase(), path);
}

std::optional<QString> resolveHtmlResourceUrl(const std::optional<QString> &value)
{
    return resolveHtmlResourceUrlOn(resourceHostBase(), siteOrigin(), value);
}

QString normalizeHtmlResourceUrls(const QString &html)
{
    return normalizeHtmlResourceUrlsOn(resourceHostBase(), siteOrigin(), html);
}

} // namespace morvane
