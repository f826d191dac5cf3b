#pragma once

#include "core/state/Holder.h"
#include "features/notice/data/NoticeRepository.h"
#include "features/notice/domain/NoticeState.h"
#include "features/notice/presentation/providers/NoticeListModel.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The learner's first 20 notices; the only writer of their state. Sign-out
// clears it, so the next learner never sees them.
class NoticeNotifier : public Holder
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Holders live in the root scope")
    Q_PROPERTY(Kind kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(morvane::NoticeListModel *model READ model CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // Of the loaded notices; 0 until loaded.
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)
    // A refresh runs with the loaded list still shown.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
public:
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)

    explicit NoticeNotifier(NoticeRepository &repository);

    const NoticeState &state() const { return m_state.get(); }

    Q_INVOKABLE void load();
    // Loads again once loaded or failed, keeping a loaded list shown until
    // the reply; before the first load it does nothing.
    Q_INVOKABLE void refresh();
    QCoro::Task<void> fetch(bool quiet = false);
    // Best effort: every failure is swallowed and the state stays as it is.
    QCoro::Task<void> markRead(qint64 id);
    // Whether the loaded list holds the notice.
    bool holds(qint64 id) const;

    Kind kind() const { return Kind(m_state->index()); }
    NoticeListModel *model() { return &m_model; }
    QString message() const;
    int unreadCount() const;
    bool refreshing() const { return m_refreshing; }

signals:
    void refreshingChanged();
    void kindChanged();
    void messageChanged();
    void unreadCountChanged();

protected:
    void build() override;
    void startLoad() override { load(); }
    bool loadFailed() const override { return kind() == Error; }

private:
    void notifyChanges();
    void setRefreshing(bool refreshing);

    struct Shown
    {
        Kind kind = Initial;
        QString message;
        int unread = 0;
    };

    NoticeRepository &m_repository;
    StateCell<NoticeState> m_state;
    quint64 m_loadGeneration = 0;
    bool m_refreshing = false;
    NoticeListModel m_model;
    Shown m_shown;
};

} // namespace morvane
