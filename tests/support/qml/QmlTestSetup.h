#pragma once

#include <QObject>
#include <QQmlEngine>

namespace morvane::test {

// Gives every Qt Quick Test engine the app's import path and a fresh root
// scope, the same as the app itself.
class QmlTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();
};

} // namespace morvane::test
