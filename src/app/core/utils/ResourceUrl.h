#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace morvane {

// The resource host (without a trailing "/") and the service's site origin.
QString resourceHostBase();
QString siteOrigin();

// A resource address from the service made absolute on the resource host.
std::optional<QString> resolveResourceUrl(const std::optional<QString> &path);
// The rule for addresses inside HTML: "data:" stays, a root-relative path
// resolves on the site origin, any other on the resource host.
std::optional<QString> resolveHtmlResourceUrl(const std::optional<QString> &value);
// Rewrites every src and href attribute value of an HTML text by that rule.
QString normalizeHtmlResourceUrls(const QString &html);

// The same rules against explicit bases, for tests and other hosts.
std::optional<QString> resolveResourceUrlOn(const QString &resourceBase, const std::optional<QString> &path);
std::optional<QString> resolveHtmlResourceUrlOn(const QString &resourceBase, const QString &origin,
                                                const std::optional<QString> &value);
QString normalizeHtmlResourceUrlsOn(const QString &resourceBase, const QString &origin, const QString &html);
// The same two passes with another rule for each value (none keeps it).
using ResourceResolver = std::function<std::optional<QString>(const QString &value)>;
QString normalizeHtmlResourceUrlsWith(const QString &html, const ResourceResolver &resolve);

} // namespace morvane
