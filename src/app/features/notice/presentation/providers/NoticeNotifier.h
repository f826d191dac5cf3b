#pragma once

#include "core/state/LoadNotifier.h"
#include "features/notice/data/NoticeRepository.h"
#include "features/notice/presentation/providers/NoticeListModel.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The learner's first 20 notices; the only writer of their state, which
// the model holds. Sign-out clears it, so the next learner never sees them.
class NoticeNotifier : public morvane::LoadNotifier
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(morvane::NoticeListModel *model READ model CONSTANT)
    // Of the loaded notices; 0 until loaded.
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)
    // A refresh runs with the loaded list still shown.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
public:
    using State = Loadable<RowsInModel>;

    explicit NoticeNotifier(NoticeRepository &repository);

    const State &state() const { return m_state.get(); }

    Q_INVOKABLE void load();
    // Loads again once loaded or failed, keeping a loaded list shown until
    // the reply; before the first load it does nothing.
    Q_INVOKABLE void refresh();
    QCoro::Task<void> fetch(bool quiet = false);
    // Best effort: every failure is swallowed and the state stays as it is.
    QCoro::Task<void> markRead(qint64 id);
    // Whether the loaded list holds the notice.
    bool holds(qint64 id) const { return m_model.contains(id); }

    Kind kind() const override { return m_state.kind(); }
    QString message() const override { return m_state.message(); }
    NoticeListModel *model() { return &m_model; }
    int unreadCount() const { return m_model.unreadCount(); }
    bool refreshing() const { return m_refreshing; }

signals:
    void refreshingChanged();
    void unreadCountChanged();

protected:
    void build() override;
    void startLoad() override { load(); }

private:
    void setRefreshing(bool refreshing);

    NoticeRepository &m_repository;
    LoadCell<RowsInModel> m_state;
    quint64 m_loadGeneration = 0;
    bool m_refreshing = false;
    NoticeListModel m_model;
};

} // namespace morvane
