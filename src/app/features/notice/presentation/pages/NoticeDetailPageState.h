#pragma once

#include "core/state/LatestCall.h"
#include "core/utils/Ids.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// One notice for "/notices/:id", shown exactly as the service wrote it.
// Opening it does not mark it read.
class NoticeDetailPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double noticeId READ noticeIdValue WRITE setNoticeIdValue NOTIFY noticeIdChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString content READ content NOTIFY changed)
    // False only when the notice has no content at all; an empty text has one.
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
public:
    enum Kind { Loading, Loaded, NotFound };
    Q_ENUM(Kind)

    using QObject::QObject;

    qint64 noticeId() const { return m_id; }
    void setNoticeId(qint64 id);
    double noticeIdValue() const { return double(m_id); }
    void setNoticeIdValue(double id) { setNoticeId(idFromQml(id)); }
    Kind kind() const { return m_kind; }
    const QString &title() const { return m_title; }
    const QString &content() const { return m_content; }
    bool hasContent() const { return m_hasContent; }

    Q_INVOKABLE bool openLink(const QString &link) const;

signals:
    void noticeIdChanged();
    void changed();

private:
    qint64 m_id = 0;
    LatestCall m_fetch;
    Kind m_kind = Loading;
    QString m_title;
    QString m_content;
    bool m_hasContent = false;
};

} // namespace morvane
