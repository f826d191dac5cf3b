#pragma once

#include "core/state/Holder.h"
#include "core/state/HolderKey.h"
#include "features/qset/data/QSetRepository.h"
#include "features/qset/domain/QSetState.h"
#include "features/qset/presentation/providers/QSetDetailNotifier.h"
#include "features/qset/presentation/providers/QSetListNotifier.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace morvane {

// Holder names in the root scope, for invalidation by name. The list and the
// keyed details hold one learner's data; the filter is kept across sign-out.
namespace qsetHolders {
inline constexpr HolderKey repository = HolderKey::shared("qsetRepositoryProvider");
inline constexpr HolderKey filter = HolderKey::shared("qsetFilterProvider");
// Eighth of the session's own sign-out list.
inline constexpr HolderKey list = HolderKey::learner("qsetListProvider", 7);
inline constexpr HolderKey detail = HolderKey::learner("qsetDetailProvider");
inline constexpr HolderKey currentLearning = HolderKey::learner("currentLearningQSetProvider");
} // namespace qsetHolders

// The set the learner studies now, as a set page last marked it; none until
// one does. Every mark notifies, so the screens that list sets (the set
// list, home) mark theirs.
class CurrentLearningQSetHolder : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
public:
    using Holder::Holder;

    std::optional<qint64> setId() const { return m_setId; }
    void mark(qint64 setId)
    {
        m_setId = setId;
        emit stateChanged();
    }

protected:
    void build() override { m_setId.reset(); }

private:
    std::optional<qint64> m_setId;
};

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

QSetRepository &qsetRepositoryProvider();
QSetFilterHolder &qsetFilterProvider();
// Rebuilt whenever a filter is assigned; sign-out invalidates it.
QSetListNotifier &qsetListProvider();
CurrentLearningQSetHolder &currentLearningQSetProvider();
// One notifier per set id, kept for the scope's life.
QSetDetailNotifier &qsetDetailProvider(qint64 id);

// The set holders for QML.
class QSetProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(morvane::QSetFilterHolder *qsetFilterProvider READ qsetFilterProvider CONSTANT)
    Q_PROPERTY(morvane::QSetListNotifier *qsetListProvider READ qsetListProvider CONSTANT)
public:
    using QObject::QObject;
    static QSetProviders *create(QQmlEngine *, QJSEngine *);

    QSetFilterHolder *qsetFilterProvider() const;
    QSetListNotifier *qsetListProvider() const;
    Q_INVOKABLE morvane::QSetDetailNotifier *qsetDetailProvider(double id) const;
};

} // namespace morvane
