#pragma once

#include "core/state/Holder.h"
#include "features/qset/data/QSetRepository.h"
#include "features/qset/domain/QSetState.h"
#include "features/qset/presentation/providers/QSetDetailNotifier.h"
#include "features/qset/presentation/providers/QSetListNotifier.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// Holder names in the root scope, for invalidation by name. The list and the
// keyed details hold one learner's data; the filter is kept across sign-out.
namespace qsetHolders {
inline const QString repository = QStringLiteral("qsetRepositoryProvider");
inline const QString filter = QStringLiteral("qsetFilterProvider");
inline const QString list = QStringLiteral("qsetListProvider");
inline const QString detail = QStringLiteral("qsetDetailProvider");
} // namespace qsetHolders

// The list filter as a simple mutable state. Every assignment is a new
// filter, so the list reloads even when the values did not change.
class QSetFilterHolder : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    // Text, or null when there is no query.
    Q_PROPERTY(QVariant query READ queryValue NOTIFY stateChanged)
    // 1 to 5, or null for all.
    Q_PROPERTY(QVariant difficulty READ difficultyValue NOTIFY stateChanged)
    Q_PROPERTY(bool joinedOnly READ joinedOnly NOTIFY stateChanged)
public:
    QSetFilterHolder();

    const std::shared_ptr<const QSetFilter> &filter() const { return m_state.ptr(); }
    void setFilter(QSetFilter filter);
    // query: text or null/undefined; difficulty: a number or null/undefined.
    Q_INVOKABLE void setFilter(const QVariant &query, const QVariant &difficulty, bool joinedOnly);

    QVariant queryValue() const;
    QVariant difficultyValue() const;
    bool joinedOnly() const { return m_state->joinedOnly; }

private:
    StateCell<QSetFilter> m_state;
};

// The repository as a plain holder over the shared client.
class QSetRepositoryHolder : public Holder
{
    Q_OBJECT
public:
    QSetRepositoryHolder();
    QSetRepository &repository() { return m_repository; }

private:
    QSetRepository m_repository;
};

QSetRepository &qsetRepositoryProvider();
QSetFilterHolder &qsetFilterProvider();
// Rebuilt whenever a filter is assigned; sign-out invalidates it.
QSetListNotifier &qsetListProvider();
// One notifier per set id, kept for the scope's life.
QSetDetailNotifier &qsetDetailProvider(int id);

} // namespace morvane
