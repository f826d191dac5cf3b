/*
 * Backs the profile editor. On component completion the fields are filled from the signed-in user.
 * Each offered text is either refused for length or stored, after which onFieldChanged recomputes
 * whether it differs from that user. saveProfileAsync checks the nickname, sends the trimmed texts
 * through the shared profile notifier, then pops the page on success. Avatar changes crop the
 * picked file when possible and upload it through the same notifier. Both async paths show their
 * messages only while the page still exists.
 */
#include "features/user/presentation/pages/EditProfilePageState.h"

#include "core/messages/MessageService.h"
#include "core/router/AppRouterProvider.h"
#include "features/auth/presentation/providers/AuthProviders.h"
#include "features/user/presentation/providers/UserProviders.h"
#include "features/user/presentation/utils/ImageCropper.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

namespace morvane {

EditProfilePageState::EditProfilePageState(QObject *parent)
    : QObject(parent)
{
}

AppRouter *EditProfilePageState::router() const
{
    return m_router ? m_router.data() : &appRouterProvider();
}

void EditProfilePageState::setRouter(AppRouter *router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

QUrl EditProfilePageState::pictureFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to home when the Pictures location is empty or not an existing folder.
    return QUrl::fromLocalFile(!pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
}

int EditProfilePageState::visibleLength(const QString &text)
{
    // Counts grapheme clusters: an "e" followed by a combining accent is two UTF-16 units but one
    // here.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // An empty text has no boundary after its start, so the count stays 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString EditProfilePageState::validateNickname(const QString &nickname)
{
    const QString trimmed = nickname.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入昵称");
    // Counts UTF-16 units, unlike the input limits: a single emoji of two units passes.
    if (trimmed.size() < 2)
        return QStringLiteral("昵称至少2个字符");
    return {};
}

bool EditProfilePageState::offerNickname(const QString &text)
{
    // A refused text leaves the stored field untouched, with no signal.
    if (visibleLength(text) > nicknameLimit)
        return false;
    // An unchanged text emits nothing and leaves changed alone.
    if (text != m_nickname) {
        m_nickname = text;
        emit fieldsChanged();
        onFieldChanged();
    }
    return true;
}

bool EditProfilePageState::offerSignature(const QString &text)
{
    if (visibleLength(text) > signatureLimit)
        return false;
    if (text != m_signature) {
        m_signature = text;
        emit fieldsChanged();
        onFieldChanged();
    }
    return true;
}

void EditProfilePageState::initializeFields()
{
    AuthNotifier &auth = authProvider();
    // When not signed in, the fields stay empty.
    if (auth.kind() == AuthNotifier::Authenticated) {
        const User user = auth.user();
        m_nickname = user.nickname();
        m_signature = user.signatureText();
        // Changed is not recomputed here; the fields now equal the user, so it keeps its initial
        // false.
        emit fieldsChanged();
    }
}

void EditProfilePageState::onFieldChanged()
{
    AuthNotifier &auth = authProvider();
    if (auth.kind() != AuthNotifier::Authenticated)
        return;
    // Compared as typed: a trailing blank is a change.
    const User user = auth.user();
    const bool changed = m_nickname != user.nickname() || m_signature != user.signatureText();
    // Emits only when the flag flips, not on every keystroke.
    if (changed == m_changed)
        return;
    m_changed = changed;
    emit changedChanged();
}

void EditProfilePageState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

void EditProfilePageState::saveProfile()
{
    saveProfileAsync();
}

QCoro::Task<void> EditProfilePageState::saveProfileAsync()
{
    if (m_saving)
        co_return;
    // The message is set or cleared only on a save attempt, not while typing.
    const QString error = validateNickname(m_nickname);
    if (error != m_nicknameError) {
        m_nicknameError = error;
        emit nicknameErrorChanged();
    }
    if (!error.isEmpty())
        co_return;
    setSaving(true);
    QPointer<EditProfilePageState> self(this);
    // Sent trimmed, even though changed compares the texts untrimmed.
    const bool saved = co_await userProfileProvider().updateProfile(m_nickname.trimmed(), m_signature.trimmed());
    if (!self)
        co_return;
    if (saved) {
        MessageService::instance().showSuccess(QStringLiteral("资料更新成功"));
        // On success the page closes; on failure it stays so the learner can retry.
        router()->pop();
    } else {
        MessageService::instance().showError(QStringLiteral("资料更新失败，请稍后重试"));
    }
    if (self)
        setSaving(false);
}

void EditProfilePageState::uploadPickedAvatar(const QUrl &picked)
{
    // A non-local URL is used in its text form; an empty path starts nothing.
    const QString path = picked.isLocalFile() ? picked.toLocalFile() : picked.toString();
    if (path.isEmpty())
        return;
    uploadPickedAvatarAsync(path);
}

QCoro::Task<void> EditProfilePageState::uploadPickedAvatarAsync(QString path)
{
    QPointer<EditProfilePageState> self(this);
    QString uploadPath = path;
    bool cropUnsupported = false;
    try {
        // A crop that yields no file keeps the original path.
        if (const auto cropped = co_await cropImage(path, CropSettings::avatar()))
            uploadPath = *cropped;
    } catch (const CropperMissing &) {
        // Remembered so the learner hears of it, but only after a successful upload.
        cropUnsupported = true;
    } catch (...) {
        // Any other crop failure: the original goes up.
    }
    // Awaited after the crop without a guard check; the guard is checked only when the upload
    // returns.
    const bool uploaded = co_await userProfileProvider().uploadAndUpdateAvatar(uploadPath);
    if (!self)
        co_return;
    MessageService &messages = MessageService::instance();
    if (uploaded)
        messages.showSuccess(QStringLiteral("头像更新成功"));
    else
        messages.showError(QStringLiteral("头像更新失败"));
    // The platform notice follows the success message and is never shown after a failed upload.
    if (uploaded && cropUnsupported)
        messages.show(QStringLiteral("当前平台暂不支持裁剪，已使用原图上传"));
}

} // namespace morvane
