/*
 * Calls the account endpoints through ApiClient and reads their replies. Each reply is parsed by
 * one of the two static readers: readUser for profile replies and readAvatarAddress for upload
 * replies. Errors from the client, the file or the parsing are thrown to the awaiting caller, and
 * nothing is kept between calls. An avatar change is two calls in order: uploadAvatar, then
 * updateAvatar to read the new profile.
 */
#include "features/user/data/UserRepository.h"

#include "core/network/ApiClient.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <stdexcept>

namespace morvane {

UserRepository::UserRepository(ApiClient &client)
    : m_client(client)
{
}

User UserRepository::readUser(const json::value &body)
{
    const json::value *data = json::field(body, "data");
    // A missing "data" and a "data" of any other type both throw JsonTypeError.
    if (!data || !data->is_object())
        throw json::JsonTypeError("field 'data' must be an object");
    return User::fromJson(*data);
}

std::optional<QString> UserRepository::readAvatarAddress(const json::value &body)
{
    const json::value *data = json::field(body, "data");
    // No "data" at all, or a "data" that is neither text nor object, gives none rather than an
    // error.
    if (!data)
        return std::nullopt;
    if (data->is_string())
        return json::toQString(data->get_string());
    if (!data->is_object())
        return std::nullopt;
    static constexpr std::array<const char *, 3> keys{"url", "path", "src"};
    // Returns the first key that optionalString yields a value for; later keys are not read.
    for (const char *key : keys) {
        if (auto text = json::optionalString(data->get_object(), key))
            return text;
    }
    return std::nullopt;
}

QCoro::Task<User> UserRepository::getProfile()
{
    const Response response = co_await m_client.get(QStringLiteral("/users/me"));
    co_return readUser(response.body);
}

QCoro::Task<User> UserRepository::updateProfile(QString nickname, QString signature)
{
    json::object body;
    body["nickname"] = json::fromQString(nickname);
    body["signature"] = json::fromQString(signature);
    const Response response = co_await m_client.post(QStringLiteral("/users/profile"), body);
    co_return readUser(response.body);
}

QCoro::Task<void> UserRepository::changePassword(QString newPassword, QString oldPassword)
{
    json::object body;
    body["oldPassword"] = json::fromQString(oldPassword);
    body["newPassword"] = json::fromQString(newPassword);
    // The reply body is not read; success means the post did not throw.
    co_await m_client.post(QStringLiteral("/users/password"), body);
}

QCoro::Task<std::optional<QString>> UserRepository::uploadAvatar(QString path)
{
    QFile file(path);
    // Throws before any request is made, so nothing reaches the service.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the picture cannot be read");
    FormPart part;
    part.name = "file";
    part.fileName = QFileInfo(path).fileName().toUtf8();
    part.contentType = "application/octet-stream";
    // The whole file is read into memory and closed before the upload starts.
    part.data = file.readAll();
    file.close();

    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.path = QStringLiteral("/avatar/upload");
    options.multipart = {std::move(part)};
    const Response response = co_await m_client.request(std::move(options));
    co_return readAvatarAddress(response.body);
}

QCoro::Task<User> UserRepository::updateAvatar()
{
    // Just the profile read again; no avatar data is sent.
    co_return co_await getProfile();
}

} // namespace morvane
