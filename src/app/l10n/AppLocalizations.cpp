#include "l10n/AppLocalizations.h"

namespace morvane {

AppLocalizations::AppLocalizations(Language language, QObject *parent)
    : QObject(parent)
    , m_language(language)
{
}

namespace {
QString currentCode(const QString &code)
{
    // Deprecated ISO codes replaced by their current ones first.
    const QString lower = code.toLower();
    if (lower == QLatin1String("zh-cn") || lower == QLatin1String("zh_cn"))
        return QStringLiteral("zh");
    return lower.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
}
} // namespace

bool AppLocalizations::isSupported(const QString &languageCode)
{
    const QString code = currentCode(languageCode);
    return code == QLatin1String("en") || code == QLatin1String("zh");
}

std::unique_ptr<AppLocalizations> AppLocalizations::lookupAppLocalizations(const QString &languageCode)
{
    const QString code = currentCode(languageCode);
    if (code == QLatin1String("en"))
        return std::make_unique<AppLocalizations>(Language::En);
    if (code == QLatin1String("zh"))
        return std::make_unique<AppLocalizations>(Language::Zh);
    return nullptr;
}

} // namespace morvane
