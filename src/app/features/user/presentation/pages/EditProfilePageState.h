#pragma once

#include "core/router/AppRouter.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The profile editing page: the two fields, whether they differ from the
// signed-in user, the save and the avatar change. It lives as long as its
// page; results that arrive after the page closed show nothing.
class EditProfilePageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString nickname READ nickname NOTIFY fieldsChanged)
    Q_PROPERTY(QString signature READ signature NOTIFY fieldsChanged)
    Q_PROPERTY(bool changed READ changed NOTIFY changedChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString nicknameError READ nicknameError NOTIFY nicknameErrorChanged)
    // The app's router unless a test gives its own.
    Q_PROPERTY(morvane::AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)
    // Where the avatar picker opens.
    Q_PROPERTY(QUrl pictureFolder READ pictureFolder CONSTANT)
public:
    // Characters as the learner sees them.
    static constexpr int nicknameLimit = 20;
    static constexpr int signatureLimit = 100;

    explicit EditProfilePageState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { initializeFields(); }

    QString nickname() const { return m_nickname; }
    QString signature() const { return m_signature; }
    bool changed() const { return m_changed; }
    bool saving() const { return m_saving; }
    QString nicknameError() const { return m_nicknameError; }
    AppRouter *router() const;
    void setRouter(AppRouter *router);

    // A field's new text, refused (false) when it is over the field's limit.
    Q_INVOKABLE bool offerNickname(const QString &text);
    Q_INVOKABLE bool offerSignature(const QString &text);

    // The learner's Pictures folder, or home when there is none: never the
    // folder the program happens to run in.
    static QUrl pictureFolder();

    // Empty when valid; counts UTF-16 units of the trimmed text.
    static QString validateNickname(const QString &nickname);
    static int visibleLength(const QString &text);

    void initializeFields();
    void onFieldChanged();
    Q_INVOKABLE void saveProfile();
    QCoro::Task<void> saveProfileAsync();
    // The rest of the avatar change once the learner picked a file: crop,
    // upload, tell the result.
    Q_INVOKABLE void uploadPickedAvatar(const QUrl &picked);
    QCoro::Task<void> uploadPickedAvatarAsync(QString path);

signals:
    void fieldsChanged();
    void changedChanged();
    void savingChanged();
    void nicknameErrorChanged();
    void routerChanged();

private:
    void setSaving(bool saving);

    QString m_nickname;
    QString m_signature;
    bool m_changed = false;
    bool m_saving = false;
    QString m_nicknameError;
    QPointer<AppRouter> m_router;
};

} // namespace morvane
