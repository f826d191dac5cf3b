#pragma once

#include "core/state/LatestCall.h"
#include "core/state/LoadState.h"
#include "core/utils/Ids.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace morvane {

// What a detail page shows of one item, as its feature reads it.
struct DetailText
{
    QString title;
    QString content;
    // False only when the item has no content at all.
    bool hasContent = false;
};

// The state of a page that shows one item from the service by its id: loading
// until the reply, then loaded or an error (not found: the page has nothing
// to show). The latest id wins; a page gone before the reply changes nothing.
class DetailPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each detail page makes its own")
    // The item's id, from the route; setting it asks for the item.
    Q_PROPERTY(double itemId READ itemIdValue WRITE setItemIdValue NOTIFY itemIdChanged)
    Q_PROPERTY(morvane::loadkind::Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
public:
    using QObject::QObject;

    qint64 itemId() const { return m_id; }
    // Asks for the item unless it is shown already (or failed).
    void setItemId(qint64 id);
    double itemIdValue() const { return double(m_id); }
    void setItemIdValue(double id) { setItemId(idFromQml(id)); }
    LoadKind kind() const { return m_kind; }
    const QString &title() const { return m_shown.title; }
    const QString &content() const { return m_shown.content; }
    bool hasContent() const { return m_shown.hasContent; }

    // Web links only, in the system browser.
    Q_INVOKABLE bool openLink(const QString &link) const;

signals:
    void itemIdChanged();
    void changed();

protected:
    // None (or a throw) when the item cannot be had; touches nothing of the
    // page after its first wait.
    virtual QCoro::Task<std::optional<DetailText>> requestDetail(qint64 id) = 0;

private:
    void fetch();

    qint64 m_id = 0;
    LatestCall m_fetch;
    LoadKind m_kind = LoadKind::Loading;
    DetailText m_shown;
};

} // namespace morvane
