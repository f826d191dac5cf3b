#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// The add or edit address dialog: its texts, the chosen region, the field
// checks and the save. Errors show under their fields once a save was tried,
// and follow the fields from then on.
class AddressEditDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editing READ editing NOTIFY startedChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString mobile READ mobile WRITE setMobile NOTIFY fieldsChanged)
    Q_PROPERTY(QString detail READ detail WRITE setDetail NOTIFY fieldsChanged)
    Q_PROPERTY(QString zipcode READ zipcode WRITE setZipcode NOTIFY fieldsChanged)
    // "" for a level not chosen.
    Q_PROPERTY(QString province READ province NOTIFY regionChanged)
    Q_PROPERTY(QString city READ city NOTIFY regionChanged)
    Q_PROPERTY(QString district READ district NOTIFY regionChanged)
    // "" while nothing is chosen.
    Q_PROPERTY(QString regionText READ regionText NOTIFY regionChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // "" for a field that passes, or before the first save.
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY errorsChanged)
    Q_PROPERTY(QString mobileError READ mobileError NOTIFY errorsChanged)
    Q_PROPERTY(QString regionError READ regionError NOTIFY errorsChanged)
    Q_PROPERTY(QString detailError READ detailError NOTIFY errorsChanged)
public:
    explicit AddressEditDialogState(QObject *parent = nullptr);

    // The text trimmed; none when absent or blank.
    static std::optional<QString> normalized(const std::optional<QString> &text);
    // The levels that are set, " / " between them; none when none is.
    static std::optional<QString> regionText(const std::optional<QString> &province, const std::optional<QString> &city,
                                             const std::optional<QString> &district);
    static QString checkUsername(const QString &text);
    static QString checkMobile(const QString &text);
    static QString checkDetail(const QString &text);

    // Fills the dialog from an address as the page's addressData gives it;
    // an empty map adds a new one.
    Q_INVOKABLE void start(const QVariantMap &address);
    // The picker's confirmed names; nothing while saving.
    Q_INVOKABLE void setRegion(const QString &province, const QString &city, const QString &district);
    // Checks every field; when all pass, sends the address and answers true.
    Q_INVOKABLE bool save();
    QCoro::Task<void> saveAsync();

    bool editing() const { return m_addressId.has_value(); }
    QString username() const { return m_username; }
    void setUsername(const QString &text);
    QString mobile() const { return m_mobile; }
    void setMobile(const QString &text);
    QString detail() const { return m_detail; }
    void setDetail(const QString &text);
    QString zipcode() const { return m_zipcode; }
    void setZipcode(const QString &text);
    QString province() const { return m_province.value_or(QString()); }
    QString city() const { return m_city.value_or(QString()); }
    QString district() const { return m_district.value_or(QString()); }
    QString regionText() const { return regionText(m_province, m_city, m_district).value_or(QString()); }
    bool saving() const { return m_saving; }
    QString usernameError() const { return m_validated ? checkUsername(m_username) : QString(); }
    QString mobileError() const { return m_validated ? checkMobile(m_mobile) : QString(); }
    QString regionError() const;
    QString detailError() const { return m_validated ? checkDetail(m_detail) : QString(); }

signals:
    void startedChanged();
    void fieldsChanged();
    void regionChanged();
    void savingChanged();
    void errorsChanged();
    // The address is stored; the dialog closes with the result true.
    void saved();

private:
    void setText(QString &field, const QString &text);
    void setSaving(bool saving);
    bool regionComplete() const { return m_province && m_city && m_district; }

    std::optional<qint64> m_addressId;
    QString m_username;
    QString m_mobile;
    QString m_detail;
    QString m_zipcode;
    std::optional<QString> m_province;
    std::optional<QString> m_city;
    std::optional<QString> m_district;
    bool m_saving = false;
    bool m_validated = false;
};

} // namespace morvane
