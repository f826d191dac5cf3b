#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// The feedback page: its two texts and the send.
class FeedbackPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY fieldsChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
public:
    explicit FeedbackPageState(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString content() const { return m_content; }
    void setContent(const QString &content);
    bool submitting() const { return m_submitting; }

    // Sends both texts trimmed; silently nothing while either is blank.
    Q_INVOKABLE void submit();
    QCoro::Task<void> submitAsync();

signals:
    void fieldsChanged();
    void submittingChanged();

private:
    void setSubmitting(bool submitting);

    QString m_title;
    QString m_content;
    bool m_submitting = false;
};

} // namespace morvane
