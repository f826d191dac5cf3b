/*
 * Page state for one badge's detail, created from QML with its code set as a property. Through
 * QQmlParserStatus the single load runs from componentComplete, after QML has assigned the initial
 * properties. status starts at Loading and becomes Loaded or Error; badge, hasProgress and
 * progressRatio all notify through statusChanged.
 */
#pragma once

#include "core/state/LoadState.h"
#include "features/badge/data/models/Badge.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// One badge's detail: one request per opening of its page.
class BadgeDetailPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(morvane::loadkind::Kind status READ status NOTIFY statusChanged)
    Q_PROPERTY(morvane::Badge badge READ badge NOTIFY statusChanged)
    // Whether the bar shows: both progress and target given.
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY statusChanged)
    Q_PROPERTY(double progressRatio READ progressRatio NOTIFY statusChanged)
public:
    using QObject::QObject;
    ~BadgeDetailPageState() override;

    void classBegin() override {}
    // Loading from here rather than from setCode means the request sees the code assigned in QML.
    void componentComplete() override;

    QString code() const { return m_code; }
    // Setting the code after completion only emits codeChanged; it triggers no reload.
    void setCode(const QString &code);
    LoadKind status() const { return m_status; }
    Badge badge() const { return m_badge; }
    bool hasProgress() const { return m_badge.progress && m_badge.target; }
    double progressRatio() const;

    QCoro::Task<void> load();

signals:
    void codeChanged();
    void statusChanged();

private:
    QString m_code;
    // Starting at Loading lets the page show its loading state before the request ends.
    LoadKind m_status = LoadKind::Loading;
    Badge m_badge;
    // Keeps componentComplete from starting a second load.
    bool m_started = false;
};

} // namespace morvane
