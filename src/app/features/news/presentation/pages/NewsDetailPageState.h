#pragma once

#include "core/state/LatestCall.h"
#include "core/utils/Ids.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// One article for "/news/:id": asked for once its id is set.
class NewsDetailPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double articleId READ articleIdValue WRITE setArticleIdValue NOTIFY articleIdChanged)
    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // With its resource addresses made absolute; empty when blank.
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
public:
    enum Kind { Loading, Loaded, NotFound };
    Q_ENUM(Kind)

    using QObject::QObject;

    qint64 articleId() const { return m_id; }
    void setArticleId(qint64 id);
    double articleIdValue() const { return double(m_id); }
    void setArticleIdValue(double id) { setArticleId(idFromQml(id)); }
    Kind kind() const { return m_kind; }
    const QString &title() const { return m_title; }
    const QString &content() const { return m_content; }
    bool hasContent() const { return !m_content.isEmpty(); }

    // Web links only, in the system browser.
    Q_INVOKABLE bool openLink(const QString &link) const;

signals:
    void articleIdChanged();
    void changed();

private:
    void fetch();

    qint64 m_id = 0;
    LatestCall m_fetch;
    Kind m_kind = Loading;
    QString m_title;
    QString m_content;
};

} // namespace morvane
