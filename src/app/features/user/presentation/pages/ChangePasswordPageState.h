#pragma once

#include "core/router/AppRouter.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The password page: three fields checked on submission, the change, and
// its result. The session stays as it is after a change.
class ChangePasswordPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString oldPassword MEMBER m_oldPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword MEMBER m_newPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmPassword MEMBER m_confirmPassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool hideOld MEMBER m_hideOld NOTIFY hideChanged)
    Q_PROPERTY(bool hideNew MEMBER m_hideNew NOTIFY hideChanged)
    Q_PROPERTY(bool hideConfirm MEMBER m_hideConfirm NOTIFY hideChanged)
    Q_PROPERTY(QString oldPasswordError READ oldPasswordError NOTIFY errorsChanged)
    Q_PROPERTY(QString newPasswordError READ newPasswordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmPasswordError READ confirmPasswordError NOTIFY errorsChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    // The app's router unless a test gives its own.
    Q_PROPERTY(morvane::AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)
public:
    explicit ChangePasswordPageState(QObject *parent = nullptr);

    QString oldPasswordError() const { return m_oldPasswordError; }
    QString newPasswordError() const { return m_newPasswordError; }
    QString confirmPasswordError() const { return m_confirmPasswordError; }
    bool submitting() const { return m_submitting; }
    AppRouter *router() const;
    void setRouter(AppRouter *router);

    // Each gives the message of the first rule that fails, or empty.
    static QString validateOldPassword(const QString &text);
    static QString validateNewPassword(const QString &text);
    static QString validateConfirmation(const QString &text, const QString &newPassword);

    // Sets every field's message; true when all pass.
    Q_INVOKABLE bool validate();
    Q_INVOKABLE void changePassword();
    QCoro::Task<void> changePasswordAsync();

signals:
    void fieldsChanged();
    void hideChanged();
    void errorsChanged();
    void submittingChanged();
    void routerChanged();

private:
    void setSubmitting(bool submitting);

    QString m_oldPassword;
    QString m_newPassword;
    QString m_confirmPassword;
    bool m_hideOld = true;
    bool m_hideNew = true;
    bool m_hideConfirm = true;
    QString m_oldPasswordError;
    QString m_newPasswordError;
    QString m_confirmPasswordError;
    bool m_submitting = false;
    QPointer<AppRouter> m_router;
};

} // namespace morvane
