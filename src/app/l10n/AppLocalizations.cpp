/*
 * Only stores the chosen language; every text is picked from it later.
 */
#include "l10n/AppLocalizations.h"

namespace morvane {

AppLocalizations::AppLocalizations(Language language, QObject *parent)
    : QObject(parent)
    , m_language(language)
{
}

} // namespace morvane
