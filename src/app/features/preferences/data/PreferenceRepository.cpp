/*
 * Fetches and saves the user's preferences over the shared client. Reads are limited to a fixed
 * list of eight keys, so callers always see the same fields.
 */
#include "features/preferences/data/PreferenceRepository.h"

namespace morvane {

const QStringList &PreferenceRepository::keys()
{
    // Built once on first call and then shared; this order is the order in which getPreference
    // fills the keys.
    static const QStringList names = {
        QStringLiteral("defaultLang"),          QStringLiteral("uiTheme"),
        QStringLiteral("editorFontSize"),       QStringLiteral("editorTheme"),
        QStringLiteral("difficultyPreference"), QStringLiteral("showAnswerPanel"),
        QStringLiteral("aiExplainLevel"),       QStringLiteral("aiLanguage"),
    };
    return names;
}

PreferenceRepository::PreferenceRepository(ApiClient &client)
    : m_client(client)
{
}

QCoro::Task<json::object> PreferenceRepository::getPreference()
{
    const Response response = co_await m_client.get(QStringLiteral("/preferences"));
    json::object result;
    const json::object *data = json::objectField(response.body, "data");
    if (!data)
        co_return result;
    for (const QString &key : keys()) {
        const std::string name = key.toStdString();
        const json::value *found = json::field(*data, name);
        // A key the reply lacks still appears, as null: a reply with only uiTheme gives eight
        // entries, seven of them null.
        result[name] = found ? *found : json::value(nullptr);
    }
    co_return result;
}

QCoro::Task<void> PreferenceRepository::updatePreference(json::object values)
{
    // The reply is awaited but ignored; only a thrown failure reaches the caller.
    co_await m_client.post(QStringLiteral("/preferences/save"), values);
}

} // namespace morvane
