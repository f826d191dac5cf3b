#pragma once

#include "core/state/LatestCall.h"
#include "core/state/LoadState.h"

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
    Q_PROPERTY(morvane::loadkind::Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
public:
    using QObject::QObject;

    LoadKind kind() const { return m_kind; }
    const QString &title() const { return m_shown.title; }
    const QString &content() const { return m_shown.content; }
    bool hasContent() const { return m_shown.hasContent; }

    // Web links only, in the system browser.
    Q_INVOKABLE bool openLink(const QString &link) const;

signals:
    void changed();

protected:
    qint64 id() const { return m_id; }
    // The item to show: asked for unless it is shown already (or failed);
    // the subclass's own id signal tells QML.
    template<typename Owner>
    void showId(qint64 id, void (Owner::*idChanged)())
    {
        if (!takeId(id))
            return;
        (static_cast<Owner *>(this)->*idChanged)();
        fetch();
    }
    // None (or a throw) when the item cannot be had; touches nothing of the
    // page after its first wait.
    virtual QCoro::Task<std::optional<DetailText>> requestDetail(qint64 id) = 0;

private:
    bool takeId(qint64 id);
    void fetch();

    qint64 m_id = 0;
    LatestCall m_fetch;
    LoadKind m_kind = LoadKind::Loading;
    DetailText m_shown;
};

} // namespace morvane
