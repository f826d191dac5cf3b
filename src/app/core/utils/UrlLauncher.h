#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace morvane {

// Opens links from the service in the system browser, and only web links:
// http or https with a host and no user part.
class UrlLauncher
{
public:
    // None when the text is no http or https address, or names a user.
    static std::optional<QUrl> webUrl(const QString &text);
    // False when the text is no web address or the browser refused it.
    static bool openWebLink(const QString &text);
    static bool open(const QUrl &url);

    // The host's launcher; tests put a recorder in its place.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);
    static void setOpenerForTests(Opener opener) { setOpener(std::move(opener)); }
};

} // namespace morvane
