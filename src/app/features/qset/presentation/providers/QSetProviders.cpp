/*
 * Creates the set holders lazily in the root scope under the keys in qsetHolders and wires them
 * together. The list notifier reads its filter from the filter holder through a captured pointer
 * and restarts whenever that holder signals a change. Detail notifiers are keyed by the set id as
 * text. The list and detail providers also call ensureStarted on each read, and the QML facade
 * hands out the same objects with ownership kept by C++.
 */
#include "features/qset/presentation/providers/QSetProviders.h"

#include "core/network/ApiClient.h"
#include "core/state/QmlAccess.h"
#include "core/state/RepositoryHolder.h"
#include "core/state/RootScope.h"
#include "core/utils/Ids.h"

namespace morvane {

QSetFilterHolder::QSetFilterHolder()
    : m_state(this, std::make_shared<const QSetFilter>())
{
}

void QSetFilterHolder::setFilter(QSetFilter filter)
{
    m_state.set(std::make_shared<const QSetFilter>(std::move(filter)));
}

void QSetFilterHolder::setFilter(const QVariant &query, const QVariant &difficulty, bool joinedOnly)
{
    QSetFilter filter;
    filter.joinedOnly = joinedOnly;
    // Both null and undefined leave the query unset; any other value is converted to text.
    if (query.isValid() && !query.isNull())
        filter.query = query.toString();
    if (difficulty.isValid() && !difficulty.isNull()) {
        bool ok = false;
        // A value that does not convert to an integer leaves difficulty unset, so no difficulty
        // filter applies.
        const int value = difficulty.toInt(&ok);
        if (ok)
            filter.difficulty = value;
    }
    setFilter(std::move(filter));
}

QVariant QSetFilterHolder::queryValue() const
{
    // Null rather than an invalid QVariant, so QML reads null instead of undefined.
    return m_state->query ? QVariant(*m_state->query) : QVariant::fromValue(nullptr);
}

QVariant QSetFilterHolder::difficultyValue() const
{
    return m_state->difficulty ? QVariant(*m_state->difficulty) : QVariant::fromValue(nullptr);
}

QSetRepository &qsetRepositoryProvider()
{
    return readRepository<QSetRepository>(qsetHolders::repository);
}

QSetFilterHolder &qsetFilterProvider()
{
    return RootScope::instance().read<QSetFilterHolder>(qsetHolders::filter,
                                                        [] { return std::make_unique<QSetFilterHolder>(); });
}

CurrentLearningQSetHolder &currentLearningQSetProvider()
{
    return RootScope::instance().read<CurrentLearningQSetHolder>(
        qsetHolders::currentLearning, [] { return std::make_unique<CurrentLearningQSetHolder>(); });
}

QSetListNotifier &qsetListProvider()
{
    QSetFilterHolder &filter = qsetFilterProvider();
    QSetRepository &repository = qsetRepositoryProvider();
    QSetListNotifier &list = RootScope::instance().read<QSetListNotifier>(qsetHolders::list, [&] {
        // The source lambda reads the holder on each build, so a rebuild picks up the latest
        // filter.
        auto created = std::make_unique<QSetListNotifier>(repository, [holder = &filter] { return holder->filter(); });
        // The notifier is the connection's context, so the connection ends when the notifier is
        // destroyed.
        QObject::connect(&filter, &Holder::stateChanged, created.get(),
                         [notifier = created.get()] { notifier->restart(); });
        return created;
    });
    list.ensureStarted();
    return list;
}

QSetDetailNotifier &qsetDetailProvider(qint64 id)
{
    QSetRepository &repository = qsetRepositoryProvider();
    QSetDetailNotifier &detail = RootScope::instance().readKeyed<QSetDetailNotifier>(
        qsetHolders::detail, QString::number(id), [&] { return std::make_unique<QSetDetailNotifier>(repository, id); });
    detail.ensureStarted();
    return detail;
}

QSetProviders *QSetProviders::create(QQmlEngine *, QJSEngine *)
{
    return appSingleton<QSetProviders>();
}
QSetFilterHolder *QSetProviders::qsetFilterProvider() const
{
    return keptByCpp(morvane::qsetFilterProvider());
}
QSetListNotifier *QSetProviders::qsetListProvider() const
{
    return keptByCpp(morvane::qsetListProvider());
}
QSetDetailNotifier *QSetProviders::qsetDetailProvider(double id) const
{
    // QML numbers arrive as double; idFromQml turns them into the qint64 id.
    return keptByCpp(morvane::qsetDetailProvider(idFromQml(id)));
}

} // namespace morvane
