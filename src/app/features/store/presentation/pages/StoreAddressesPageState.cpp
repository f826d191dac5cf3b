/*
 * Backs the address book page. A load fills the list model, while delete and set-default call the
 * repository and, only when the call succeeds, start a fresh load. A generation counter makes sure
 * only the newest load may change the list, the error or the loading flag. Each coroutine holds a
 * QPointer to the page, so it stops at once if the page is destroyed while it waits.
 */
#include "features/store/presentation/pages/StoreAddressesPageState.h"

#include "core/messages/MessageService.h"
#include "core/utils/Ids.h"
#include "features/store/presentation/providers/StoreProviders.h"

#include <QPointer>

namespace morvane {

namespace {
QVariant optionalText(const std::optional<QString> &text)
{
    // A missing field reaches QML as null rather than as an empty string, which keeps an absent
    // value apart from a blank one.
    return text ? QVariant(*text) : QVariant::fromValue(nullptr);
}
} // namespace

StoreAddressesPageState::StoreAddressesPageState(QObject *parent)
    : QObject(parent)
{
}

void StoreAddressesPageState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void StoreAddressesPageState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void StoreAddressesPageState::loadAddresses()
{
    loadAddressesAsync();
}

void StoreAddressesPageState::deleteAddress(double addressId)
{
    deleteAddressAsync(idFromQml(addressId));
}

void StoreAddressesPageState::setDefault(double addressId)
{
    setDefaultAsync(idFromQml(addressId));
}

QCoro::Task<void> StoreAddressesPageState::loadAddressesAsync()
{
    // The generation is raised before the first await. If load 1 starts, then load 2 starts, and
    // load 1's reply arrives late, load 1 sees generation 2 and returns without touching anything.
    const quint64 generation = ++m_loadGeneration;
    setLoading(true);
    setError({});
    QPointer<StoreAddressesPageState> self(this);
    try {
        QList<StoreAddress> addresses = co_await storeRepositoryProvider().getAddresses();
        // A superseded load also skips setLoading(false), so the loading flag stays true until the
        // newer load clears it.
        if (!self || generation != m_loadGeneration)
            co_return;
        m_model.setAddresses(std::move(addresses));
    } catch (...) {
        // The same check applies to a failure, so a stale error never replaces the result of a
        // newer load.
        if (!self || generation != m_loadGeneration)
            co_return;
        setError(storeFailureMessage(std::current_exception(), QStringLiteral("加载收货地址失败")));
    }
    setLoading(false);
}

QCoro::Task<void> StoreAddressesPageState::deleteAddressAsync(qint64 addressId)
{
    return changeThenReload(storeRepositoryProvider().deleteAddress(addressId), QStringLiteral("删除地址失败"),
                            QStringLiteral("地址已删除"));
}

QCoro::Task<void> StoreAddressesPageState::setDefaultAsync(qint64 addressId)
{
    return changeThenReload(storeRepositoryProvider().setDefaultAddress(addressId), QStringLiteral("设置默认地址失败"),
                            {});
}

QCoro::Task<void> StoreAddressesPageState::changeThenReload(QCoro::Task<void> change, QString fallback, QString done)
{
    QPointer<StoreAddressesPageState> self(this);
    std::exception_ptr failure;
    try {
        co_await change;
    } catch (...) {
        failure = std::current_exception();
    }
    // The page may have been destroyed while the change was awaited; in that case neither a
    // message nor a reload follows.
    if (!self)
        co_return;
    if (failure) {
        MessageService::instance().show(storeFailureMessage(failure, fallback));
        co_return;
    }
    if (!done.isEmpty())
        MessageService::instance().show(done);
    // The reload runs only after a successful change. A failed change leaves the list exactly as
    // the last load showed it.
    co_await loadAddressesAsync();
}

QVariantMap StoreAddressesPageState::addressData(double addressId) const
{
    const StoreAddress *address = m_model.find(idFromQml(addressId));
    if (!address)
        return {};
    // The id comes from the list as the last load filled it, so an address deleted since then
    // gives an empty map.
    return {{QStringLiteral("id"), address->id},
            {QStringLiteral("username"), address->username},
            {QStringLiteral("mobile"), address->mobile},
            {QStringLiteral("province"), optionalText(address->province)},
            {QStringLiteral("city"), optionalText(address->city)},
            {QStringLiteral("district"), optionalText(address->district)},
            {QStringLiteral("detail"), address->detail},
            {QStringLiteral("zipcode"), optionalText(address->zipcode)}};
}

} // namespace morvane
