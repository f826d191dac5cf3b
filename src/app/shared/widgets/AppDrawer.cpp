/*
 * Builds the main destinations afresh on every call and derives the path list, the index lookup
 * and the QML variant list from that one list, so their order always matches.
 */
#include "shared/widgets/AppDrawer.h"

#include "l10n/AppLocalizations.h"

namespace morvane {

namespace {

// Wraps one 16-bit code point as a one-character string for the icon font.
QString glyph(char16_t codePoint)
{
    return QString(QChar(codePoint));
}

} // namespace

QList<NavDestination> AppDrawer::getDestinations()
{
    // Labels 0, 1 and 4 are translated; 2 and 3 are the same in every language.
    const AppLocalizations l10n;
    return {
        {l10n.navHome(), glyph(0xe88a), glyph(0xe88a), QStringLiteral("/")},
        {l10n.navLearn(), glyph(0xe80c), glyph(0xe80c), QStringLiteral("/qsets")},
        {QStringLiteral("图谱"), glyph(0xe97a), glyph(0xe97a), QStringLiteral("/learning-path")},
        {QStringLiteral("会员"), glyph(0xe7af), glyph(0xe7af), QStringLiteral("/membership")},
        {l10n.navMe(), glyph(0xe7ff), glyph(0xe7fd), QStringLiteral("/me")},
    };
}

QStringList AppDrawer::mainDestinationPaths()
{
    QStringList paths;
    for (const NavDestination &destination : getDestinations())
        paths.append(destination.location);
    return paths;
}

QString AppDrawer::locationFor(int index)
{
    const QStringList paths = mainDestinationPaths();
    // The whole path list is rebuilt on each call; a negative index or one past the end, such as 5
    // with five destinations, gives an empty string.
    return index >= 0 && index < paths.size() ? paths.at(index) : QString();
}

QVariantList AppDrawer::destinationList()
{
    QVariantList list;
    for (const NavDestination &destination : getDestinations())
        list.append(QVariant::fromValue(destination));
    return list;
}

} // namespace morvane
