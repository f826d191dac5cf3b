#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace morvane {

// Snack-bar requests from any page; the root window shows them above
// everything, dialogs included.
class AppMessages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr int defaultDurationMs = 4000;
    static inline const char *errorColor = "#E53935";

    using QObject::QObject;

    Q_INVOKABLE void show(const QString &text, int durationMs = defaultDurationMs)
    {
        emit requested(text, false, durationMs);
    }
    Q_INVOKABLE void showError(const QString &text, int durationMs = defaultDurationMs)
    {
        emit requested(text, true, durationMs);
    }

signals:
    void requested(const QString &text, bool isError, int durationMs);
};

} // namespace morvane

namespace morvane {

// Closes every open popup of a window but the ones named to stay (the snack
// bar), before a navigation.
class PopupCloser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE int closeAll(QObject *window, QObject *except = nullptr);
    // Whether a popup of the window but `except` is open.
    Q_INVOKABLE bool anyOpen(QObject *window, QObject *except = nullptr) const;

private:
    static QList<QObject *> openPopups(QObject *window, QObject *except);
};

} // namespace morvane
