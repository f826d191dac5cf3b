/*
 * Backs the QML address dialog: start fills the fields from a map, the setters and setRegion keep
 * them, and save checks them before saveAsync sends them through the store repository. Field
 * errors stay hidden until the first save sets m_validated, and are signalled again on each change
 * after that. m_saving locks out a second save and region changes while a request runs; it is
 * cleared only when a save fails with a known answer, since on success or an unknown outcome the
 * dialog closes.
 */
#include "features/store/presentation/pages/AddressEditDialogState.h"

#include "core/messages/MessageService.h"
#include "core/network/RequestError.h"
#include "core/utils/Ids.h"
#include "features/store/presentation/providers/StoreProviders.h"

#include <QPointer>
#include <QRegularExpression>

namespace morvane {

namespace {
std::optional<QString> optionalText(const QVariant &value)
{
    // A missing key gives an invalid variant and a null one reads as null; both count as absent,
    // while any other value takes its toString text.
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}
} // namespace

AddressEditDialogState::AddressEditDialogState(QObject *parent)
    : QObject(parent)
{
}

std::optional<QString> AddressEditDialogState::normalized(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> AddressEditDialogState::regionText(const std::optional<QString> &province,
                                                          const std::optional<QString> &city,
                                                          const std::optional<QString> &district)
{
    QStringList parts;
    for (const std::optional<QString> *part : {&province, &city, &district}) {
        if (*part)
            parts << **part;
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" / "));
}

QString AddressEditDialogState::checkUsername(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("请输入收货人") : QString();
}

QString AddressEditDialogState::checkMobile(const QString &text)
{
    // \d is ASCII only here; the anchored pattern refuses a trailing newline.
    static const QRegularExpression mobile(QRegularExpression::anchoredPattern(QStringLiteral("1\\d{10}")));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("请输入手机号");
    if (!mobile.match(trimmed).hasMatch())
        return QStringLiteral("请输入正确的手机号");
    return {};
}

QString AddressEditDialogState::checkDetail(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("请输入详细地址") : QString();
}

QString AddressEditDialogState::regionError() const
{
    return m_validated && !regionComplete() ? QStringLiteral("请选择所在地区") : QString();
}

void AddressEditDialogState::start(const QVariantMap &address)
{
    m_addressId = idFromVariant(address.value(QStringLiteral("id")));
    m_username = optionalText(address.value(QStringLiteral("username"))).value_or(QString());
    m_mobile = optionalText(address.value(QStringLiteral("mobile"))).value_or(QString());
    m_detail = optionalText(address.value(QStringLiteral("detail"))).value_or(QString());
    m_zipcode = optionalText(address.value(QStringLiteral("zipcode"))).value_or(QString());
    // Region levels are normalized, so a blank name counts as not chosen and fails regionComplete.
    m_province = normalized(optionalText(address.value(QStringLiteral("province"))));
    m_city = normalized(optionalText(address.value(QStringLiteral("city"))));
    m_district = normalized(optionalText(address.value(QStringLiteral("district"))));
    // Cleared so a reused dialog hides the previous session's errors until its own first save.
    m_validated = false;
    emit startedChanged();
    emit fieldsChanged();
    emit regionChanged();
    emit errorsChanged();
}

void AddressEditDialogState::setText(QString &field, const QString &text)
{
    // An unchanged value emits nothing, so a QML binding writing back the same text does not loop.
    if (field == text)
        return;
    field = text;
    emit fieldsChanged();
    if (m_validated)
        emit errorsChanged();
}

void AddressEditDialogState::setUsername(const QString &text)
{
    setText(m_username, text);
}

void AddressEditDialogState::setMobile(const QString &text)
{
    setText(m_mobile, text);
}

void AddressEditDialogState::setDetail(const QString &text)
{
    setText(m_detail, text);
}

void AddressEditDialogState::setZipcode(const QString &text)
{
    setText(m_zipcode, text);
}

void AddressEditDialogState::setRegion(const QString &province, const QString &city, const QString &district)
{
    // Picker changes are dropped while a save runs; the request already carries the earlier
    // region.
    if (m_saving)
        return;
    m_province = normalized(province);
    m_city = normalized(city);
    m_district = normalized(district);
    emit regionChanged();
    if (m_validated)
        emit errorsChanged();
}

void AddressEditDialogState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

bool AddressEditDialogState::save()
{
    if (m_saving)
        return false;
    // Set before the checks, so every failing field shows its error from this save on.
    m_validated = true;
    emit errorsChanged();
    // regionComplete here is what makes the unchecked dereferences of the three region fields in
    // saveAsync valid.
    if (!checkUsername(m_username).isEmpty() || !checkMobile(m_mobile).isEmpty() || !regionComplete()
        || !checkDetail(m_detail).isEmpty())
        return false;
    // Not awaited: save answers true once the request is started, and the outcome arrives later
    // through saved() or a message.
    saveAsync();
    return true;
}

QCoro::Task<void> AddressEditDialogState::saveAsync()
{
    setSaving(true);
    // The dialog may be destroyed while the request is awaited; self turns null then, and no
    // member is touched afterwards.
    QPointer<AddressEditDialogState> self(this);
    std::exception_ptr failure;
    try {
        // Texts are sent trimmed, and a blank zipcode goes as none through normalized.
        co_await storeRepositoryProvider().saveAddress(m_addressId, m_username.trimmed(), m_mobile.trimmed(),
                                                       *m_province, *m_city, *m_district, m_detail.trimmed(),
                                                       normalized(m_zipcode));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && outcomeUnknown(failure)) {
        // The service may have kept the address: the list is read again
        // rather than the address saved twice.
        MessageService::instance().show(QStringLiteral("网络异常，地址可能已经保存，请在地址列表中查看，不要重复保存"));
        // saving is left true here and on success, so the closing dialog cannot send again.
        emit saved();
        co_return;
    }
    if (failure) {
        MessageService::instance().show(storeFailureMessage(failure, QStringLiteral("保存地址失败")));
        // Only a failure with an answer clears saving, letting the user correct the fields and
        // retry.
        setSaving(false);
        co_return;
    }
    emit saved();
}

} // namespace morvane
