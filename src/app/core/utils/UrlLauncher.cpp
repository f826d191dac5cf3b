/*
 * Checks that a text is a web link and hands it to the system's URL handler, or to a replacement
 * opener installed for tests, which stays in place until replaced; an empty opener means the
 * system handler.
 */
#include "core/utils/UrlLauncher.h"

#include <QDesktopServices>

namespace morvane {

namespace {
UrlLauncher::Opener &opener()
{
    static UrlLauncher::Opener current;
    return current;
}
} // namespace

std::optional<QUrl> UrlLauncher::webUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A user part ("http://user:pw@host/") can make one host read like another.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")
        || !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

bool UrlLauncher::openWebLink(const QString &text)
{
    const auto url = webUrl(text);
    return url && open(*url);
}

bool UrlLauncher::open(const QUrl &url)
{
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}

void UrlLauncher::setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

} // namespace morvane
