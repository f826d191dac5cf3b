/*
 * Adds demo-service endpoints for a signed-in user's account: profile and password changes, avatar
 * upload and download, and feedback. Each write handler first resolves the account with
 * signedInAccount and answers 401 without one. It then checks the JSON or multipart body and
 * refuses with a numbered code before changing anything. Uploaded avatars and feedback live in one
 * static AccountState for the life of the process, while profile fields and passwords are written
 * straight into the DemoAccount. The handlers are registered by handing registerAccount to
 * addDemoFeature during static initialization.
 */
#include "DemoAuth.h"
#include "DemoReplies.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QTextStream>

#include <optional>

namespace morvane::demo {

using service::RecordedRequest;
using service::ScriptedReply;

namespace {

struct Picture
{
    // The MIME type found by pictureType, sent back as the download's content type.
    QByteArray contentType;
    QByteArray bytes;
};

struct Feedback
{
    int accountId = 0;
    QString title;
    QString content;
};

// Uploaded avatars by name under "/res/avatars/", and the feedback received.
struct AccountState
{
    QHash<QString, Picture> avatars;
    // Counts uploads across all accounts and numbers each avatar name, so names don't repeat
    // within a run.
    int uploads = 0;
    QList<Feedback> feedback;
};

AccountState &state()
{
    // Function-local static, created on first use and shared by every handler here.
    static AccountState instance;
    return instance;
}

ScriptedReply unauthorized()
{
    return ScriptedReply::failure(401, QStringLiteral("请先登录"), 401);
}

struct FilePart
{
    QByteArray fileName;
    QByteArray bytes;
};

// The part named "file" of a multipart/form-data body, if there is one.
std::optional<FilePart> filePartOf(const RecordedRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (!type.startsWith("multipart/form-data") || at < 0)
        return std::nullopt;
    // The boundary is everything after boundary= in the header, with one pair of surrounding
    // quotes removed: for boundary="XYZ" the delimiter becomes --XYZ.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        // A part's headers start two bytes past its delimiter and end at the first blank line, and
        // its content runs to the CR LF before the next delimiter. When either end is missing,
        // nothing is returned.
        const qsizetype headStart = from + delimiter.size() + 2; // past CR LF
        const qsizetype headEnd = request.body.indexOf("\r\n\r\n", headStart);
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, headEnd);
        if (headEnd < 0 || next < 0)
            return std::nullopt;
        const QByteArray head = request.body.mid(headStart, headEnd - headStart);
        if (head.contains("name=\"file\"")) {
            FilePart part;
            const qsizetype name = head.indexOf("filename=\"");
            if (name >= 0) {
                const qsizetype end = head.indexOf('"', name + 10);
                // For filename="a.png" the name starts 10 bytes after the match, just past the
                // opening quote, and runs to the next quote, giving a.png.
                part.fileName = head.mid(name + 10, end - name - 10);
            }
            part.bytes = request.body.mid(headEnd + 4, next - headEnd - 4);
            return part;
        }
        // Skips the CR LF so the search resumes on the next delimiter.
        from = next + 2;
    }
    return std::nullopt;
}

// What the picture is, from its first bytes; empty when it is no picture.
QByteArray pictureType(const QByteArray &bytes)
{
    // Only the leading signature bytes are compared; WebP also needs its form tag at bytes 8 to 11
    // after RIFF.
    if (bytes.startsWith("\x89PNG"))
        return "image/png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.startsWith("GIF8"))
        return "image/gif";
    if (bytes.startsWith("BM"))
        return "image/bmp";
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    return {};
}

void registerAccount(service::FakeService &service)
{
    service.on("POST", "/api/v1/users/profile", [](const RecordedRequest &request) {
        DemoAccount *account = signedInAccount(request);
        if (!account)
            return unauthorized();
        const QJsonObject body = bodyOf(request);
        // The nickname is trimmed before the two-character minimum is checked, and it is stored
        // trimmed. The signature is stored as sent, and it is empty when absent.
        const QString nickname = body.value("nickname").toString().trimmed();
        if (nickname.size() < 2)
            return refusal(1101, QStringLiteral("昵称至少2个字符"));
        account->nickname = nickname;
        account->signature = body.value("signature").toString();
        return ok(demoUserJson(*account));
    });
    service.on("POST", "/api/v1/users/password", [](const RecordedRequest &request) {
        DemoAccount *account = signedInAccount(request);
        if (!account)
            return unauthorized();
        const QJsonObject body = bodyOf(request);
        // The old password must match exactly. The new one must be 6 to 20 characters inclusive,
        // and this is checked before anything changes.
        if (body.value("oldPassword").toString() != account->password)
            return refusal(1102, QStringLiteral("原密码错误"));
        const QString next = body.value("newPassword").toString();
        if (next.size() < 6 || next.size() > 20)
            return refusal(1103, QStringLiteral("新密码长度需为6-20位"));
        account->password = next;
        return ok(QJsonValue::Null);
    });
    // The picture becomes the account's avatar at once, under a new name each
    // time, so no cache shows the old one.
    service.on("POST", "/api/v1/avatar/upload", [](const RecordedRequest &request) {
        DemoAccount *account = signedInAccount(request);
        if (!account)
            return unauthorized();
        // Checks run in this order: a missing or empty file part, then content that isn't a
        // recognised picture, then a size above 8 MiB, each with its own refusal code.
        const std::optional<FilePart> part = filePartOf(request);
        if (!part || part->bytes.isEmpty())
            return refusal(1201, QStringLiteral("请选择要上传的图片"));
        const QByteArray type = pictureType(part->bytes);
        if (type.isEmpty())
            return refusal(1202, QStringLiteral("只能上传图片文件"));
        if (part->bytes.size() > 8 * 1024 * 1024)
            return refusal(1203, QStringLiteral("图片不能超过8MB"));
        // The name joins the account id, the upload number and the subtype after image/. If
        // account 7 makes the third upload overall as a PNG, the name is 7-3.png, stored as
        // avatars/7-3.png and returned as /res/avatars/7-3.png.
        const QString name =
            QStringLiteral("%1-%2.%3").arg(account->id).arg(++state().uploads).arg(QString::fromLatin1(type.mid(6)));
        state().avatars.insert(name, Picture{type, part->bytes});
        account->avatarUrl = QStringLiteral("avatars/") + name;
        return ok(QJsonObject{{"url", QStringLiteral("/res/avatars/") + name}});
    });
    service.on("GET", "/res/avatars/*", [](const RecordedRequest &request) {
        // Only the last path segment is looked up, so any deeper path under /res/avatars/ finds
        // the same file. An unknown name gets a 404 with an empty body.
        const QString name = request.path.section(QLatin1Char('/'), -1);
        const auto found = state().avatars.constFind(name);
        if (found == state().avatars.constEnd())
            return ScriptedReply::json("", 404);
        ScriptedReply reply;
        reply.body = found->bytes;
        reply.contentType = found->contentType;
        return reply;
    });
    service.on("POST", "/api/v1/feedback", [](const RecordedRequest &request) {
        DemoAccount *account = signedInAccount(request);
        if (!account)
            return unauthorized();
        const QJsonObject body = bodyOf(request);
        Feedback feedback{account->id, body.value("title").toString(), body.value("content").toString()};
        // Title and content are trimmed only for this check; they are stored as sent.
        if (feedback.title.trimmed().isEmpty() || feedback.content.trimmed().isEmpty())
            return refusal(1301, QStringLiteral("标题和内容不能为空"));
        state().feedback.append(feedback);
        // Logs the running feedback count to stdout so a person watching the service sees each
        // arrival.
        QTextStream(stdout) << "demo-service: feedback " << state().feedback.size() << " received\n" << Qt::flush;
        return ok(QJsonValue::Null);
    });
}

// The value itself is unused; the initializer is what hands registerAccount to addDemoFeature.
const bool registered = addDemoFeature(registerAccount);

} // namespace

} // namespace morvane::demo
